#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include "otp/totp.h"
#include "platform/desktop/Clipboard.h"
#include "tests/app/MainWindowFixture.h"

namespace {

const std::string kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
// 1797933539 is second 59 of a minute: the last second of its 30-second step.
constexpr int64_t kSecond59 = 1797933539;

std::string CodeAt(const std::string& secret, int64_t t) {
  std::string code;
  int64_t expiry = 0;
  EXPECT_EQ(totp_generate(secret, t, code, expiry), TotpStatus::Ok);
  return code;
}

class OtpPanel : public MainWindowFixture {};

TEST_F(OtpPanel, StartsEmptyAndTicksChangeNothingUntilACodeExists) {
  now = kSecond59;
  appSettings.Totp.Password = kSecret;
  Start();
  EXPECT_EQ(Timer()->interval(), 300);
  EXPECT_TRUE(Code().isEmpty());
  EXPECT_TRUE(frmMain->StatusText().isEmpty());
  EXPECT_FALSE(Child<QCheckBox>("chbRefreshAutomatically")->isChecked());
  for (int i = 0; i < 3; ++i, ++now) Tick();
  EXPECT_TRUE(Code().isEmpty());
  EXPECT_TRUE(frmMain->StatusText().isEmpty());
}

TEST_F(OtpPanel, EmptySecretSaysSoAndTheTextStays) {
  now = kSecond59;
  Start();
  Press("btnGenerate");
  EXPECT_TRUE(Code().isEmpty());
  EXPECT_EQ(frmMain->StatusText(), "No password set - open settings!");
  EXPECT_TRUE(boxes.empty());
  for (int i = 0; i < 3; ++i, ++now) Tick();
  EXPECT_EQ(frmMain->StatusText(), "No password set - open settings!");
}

TEST_F(OtpPanel, CountsDownToZeroThenCountsHowLongAgo) {
  now = kSecond59;
  appSettings.Totp.Password = kSecret;
  Start();
  Press("btnGenerate");
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, kSecond59));
  const char* expected[] = {"OTP valid for 1 second(s)", "OTP valid for 0 second(s)",
                            "OTP outdated 1 second(s) ago", "OTP outdated 2 second(s) ago",
                            "OTP outdated 3 second(s) ago"};
  for (const char* text : expected) {
    SCOPED_TRACE(text);
    Tick();
    EXPECT_EQ(frmMain->StatusText(), text);
    EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, kSecond59)) << "the old code stays on show";
    ++now;
  }
}

TEST_F(OtpPanel, AutomaticRefreshGeneratesAtTheFirstTickOfEachStep) {
  const int64_t stepStart = kSecond59 + 1 - 30;  // a step starts here; the next at kSecond59 + 1
  now = stepStart + 10;
  appSettings.Totp.Password = kSecret;
  Start();
  Child<QCheckBox>("chbRefreshAutomatically")->setChecked(true);
  EXPECT_TRUE(Code().isEmpty()) << "ticking the box does nothing by itself";
  Tick();
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, now)) << "no code yet: the next tick makes one";
  const QString first = Code();

  now = kSecond59;
  Tick();
  EXPECT_EQ(Code(), first);
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 1 second(s)");

  now = kSecond59 + 1;  // first second of the next step
  Tick();
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 0 second(s)") << "the old code's last count";
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, kSecond59 + 1));
  EXPECT_NE(Code(), first);
  Tick();
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 30 second(s)");
}

