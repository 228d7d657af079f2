// What the About box does with a real X server and window manager: opened from a window that
// stays on top, it must come up above it, or its OK button sits under the main window, and still
// in the middle of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "about/FormAbout.h"
#include "tests/support/DesktopChecks.h"
#include "tests/support/ModalDialog.h"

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
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, kWindowManagerBoundMs));

  // Twice: the second showing reuses the hidden dialog, as a second Help > About does.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    ExecModal(dialog, [&] {
      EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
      EXPECT_TRUE(StackedAbove(dialog, opener)) << "the dialog is stacked below its opener";
      // Centred on the screen, frame and all, once the window manager has framed it.
      EXPECT_TRUE(CentredOn(dialog, screen));
      dialog.accept();
    });
    EXPECT_TRUE(LetGo(dialog));
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, kWindowManagerBoundMs));
  }
}

}  // namespace
