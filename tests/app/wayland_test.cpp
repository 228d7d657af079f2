// The main window on a real Wayland compositor (weston, headless, from the test runner). There a
// window can neither choose nor learn its place: the close keeps the place read at start.
#include <QAction>
#include <QGuiApplication>
#include <QTest>
#include <iostream>

#include "platform/desktop/DesktopScreen.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class WaylandWindow : public MainWindowFixture {};

TEST_F(WaylandWindow, TheCloseKeepsThePlaceReadAtStart) {
  ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "the runner starts a compositor";
  EXPECT_FALSE(WindowPlaceKnown());
  WriteSettingsFile(R"({"frmMain": {"AppPositionX": 140, "AppPositionY": 90}})");
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain, 10000));
  // What the window believes about its place and frame here, for whoever reads the test's log.
  const QRect frame = frmMain->frameGeometry();
  std::cout << "Wayland: frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << ", client " << frmMain->geometry().x() << ","
            << frmMain->geometry().y() << "\n";
  frmMain->findChild<QAction*>("FileExit")->trigger();
  EXPECT_FALSE(frmMain->isVisible());

  Settings saved;
  ASSERT_EQ(saved.Read(exe + ".json"), 0);
  EXPECT_EQ(saved.frmMain.AppPositionX, 140);
  EXPECT_EQ(saved.frmMain.AppPositionY, 90);
}

}  // namespace