// A code is current only within its own step: a clock set back (an NTP correction, a resumed
// virtual machine) never leaves a later step's code on show as valid, and a clock that jumps
// forward shows the code as outdated.
TEST_F(OtpPanel, ClockMovingBackAndForth) {
  const int64_t made = kSecond59 - 10;  // the code expires at kSecond59 + 1
  now = made;
  appSettings.Totp.Password = kSecret;
  Start();
  auto* automatic = Child<QCheckBox>("chbRefreshAutomatically");
  Press("btnGenerate");
  Tick();
  ASSERT_EQ(frmMain->StatusText().toStdString(), "OTP valid for 11 second(s)");

  now = made - 300;  // by hand: the code is dropped, as at start
  Tick();
  EXPECT_TRUE(Code().isEmpty());
  EXPECT_TRUE(frmMain->StatusText().isEmpty());
  Tick();
  EXPECT_TRUE(frmMain->StatusText().isEmpty());

  Press("btnGenerate");
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, now));
  now += 300;  // forward: the code stays, counted as outdated
  Tick();
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, made - 300));
  EXPECT_EQ(frmMain->StatusText().toStdString(), "OTP outdated 289 second(s) ago");

  automatic->setChecked(true);
  Tick();  // the outdated code is replaced
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, now));
  now -= 300;  // back again, under automatic refresh: the current code at once
  Tick();
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, now));
  Tick();
  EXPECT_EQ(frmMain->StatusText().toStdString(), "OTP valid for 11 second(s)");
}

TEST_F(OtpPanel, TwoPressesInOneStepGiveTheSameCodeAndExpiry) {
  now = kSecond59 - 20;
  appSettings.Totp.Password = kSecret;
  Start();
  Press("btnGenerate");
  const QString first = Code();
  Tick();
  const QString firstStatus = frmMain->StatusText();
  Press("btnGenerate");
  EXPECT_EQ(Code(), first);
  Tick();
  EXPECT_EQ(frmMain->StatusText(), firstStatus);
  EXPECT_EQ(firstStatus, "OTP valid for 21 second(s)");
}

TEST_F(OtpPanel, CopyPutsTheFieldOnTheClipboardEvenWhenEmpty) {
  now = kSecond59;
  Start();
  SetClipboardText("something else");
  Press("btnCopyToClipboard");
  EXPECT_EQ(ClipboardText(), "");

  appSettings.Totp.Password = kSecret;
  Press("btnGenerate");
  Press("btnCopyToClipboard");
  EXPECT_EQ(ClipboardText(), CodeAt(kSecret, kSecond59));
}

