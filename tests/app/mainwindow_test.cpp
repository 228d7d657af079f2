#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <functional>
#include <optional>
#include <utility>

#include "otp/totp.h"
#include "platform/desktop/Clipboard.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/DesktopChecks.h"
#include "tests/support/TestFiles.h"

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

// An outdated code is greyed (the palette's disabled text colour) for exactly as long as the
// status line calls it outdated; its text stays as it is, and a code counted as valid is in the
// field's own colour again.
TEST_F(OtpPanel, AnOutdatedCodeIsGreyed) {
  now = kSecond59;
  appSettings.Totp.Password = kSecret;
  Start();
  auto* field = Child<QLineEdit>("edOtp");
  const QColor normal = field->palette().color(QPalette::Active, QPalette::Text);
  const QColor grey = field->palette().color(QPalette::Disabled, QPalette::Text);
  ASSERT_NE(normal, grey);
  const auto colour = [field] { return field->palette().color(QPalette::Active, QPalette::Text); };
  Press("btnGenerate");
  struct Row {
    int64_t at;
    const char* action;  // "tick" or "generate"
    const char* status;
    bool greyed;
  } rows[] = {
      {kSecond59, "tick", "OTP valid for 1 second(s)", false},
      {kSecond59 + 1, "tick", "OTP valid for 0 second(s)", false},
      {kSecond59 + 2, "tick", "OTP outdated 1 second(s) ago", true},
      {kSecond59 + 40, "tick", "OTP outdated 39 second(s) ago", true},
      // The new code is counted, and no longer greyed, as soon as it is made.
      {kSecond59 + 40, "generate", "OTP valid for 21 second(s)", false},
      {kSecond59 + 41, "tick", "OTP valid for 20 second(s)", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.at - kSecond59) + " " + row.action);
    now = row.at;
    if (std::string(row.action) == "tick") {
      Tick();
    } else {
      Press("btnGenerate");
    }
    EXPECT_EQ(frmMain->StatusText(), row.status);
    EXPECT_EQ(colour(), row.greyed ? grey : normal);
    EXPECT_FALSE(Code().isEmpty());
    EXPECT_TRUE(field->isEnabled());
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
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 30 second(s)") << "the new code's count at once";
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
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 21 second(s)") << "counted at the press";
  now += 5;
  Tick();
  ASSERT_EQ(frmMain->StatusText(), "OTP valid for 16 second(s)");
  now += 2;
  Press("btnGenerate");
  EXPECT_EQ(Code(), first);
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 14 second(s)") << "not the count of a tick ago";
  Tick();
  EXPECT_EQ(frmMain->StatusText(), "OTP valid for 14 second(s)");
}

// The daily start: with a secret and the automatic refresh on, the window's first frame holds
// the code and its count; the ticks then go on with that code.
TEST_F(OtpPanel, DailyStartShowsTheCodeInTheFirstFrame) {
  struct Row {
    const char* name;
    const char* file;
    std::string secret;
    bool code;  // a code and its count on show at the first showing
  } rows[] = {
      {"secret, refresh on", R"({"Totp": {"RefreshAutomatically": true}})", kSecret, true},
      {"secret, refresh off", R"({"Totp": {"RefreshAutomatically": false}})", kSecret, false},
      {"no secret, refresh on", R"({"Totp": {"RefreshAutomatically": true}})", "", false},
      {"not base32, refresh on", R"({"Totp": {"RefreshAutomatically": true}})", "not base32!",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteSettingsFile(row.file);
    appSettings = Settings();
    appSettings.Totp.Password = row.secret;
    now = kSecond59 - 10;
    // What the window holds when its first show event arrives, before anything is drawn.
    std::optional<std::pair<QString, QString>> atShow;
    struct ShowWatch : QObject {
      std::function<void()> onShow;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == frmMain && onShow) onShow();
        return false;
      }
    } watch;
    size_t boxesAtShow = 0;
    watch.onShow = [&] {
      if (atShow) return;
      atShow.emplace(Code(), frmMain->StatusText());
      boxesAtShow = boxes.size();
    };
    qApp->installEventFilter(&watch);
    Start();
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(atShow.has_value());
    if (row.code) {
      EXPECT_EQ(atShow->first.toStdString(), CodeAt(kSecret, now));
      EXPECT_EQ(atShow->second, "OTP valid for 11 second(s)");
    } else {
      EXPECT_TRUE(atShow->first.isEmpty());
      EXPECT_TRUE(atShow->second.isEmpty());
    }
    // A secret that is not base32 is said over the shown window, once.
    EXPECT_EQ(boxesAtShow, 0u);
    const size_t warnings = row.secret == "not base32!" ? 1 : 0;
    EXPECT_EQ(QTest::qWaitFor([&] { return boxes.size() >= warnings; }, 5000), true);
    ++now;
    Tick();
    EXPECT_EQ(Code().toStdString(), row.code ? CodeAt(kSecret, now) : "");
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.size(), warnings);
    boxes.clear();
    Application->DestroyForms();
  }
}

