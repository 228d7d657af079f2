// The main window on a real Wayland compositor (weston, headless, from the test runner). There a
// window can neither choose nor learn its place: the close keeps the place read at start.
#include <QAction>
#include <QGuiApplication>
#include <QTest>
#include <iostream>

#include "otp/totp.h"
#include "platform/desktop/DesktopScreen.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ShortcutsPortal.h"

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

// The copy shortcut of a Wayland window goes through the desktop's shortcuts portal (a stand-in
// here): the stored key is bound at start, and the portal's press makes and copies the code.
TEST_F(WaylandWindow, TheShortcutsPortalsPressCopiesTheCode) {
  ASSERT_EQ(QGuiApplication::platformName(), "wayland");
  TempFolder calls;
  ShortcutsPortal portal(calls / "calls");
  WriteSettingsFile(R"({"frmMain": {"CopyShortcut": "Ctrl+Alt+O"},
                        "Totp": {"Password": "JBSWY3DPEHPK3PXP"}})");
  now = 1700000000;
  Start();
  ASSERT_TRUE(WaitUntil([&] {
    return ReadFile(calls / "calls").value_or("").find("preferred_trigger=CTRL+ALT+o") !=
           std::string::npos;
  }));
  std::string code;
  int64_t expiry = 0;
  ASSERT_EQ(totp_generate("JBSWY3DPEHPK3PXP", now, code, expiry), TotpStatus::Ok);
  // Only what the copy shows is checked: a Wayland compositor lets a program set the clipboard
  // only with an input event's serial, which a program without the keyboard has none of (here
  // no program has it).
  ASSERT_EQ(Code(), "") << "no code before the press: the refresh box is unticked";
  portal.Press("portal");
  EXPECT_TRUE(WaitUntil([&] { return Code().toStdString() == code; })) << Code().toStdString();
  EXPECT_FALSE(frmMain->isActiveWindow());
}

}  // namespace
