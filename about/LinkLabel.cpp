/*
 * Swaps in a highlighted palette when focus arrives and restores the saved one when it leaves.
 */
#include "about/LinkLabel.h"

#include <QFocusEvent>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  if (!hasSelectedText()) focusNextPrevChild(true);  // selects the first link
  // Taken at each focus gain, so colours set after construction are kept.
  unfocused_ = palette();
  QPalette focused = unfocused_;
  focused.setColor(QPalette::Window, unfocused_.color(QPalette::Highlight));
  focused.setColor(QPalette::Link, unfocused_.color(QPalette::HighlightedText));
  setPalette(focused);
  // Without this the Window colour would not be painted.
  setAutoFillBackground(true);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  setAutoFillBackground(false);
  setPalette(unfocused_);
}