bool MarkedSecret() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->data("x-kde-passwordManagerHint") == "secret";
}

// Copy gives the code that is current when it is pressed: the one on show while it lies in its
// own step and belongs to the secret in use, otherwise a new one made as the generate button
// makes it. The field and the status line show what was copied.
TEST_F(OtpPanel, CopyGivesTheCurrentCode) {
  const std::string other = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
  const int64_t stepStart = kSecond59 + 1 - 30;
  struct Row {
    const char* name;
    std::string madeWith;  // the secret of the code on show; empty: no code was generated
    int64_t madeAt;
    std::string secret;  // the secret when Copy is pressed
    int64_t copiedAt;
    std::string copied;  // what the clipboard then holds
    std::string status;
  } rows[] = {
      {"no code yet", "", 0, kSecret, kSecond59 - 5, CodeAt(kSecret, kSecond59 - 5),
       "OTP valid for 6 second(s)"},
      {"no code and no secret: the empty field's text", "", 0, "", kSecond59, "",
       "No password set - open settings!"},
      {"current code, first second of its step", kSecret, stepStart, kSecret, stepStart,
       CodeAt(kSecret, stepStart), "OTP valid for 30 second(s)"},
      {"current code, last second of its step", kSecret, stepStart, kSecret, kSecond59,
       CodeAt(kSecret, stepStart), "OTP valid for 1 second(s)"},
      {"expired code: the new step's", kSecret, kSecond59, kSecret, kSecond59 + 1,
       CodeAt(kSecret, kSecond59 + 1), "OTP valid for 30 second(s)"},
      {"long expired code", kSecret, kSecond59, kSecret, kSecond59 + 3600,
       CodeAt(kSecret, kSecond59 + 3600), "OTP valid for 1 second(s)"},
      {"code of another secret", other, kSecond59, kSecret, kSecond59, CodeAt(kSecret, kSecond59),
       "OTP valid for 1 second(s)"},
      {"clock moved back", kSecret, kSecond59, kSecret, kSecond59 - 300,
       CodeAt(kSecret, kSecond59 - 300), "OTP valid for 1 second(s)"},
      {"expired code and the secret gone: the empty field's text", kSecret, kSecond59, "",
       kSecond59 + 30, "", "No password set - open settings!"},
  };
  ASSERT_NE(CodeAt(kSecret, kSecond59), CodeAt(kSecret, kSecond59 + 1));
  ASSERT_NE(CodeAt(kSecret, kSecond59), CodeAt(other, kSecond59));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    appSettings = Settings();
    Start();
    if (!row.madeWith.empty()) {
      appSettings.Totp.Password = row.madeWith;
      now = row.madeAt;
      Press("btnGenerate");
      Tick();
    }
    // The secret may change without Apply (an unlocked keyring opens the stored one).
    appSettings.Totp.Password = row.secret;
    now = row.copiedAt;
    SetClipboardText("something else");
    Press("btnCopyToClipboard");
    EXPECT_EQ(ClipboardText(), row.copied);
    EXPECT_EQ(Code().toStdString(), row.secret.empty() ? "" : row.copied);
    EXPECT_EQ(frmMain->StatusText().toStdString(), row.status);
    EXPECT_EQ(MarkedSecret(), !row.secret.empty());
    EXPECT_TRUE(boxes.empty());
    Application->DestroyForms();
  }
}

TEST_F(OtpPanel, CopyWithASecretThatIsNotBase32WarnsAndCopiesTheEmptyField) {
  now = kSecond59;
  appSettings.Totp.Password = "not base32!";
  Start();
  SetClipboardText("something else");
  Press("btnCopyToClipboard");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Failed to decode password as base32.");
  EXPECT_EQ(ClipboardText(), "");
  EXPECT_TRUE(Code().isEmpty());
}

