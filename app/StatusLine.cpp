#include "app/StatusLine.h"

#include <QEvent>
#include <QLabel>

StatusLine::StatusLine(QWidget* parent, const QString& labelName)
    : QWidget(parent), label_(new QLabel(this)) {
  label_->setObjectName(labelName);
  hint_ = label_->sizeHint();
  minimum_ = label_->minimumSizeHint();
}

QString StatusLine::Text() const { return label_->text(); }

void StatusLine::SetText(const QString& text) {
  if (label_->text() == text) return;
  label_->setText(text);
  // At once, not when the label's request arrives: a label in a hidden window (the program in
  // the tray) asks nobody, and the window would show with the room of an older text.
  NoteRoom();
}

QSize StatusLine::sizeHint() const { return label_->sizeHint(); }

QSize StatusLine::minimumSizeHint() const { return label_->minimumSizeHint(); }

bool StatusLine::event(QEvent* event) {
  // A label in a box without a layout asks its box (a posted LayoutRequest) whenever its hints
  // may have changed: a new text, font or style. Only a real change goes up to the window.
  if (event->type() == QEvent::LayoutRequest) NoteRoom();
  return QWidget::event(event);
}

void StatusLine::NoteRoom() {
  const QSize hint = label_->sizeHint();
  const QSize minimum = label_->minimumSizeHint();
  if (hint != hint_ || minimum != minimum_) {
    hint_ = hint;
    minimum_ = minimum;
    updateGeometry();
  }
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  label_->setGeometry(rect());
}
