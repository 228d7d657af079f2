// A label that shows one link and behaves like one from the keyboard.
#pragma once

#include <QLabel>
#include <QPalette>

class QFocusEvent;

/// A rich-text label whose link is selected as soon as the label gets the keyboard focus, so one
/// Tab reaches the link and Return opens it (a plain QLabel wants a second Tab to select it).
/// While it has the focus the label is drawn in the selection colours, so Tab shows where it is.
/// Activation comes out of QLabel::linkActivated.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QPalette unfocused_;
};