TEST_F(OtpPanel, ClipboardFailureReachesTheErrorBoxAndKeepsTheClipboard) {
  now = kSecond59;
  appSettings.Totp.Password = kSecret;
  Start();
  Press("btnGenerate");
  SetClipboardText("kept");
  {
    const ScopedClipboardFailureForTesting failing;
    // Through a real mouse click, so the exception travels back through the event delivery.
    QTest::mouseClick(Child<QPushButton>("btnCopyToClipboard"), Qt::LeftButton);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Cannot open clipboard");
  EXPECT_EQ(boxes[0].title, "Ventrask");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Critical);
  EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(OtpPanel, BadSecretWarnsOncePerPress) {
  now = kSecond59;
  appSettings.Totp.Password = "GEZDGNB1";  // "1" is not base32
  Start();
  for (int press = 1; press <= 3; ++press) {
    Press("btnGenerate");
    ASSERT_EQ(boxes.size(), size_t(press));
    EXPECT_EQ(boxes.back().text, "Failed to decode password as base32.");
    EXPECT_EQ(boxes.back().title, frmMain->windowTitle());
    EXPECT_EQ(boxes.back().icon, MessageIcon::Warning);
    EXPECT_TRUE(Code().isEmpty());
  }
}

TEST_F(OtpPanel, BadSecretUnderAutomaticRefreshDoesNotPileUpBoxes) {
  now = kSecond59;
  appSettings.Totp.Password = kSecret;
  Start();
  Press("btnGenerate");  // an earlier code, so ticks have a count to show
  appSettings.Totp.Password = "not base32!";
  auto* box = Child<QCheckBox>("chbRefreshAutomatically");
  box->setChecked(true);
  now += 5;

  // Ticks go on under the modal box; none of them opens a second one.
  whileBoxOpen = [this] {
    for (int i = 0; i < 5; ++i) Tick();
  };
  Tick();
  whileBoxOpen = nullptr;
  EXPECT_EQ(boxes.size(), 1u);
  for (int i = 0; i < 10; ++i, ++now) Tick();
  EXPECT_EQ(boxes.size(), 1u) << "no automatic retry with the same secret";
  EXPECT_EQ(frmMain->StatusText(),
            QString("OTP outdated %1 second(s) ago").arg(now - 1 - (kSecond59 + 1)));

  Press("btnGenerate");
  EXPECT_EQ(boxes.size(), 2u) << "the button always tries";

  appSettings.Totp.Password = "still not base32!";
  Tick();
  EXPECT_EQ(boxes.size(), 3u) << "a changed secret is tried again";
  Tick();
  EXPECT_EQ(boxes.size(), 3u);

  box->setChecked(false);
  box->setChecked(true);
  Tick();
  EXPECT_EQ(boxes.size(), 4u) << "ticking the box again retries";

  appSettings.Totp.Password = kSecret;
  Tick();
  EXPECT_EQ(Code().toStdString(), CodeAt(kSecret, now)) << "a good secret resumes the refresh";
}

// The status line is the panel's: a menu entry's long hint never takes its place, and the short
// hint shows as the entry's tool tip.
TEST_F(OtpPanel, MenuHintsLeaveTheStatusTextOnShow) {
  now = kSecond59;
  appSettings.Totp.Password = kSecret;
  Start();
  Press("btnGenerate");
  Tick();
  const QString status = frmMain->StatusText();
  ASSERT_EQ(status, "OTP valid for 1 second(s)");
  QAction* exit = frmMain->findChild<QAction*>("FileExit");
  EXPECT_EQ(exit->toolTip(), "Exit");
  EXPECT_EQ(exit->statusTip(), "Quits the application");
  EXPECT_FALSE(exit->icon().isNull());
  auto* line = Child<QLabel>("StatusBarText");
  auto expectCountOnShow = [&] {
    EXPECT_EQ(frmMain->statusBar()->currentMessage().toStdString(), "");
    EXPECT_EQ(frmMain->StatusText(), status);
    EXPECT_TRUE(line->isVisible());
  };

  // File opened from the menu bar; highlighting Exit sends its status tip.
  QMenu* fileMenu = frmMain->findChild<QMenu*>("miFile");
  ASSERT_NE(fileMenu, nullptr);
  frmMain->menuBar()->setActiveAction(fileMenu->menuAction());
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
  auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(file, nullptr);
  file->setActiveAction(exit);
  expectCountOnShow();
  file->close();

  // What hovering the entry and leaving it send, wherever they come from.
  QStatusTipEvent enter(exit->statusTip());
  QCoreApplication::sendEvent(frmMain, &enter);
  expectCountOnShow();
  QStatusTipEvent leave{QString()};
  QCoreApplication::sendEvent(frmMain, &leave);
  expectCountOnShow();
}

TEST_F(OtpPanel, FocusOrderAndLayout) {
  Start();
  std::vector<QWidget*> order;
  QWidget* w = Child<QPushButton>("btnGenerate");
  for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
    while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
    order.push_back(w);
  }
  std::vector<QString> names;
  for (auto* widget : order) names.push_back(widget->objectName());
  EXPECT_EQ(names, (std::vector<QString>{"btnGenerate", "edOtp", "btnCopyToClipboard",
                                         "chbRefreshAutomatically"}));
  EXPECT_TRUE(Child<QLineEdit>("edOtp")->isReadOnly());
  // The client area under the menu bar is the designed 295 x 161, and the frame is fixed.
  const QSize client = frmMain->centralWidget()->size() + QSize(0, frmMain->statusBar()->height());
  EXPECT_EQ(client, QSize(295, 161));
  EXPECT_EQ(frmMain->minimumSize(), frmMain->maximumSize());
  EXPECT_FALSE(frmMain->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

}  // namespace
