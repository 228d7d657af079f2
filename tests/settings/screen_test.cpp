// The limits of the main window's size and place come from the real primary screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/base/Screen.h"
#include "settings/Settings.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(PrimaryScreen, IsTheApplicationsPrimaryScreen) {
  // Needs main's QGuiApplication and the source it sets before the tests run.
  const QRect geometry = QGuiApplication::primaryScreen()->geometry();
  const ScreenSize size = PrimaryScreenSize();
  EXPECT_EQ(size.width, geometry.width());
  EXPECT_EQ(size.height, geometry.height());
}

TEST(PrimaryScreen, BoundsTheWindowReadFromTheFile) {
  const ScreenSize screen = PrimaryScreenSize();
  TempFolder folder;
  const std::string path = folder / "ventrask.json";
  WriteFile(path, "{\"frmMain\": {\"AppWidth\": " + std::to_string(screen.width + 20) +
                      ", \"AppHeight\": " + std::to_string(screen.height - 11) +
                      ", \"AppPositionX\": 5000, \"AppPositionY\": 5000}}");
  Settings s;
  // No screen is passed to Read, so the limits must come from the primary screen.
  ASSERT_EQ(s.Read(path), 0);
  EXPECT_EQ(s.frmMain.AppWidth, screen.width + 20);
  // The position is cut to screen width minus window width: 800 - 820 = -20.
  EXPECT_EQ(s.frmMain.AppPositionX, -20);
  // At 600 high, 589 exceeds 600 - 32 + 20 = 588, so the height becomes 200.
  EXPECT_EQ(s.frmMain.AppHeight, 200) << "one more than the usable height plus 20";
  // Uses the replaced height, not the file's: 600 - 32 - 200 = 368.
  EXPECT_EQ(s.frmMain.AppPositionY, screen.height - 32 - 200);
}

}  // namespace
