// The main window's warning while the kernel reports the clock unsynchronised, and the log lines
// of what the system clock did, driven by readings the test makes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <optional>
#include <sstream>
#include <string>

#include "app/ClockWarning.h"
#include "log/Log.h"
#include "tests/support/TestFiles.h"

namespace {

// A status bar laid out as the main window's: the status text, then the warning.
class ClockWarningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = new QLabel(QStringLiteral("status"), &bar_);
    text_->setObjectName("StatusBarText");
    bar_.addPermanentWidget(text_, 1);
    warning_.emplace(&bar_);
    bar_.resize(295, 19);
    bar_.show();
    ASSERT_EQ(CSingleton<CLog>::Instance()->SetFile(folder_ / "ventrask.log"), 0);
  }
  void TearDown() override { CSingleton<CLog>::Destroy(); }

  QLabel* Icon() { return bar_.findChild<QLabel*>("ClockWarning"); }

  void Tick() {
    warning_->Tick(reading);
    QApplication::processEvents();  // the status bar lays out a newly shown icon
  }
  // Both clocks move on together by `ms`, as they do between two ticks.
  void TickAfter(int64_t ms) {
    reading.wallMs += ms;
    reading.steadyMs += ms;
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
    for (std::string line; std::getline(text, line);) lines += line + "\n";
    return lines;
  }

  ClockReading reading{1797933539000, 7000, ClockSync::Synchronised};
  QLabel* Text() { return text_; }
  QStatusBar* Bar() { return &bar_; }

 private:
  TempFolder folder_;
  QStatusBar bar_;
  QLabel* text_ = nullptr;
  std::optional<ClockWarning> warning_;
};

constexpr char kUnsynchronisedLine[] = "System clock not synchronised: codes may be rejected\n";
constexpr char kSynchronisedLine[] = "System clock synchronised\n";

TEST_F(ClockWarningTest, SynchronisedClockLooksAsAlwaysAndLogsNothing) {
  Tick();
  for (int i = 0; i < 3; ++i) TickAfter(300);
  EXPECT_FALSE(Icon()->isVisible());
  EXPECT_EQ(LogLines(), "");
}

TEST_F(ClockWarningTest, IconAtTheRightEndWhileUnsynchronised) {
  reading.sync = ClockSync::Unsynchronised;
  Tick();
  ASSERT_TRUE(Icon()->isVisible()) << "checked at start";
  const QString text = "The system clock is not synchronised: codes may be rejected.";
  EXPECT_EQ(ClockWarning::Text(), text);
  EXPECT_EQ(Icon()->toolTip(), text);
  EXPECT_EQ(Icon()->accessibleName(), text);
  EXPECT_EQ(Icon()->pixmap().deviceIndependentSize().toSize(), QSize(16, 16));
  EXPECT_EQ(Icon()->parentWidget(), Bar());
  EXPECT_GT(Icon()->geometry().left(), Text()->geometry().right()) << "right of the status text";
  EXPECT_EQ(LogLines(), kUnsynchronisedLine);

  // The state is taken once a minute: a change shows within that minute, with one log line.
  reading.sync = ClockSync::Synchronised;
  TickAfter(30000);
  EXPECT_TRUE(Icon()->isVisible());
  TickAfter(30000);
  EXPECT_FALSE(Icon()->isVisible());
  TickAfter(60000);
  EXPECT_EQ(LogLines(), std::string(kUnsynchronisedLine) + kSynchronisedLine);

  reading.sync = ClockSync::Unsynchronised;
  TickAfter(60000);
  EXPECT_TRUE(Icon()->isVisible());
  EXPECT_EQ(LogLines(), std::string(kUnsynchronisedLine) + kSynchronisedLine + kUnsynchronisedLine);
}

// The sign's rim stands out from the bar: dark on a light palette, light on a dark one.
TEST_F(ClockWarningTest, TheSignsRimFollowsThePalette) {
  QPalette dark = Bar()->palette();
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  Bar()->setPalette(dark);
  reading.sync = ClockSync::Unsynchronised;
  Tick();
  ASSERT_TRUE(Icon()->isVisible());
  const QImage sign = Icon()->pixmap().toImage();
  // A point of the rim: the middle of the bottom edge, at the label's own scale.
  const qreal scale = sign.devicePixelRatio();
  const QColor rim = sign.pixelColor(QPoint(8, 14) * scale);
  EXPECT_GT(rim.alpha(), 128);
  EXPECT_GT(rim.lightness(), 150) << "a dark rim on a dark bar";
}

// When the kernel cannot be asked, nothing is claimed about the clock on the window.
TEST_F(ClockWarningTest, UnknownStateShowsNoIconAndIsLoggedOnce) {
  reading.sync = ClockSync::Unknown;
  Tick();
  TickAfter(60000);
  EXPECT_FALSE(Icon()->isVisible());
  EXPECT_EQ(LogLines(), "System clock state unknown: the kernel cannot be asked\n");
}

TEST_F(ClockWarningTest, JumpsOfTheWallClockAreLogged) {
  Tick();
  TickAfter(300);
  reading.wallMs -= 3600000;  // set back an hour between two ticks
  TickAfter(300);
  TickAfter(300);
  reading.wallMs += 125400;
  TickAfter(300);
  reading.wallMs += 1500;  // within the tolerance of a tick
  TickAfter(300);
  EXPECT_EQ(LogLines(), "System clock changed by -3600 s\nSystem clock changed by 125 s\n");
  EXPECT_FALSE(Icon()->isVisible()) << "a jump alone is no reason for the warning";
}

}  // namespace
