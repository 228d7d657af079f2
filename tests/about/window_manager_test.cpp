// What the About box does with a real X server and window manager: opened from a window that
// stays on top, it must come up above it, or its OK button sits under the main window, and still
// in the middle of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "DesktopChecks.h"
#include "FormAbout.h"

namespace {

TEST(AboutOnDesktop, OpensAboveAWindowThatStaysOnTop) {
  TfrmAbout dialog;
  QWidget opener;
  opener.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Reaches into the middle of the screen, where the dialog is centred, but has a centre of its
  // own elsewhere: a window manager centres a transient dialog on its parent unless told.
  const QRect screen = dialog.screen()->availableGeometry();
  opener.setGeometry(screen.x() + 50, screen.y() + 50, screen.width() / 2 + 50,
                     screen.height() / 2 + 50);
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, 5000));

  // Twice: the second showing reuses the hidden dialog, as a second Help > About does.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
      ran = true;
      EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
      const quint64 below = opener.winId();
      const quint64 above = dialog.winId();
      EXPECT_TRUE(WaitUntil([&] {
        const QList<quint64> order = Stacking();
        return order.contains(below) && order.contains(above) &&
               order.indexOf(above) > order.indexOf(below);
      })) << "the dialog is stacked below its opener";
      // Centred on the screen, give or take the frame the window manager adds.
      EXPECT_TRUE(WaitUntil([&] {
        const QPoint off = dialog.frameGeometry().center() - screen.center();
        return off.manhattanLength() <= 40;
      })) << "the dialog's centre is off the screen's by "
          << (dialog.frameGeometry().center() - screen.center()).manhattanLength();
      dialog.accept();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &dialog, [&] { dialog.done(-1); });
    bound.start(15000);
    dialog.exec();
    EXPECT_TRUE(ran);
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, 5000));
  }
}

}  // namespace
