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
  if (label_->text() != text) label_->setText(text);
}

QSize StatusLine::sizeHint() const { return label_->sizeHint(); }

QSize StatusLine::minimumSizeHint() const { return label_->minimumSizeHint(); }

bool StatusLine::event(QEvent* event) {
  // A label in a box without a layout asks its box (a posted LayoutRequest) whenever its hints
  // may have changed: a new text, font or style. Only a real change goes up to the window.
  if (event->type() == QEvent::LayoutRequest) {
    const QSize hint = label_->sizeHint();
    const QSize minimum = label_->minimumSizeHint();
    if (hint != hint_ || minimum != minimum_) {
      hint_ = hint;
      minimum_ = minimum;
      updateGeometry();
    }
  }
  return QWidget::event(event);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  label_->setGeometry(rect());
}
