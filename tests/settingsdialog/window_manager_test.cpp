// What the dialog does with a real X server and window manager: minimising and restoring it, and
// opening it from a window that stays on top.
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "tests/settingsdialog/dialog_fixture.h"
#include "tests/support/DesktopChecks.h"

namespace {

using DialogOnDesktop = DialogTest;

// A window-system hide and show must not refill the dialog from the record.
TEST_F(DialogOnDesktop, EditsSurviveMinimiseAndRestore) {
  RunDialog([&] {
    auto* edit = Control<QLineEdit>("edTotpPassword");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "TYPEDBEFOREMINIMISE");
    dialog.showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isMinimized(); }));
    dialog.showNormal();
    dialog.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isMinimized() && dialog.isActiveWindow(); }));
    EXPECT_EQ(edit->text(), "TYPEDBEFOREMINIMISE");
    QTest::mouseClick(Control<QPushButton>("btnApply"), Qt::LeftButton);
  });
  EXPECT_EQ(record.Totp.Password, "TYPEDBEFOREMINIMISE");
}

// A main window that stays on top must not cover the modal dialog it opened.
TEST_F(DialogOnDesktop, OpensAboveAWindowThatStaysOnTop) {
  QWidget opener;
  opener.setWindowFlag(Qt::WindowStaysOnTopHint);
  opener.setGeometry(dialog.screen()->availableGeometry().adjusted(50, 50, -50, -50));
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, kWindowManagerBoundMs));
  RunDialog([&] {
    EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
    EXPECT_TRUE(StackedAbove(dialog, opener)) << "the dialog is stacked below its opener";
    QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
  });
}

// Centred on the screen at every showing, frame and all, although its opener is elsewhere (a
// window manager centres a transient dialog on its parent unless told).
TEST_F(DialogOnDesktop, CentredOnTheScreenAtEveryShowing) {
  QWidget opener;
  const QRect screen = dialog.screen()->availableGeometry();
  opener.setGeometry(screen.x() + 50, screen.y() + 50, screen.width() / 2, screen.height() / 2);
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, kWindowManagerBoundMs));
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    RunDialog([&] {
      EXPECT_TRUE(CentredOn(dialog, screen));
      QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(LetGo(dialog));  // as before a user's second Configuration > Settings
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, kWindowManagerBoundMs));
  }
}

}  // namespace
