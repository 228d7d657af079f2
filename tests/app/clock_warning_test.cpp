// The main window's warning while the kernel reports the clock unsynchronised, and the log lines
// of what the system clock did.
#include <QLabel>
#include <QStatusBar>

#include "app/ClockWarning.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class ClockWarningTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    WriteSettingsFile(R"({"Logging": {"LogToFile": true}})");
    clockState.wallMs = 1797933539000;
    clockState.steadyMs = 7000;
  }

  QLabel* Icon() { return Child<QLabel>("ClockWarning"); }
  QLabel* Text() { return Child<QLabel>("StatusBarText"); }

  // Both clocks move on together by `ms`, as they do between two ticks.
  void TickAfter(int64_t ms) {
    clockState.wallMs += ms;
    clockState.steadyMs += ms;
    Tick();
  }

  // The clock's lines in the log file so far (closing the file flushes it; the log then goes
  // on in the same file).
  std::string LogLines() {
    CLog* log = CSingleton<CLog>::Instance();
    const std::string name = log->fileName;
    EXPECT_FALSE(name.empty());
    log->SetFile("");
    std::istringstream text(ReadFile(name).value_or(""));
    log->SetFile(name);
    std::string lines;
    for (std::string line; std::getline(text, line);) {
      if (line.rfind("System clock", 0) == 0) lines += line + "\n";
    }
    return lines;
  }
};

constexpr char kUnsynchronisedLine[] = "System clock not synchronised: codes may be rejected\n";
constexpr char kSynchronisedLine[] = "System clock synchronised\n";

TEST_F(ClockWarningTest, SynchronisedClockLooksAsAlwaysAndLogsNothing) {
  Start();
  for (int i = 0; i < 3; ++i) TickAfter(300);
  EXPECT_FALSE(Icon()->isVisible());
  EXPECT_EQ(LogLines(), "");
}

TEST_F(ClockWarningTest, IconAtTheRightEndWhileUnsynchronised) {
  clockState.sync = ClockSync::Unsynchronised;
  Start();
  ASSERT_TRUE(Icon()->isVisible()) << "checked at start";
  const QString text = "The system clock is not synchronised: codes may be rejected.";
  EXPECT_EQ(ClockWarning::Text(), text);
  EXPECT_EQ(Icon()->toolTip(), text);
  EXPECT_EQ(Icon()->accessibleName(), text);
  EXPECT_EQ(Icon()->pixmap().deviceIndependentSize().toSize(), QSize(16, 16));
  EXPECT_EQ(Icon()->parentWidget(), frmMain->findChild<QStatusBar*>("StatusBar"));
  EXPECT_GT(Icon()->geometry().left(), Text()->geometry().right()) << "right of the status text";
  EXPECT_EQ(LogLines(), kUnsynchronisedLine);

  // The state is read once a minute: a change shows within that minute, with one log line.
  clockState.sync = ClockSync::Synchronised;
  TickAfter(30000);
  EXPECT_TRUE(Icon()->isVisible());
  TickAfter(30000);
  EXPECT_FALSE(Icon()->isVisible());
  TickAfter(60000);
  EXPECT_EQ(LogLines(), std::string(kUnsynchronisedLine) + kSynchronisedLine);

  clockState.sync = ClockSync::Unsynchronised;
  TickAfter(60000);
  EXPECT_TRUE(Icon()->isVisible());
  EXPECT_EQ(LogLines(), std::string(kUnsynchronisedLine) + kSynchronisedLine + kUnsynchronisedLine);
}

// When the kernel cannot be asked, nothing is claimed about the clock on the window.
TEST_F(ClockWarningTest, UnknownStateShowsNoIconAndIsLoggedOnce) {
  clockState.sync = ClockSync::Unknown;
  Start();
  TickAfter(60000);
  EXPECT_FALSE(Icon()->isVisible());
  EXPECT_EQ(LogLines(), "System clock state unknown: the kernel cannot be asked\n");
}

TEST_F(ClockWarningTest, JumpsOfTheWallClockAreLogged) {
  Start();
  TickAfter(300);
  clockState.wallMs -= 3600000;  // set back an hour between two ticks
  TickAfter(300);
  TickAfter(300);
  clockState.wallMs += 125400;
  TickAfter(300);
  clockState.wallMs += 1500;  // within the tolerance of a tick
  TickAfter(300);
  EXPECT_EQ(LogLines(), "System clock changed by -3600 s\nSystem clock changed by 125 s\n");
  EXPECT_FALSE(Icon()->isVisible()) << "a jump alone is no reason for the warning";
}

}  // namespace
