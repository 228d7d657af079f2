// The panel's status line in the main window's status bar. Its text changes about once a second
// while a code counts down; a label asks its window's layouts again at every change of its text,
// which in a window of fixed size means laying out the whole window and measuring every text in
// it, several times the cost of drawing the new text. The line holds its label in a box of its
// own and tells the layouts only when the room the text needs changes: a text wider than the
// status bar still widens the window, and a shorter one narrows it back to its design.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

class StatusLine : public QWidget {
 public:
  /// The label is named `labelName` (what tests and screen readers find).
  StatusLine(QWidget* parent, const QString& labelName);

  QString Text() const;
  void SetText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Tells the layouts when the label needs other room than they were last told.
  void NoteRoom();

  QLabel* label_;
  // What the layouts were last told, to notice a change of the room the text needs.
  QSize hint_;
  QSize minimum_;
};
