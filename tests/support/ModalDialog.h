// Driving a modal dialog from inside its own loop: the test opens it the way the program does
// (exec(), a menu action, a handler that asks for a file), acts on it once it is up, and ends
// instead of hanging when the dialog never comes up or never closes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

/// Calls `open`, which is to show a modal dialog and return once it has closed. When a modal
/// widget is up and visible, `whileOpen` runs once with it, inside the dialog's loop; it is
/// expected to close it (a close that travels through the event queue is waited for). The test
/// fails if no dialog came up, or if the dialog is still open `boundMs` after the start: then it
/// is hidden, which ends its loop. Returns true when `whileOpen` ran.
inline bool RunModal(const std::function<void()>& open,
                     const std::function<void(QWidget* dialog)>& whileOpen, int boundMs = 10000) {
  const QDeadlineTimer deadline(boundMs);
  bool ran = false;
  QPointer<QWidget> dialog;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (ran) {
      if (deadline.hasExpired() && dialog && dialog->isVisible()) {
        ADD_FAILURE() << "the dialog was still open after " << boundMs << " ms";
        poll.stop();
        dialog->hide();
      }
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (deadline.hasExpired()) poll.stop();  // reported below, once `open` returns
      return;
    }
    // `whileOpen` may run event loops of its own, in which this timer must not fire again.
    poll.stop();
    ran = true;
    dialog = modal;
    whileOpen(modal);
    poll.start();
  });
  poll.start();
  open();
  poll.stop();
  if (!ran) ADD_FAILURE() << "no modal dialog came up";
  if (dialog && dialog->isVisible()) {
    ADD_FAILURE() << "the dialog is still shown after its loop ended";
    dialog->hide();
  }
  return ran;
}

/// Shows `dialog` with exec(), runs `whileOpen` inside its loop as RunModal does, and returns
/// exec()'s result.
inline int ExecModal(QDialog& dialog, const std::function<void()>& whileOpen, int boundMs = 10000) {
  int result = -1;
  RunModal([&] { result = dialog.exec(); },
           [&](QWidget* modal) {
             EXPECT_EQ(modal, &dialog) << "another modal widget is up";
             whileOpen();
           },
           boundMs);
  return result;
}