// A copy asked for from outside the window (ventrask --copy, the copy shortcut) copies as the
// button does and tells the requester at once why there is no code; the warning box for a secret
// that is not base32 comes after that answer, and the window is not shown.
TEST_F(OtpPanel, CopyOnRequestAnswersBeforeItsWarning) {
  const struct {
    const char* name;
    std::string secret;
    std::string why;
    std::string clipboard;
    size_t boxes;
  } rows[] = {
      {"code", kSecret, "", CodeAt(kSecret, kSecond59), 0},
      {"no secret", "", "No password set - open settings!", "", 0},
      {"not base32", "not base32!", "Failed to decode password as base32.", "", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    now = kSecond59;
    appSettings = Settings();
    appSettings.Totp.Password = row.secret;
    boxes.clear();
    Start();
    frmMain->hide();
    SetClipboardText("something else");
    EXPECT_EQ(frmMain->CopyOnRequest(), row.why);
    EXPECT_TRUE(boxes.empty()) << "the box came before the answer";
    EXPECT_EQ(ClipboardText(), row.clipboard);
    EXPECT_EQ(MarkedSecret(), row.why.empty());
    ASSERT_TRUE(WaitUntil([&] { return boxes.size() == row.boxes; }));
    if (row.boxes != 0) {
      EXPECT_EQ(boxes[0].text, "Failed to decode password as base32.");
    }
    EXPECT_FALSE(frmMain->isVisible());
    Application->DestroyForms();
  }
}

// Ctrl+C copies as the button does unless the code field holds a selection, which the field
// copies itself as plain text; Ctrl+Q is File > Exit.
TEST_F(OtpPanel, KeyboardCopyAndExit) {
  appSettings.Totp.Password = kSecret;
  now = kSecond59;
  Start();
  frmMain->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
  Press("btnGenerate");
  now = kSecond59 + 1;  // the code on show has expired

  struct Row {
    const char* name;
    const char* focus;
    bool select;
    std::string copied;
    bool marked;
  } rows[] = {
      {"on the generate button", "btnGenerate", false, CodeAt(kSecret, kSecond59 + 1), true},
      {"in the field without a selection", "edOtp", false, CodeAt(kSecret, kSecond59 + 1), true},
      {"in the field with its text selected", "edOtp", true, CodeAt(kSecret, kSecond59 + 1), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetClipboardText("something else");
    auto* field = Child<QLineEdit>("edOtp");
    QWidget* focus = Child<QWidget>(row.focus);
    focus->setFocus();
    if (row.select) {
      field->selectAll();
    } else {
      field->deselect();
    }
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), row.copied);
    EXPECT_EQ(MarkedSecret(), row.marked);
  }

  auto* exit = frmMain->findChild<QAction*>("FileExit");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  ASSERT_FALSE(Exists(exe + ".json"));
  QTest::keyClick(Child<QWidget>("btnGenerate"), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_TRUE(Exists(exe + ".json")) << "the close wrote the settings";
}

// The automatic refresh box is kept between runs: ticked from the file, written back at close.
TEST_F(OtpPanel, RefreshBoxIsRememberedBetweenRuns) {
  struct Row {
    const char* name;
    const char* file;
    bool ticked;
  } rows[] = {
      {"no settings file", nullptr, false},
      {"file without the key", R"({"Totp": {"StorePasswordInFile": false}})", false},
      {"ticked in the file", R"({"Totp": {"RefreshAutomatically": true}})", true},
      {"unticked in the file", R"({"Totp": {"RefreshAutomatically": false}})", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove((exe + ".json").c_str());
    if (row.file != nullptr) WriteSettingsFile(row.file);
    appSettings = Settings();
    appSettings.Totp.Password = kSecret;
    now = kSecond59;
    Start();
    auto* box = Child<QCheckBox>("chbRefreshAutomatically");
    EXPECT_EQ(box->isChecked(), row.ticked);
    Tick();
    // Ticked, the first tick shows the code without any input.
    EXPECT_EQ(Code().toStdString(), row.ticked ? CodeAt(kSecret, kSecond59) : "");

    box->setChecked(!row.ticked);
    frmMain->close();
    Settings back;
    back.Totp.RefreshAutomatically = row.ticked;  // the read must change it
    ASSERT_EQ(back.Read(exe + ".json"), 0);
    EXPECT_EQ(back.Totp.RefreshAutomatically, !row.ticked);
    Application->DestroyForms();
  }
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
  // At the designed 8-point UI font the window is the designed one.
  const QFont desktop = QApplication::font();
  QFont designed = desktop;
  designed.setPointSizeF(8);
  QApplication::setFont(designed);
  const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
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
