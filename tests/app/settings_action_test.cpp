// What the main window does around the settings dialog and the log window.
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "logwindow/LogUnit.h"
#include "otp/totp.h"
#include "platform/desktop/Clipboard.h"
#include "settingsdialog/FormSettings.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/SettingsChecks.h"

namespace {

class SettingsAction : public MainWindowFixture {
 protected:
  template <class T>
  T* DialogChild(const char* name) {
    T* child = frmSettings->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  /// Opens Configuration > Settings; `edit` runs once the dialog is up and must close it.
  void OpenSettings(const std::function<void()>& edit) {
    RunModal([] { frmMain->findChild<QAction*>("actShowSettings")->trigger(); },
             [&](QWidget* dialog) {
               EXPECT_EQ(dialog, frmSettings);
               edit();
             });
    EXPECT_FALSE(frmSettings->isVisible());
  }
};

TEST_F(SettingsAction, ApplyTakesEffectAtOnce) {
  WriteSettingsFile(R"({"Logging": {"LogToFile": true}})");
  Start();
  ASSERT_EQ(CSingleton<CLog>::Instance()->fileName, exe + ".log");
  OpenSettings([this] {
    DialogChild<QCheckBox>("chbAlwaysOnTop")->setChecked(true);
    DialogChild<QCheckBox>("chbLogToFile")->setChecked(false);
    auto* capacity = DialogChild<QComboBox>("cmbMaxUiLogLines");
    capacity->setCurrentIndex(capacity->findText("200"));
    emit capacity->activated(capacity->currentIndex());  // as the user's pick
    QTest::keyClicks(DialogChild<QLineEdit>("edTotpPassword"), "  JBSWY3DPEHPK3PXP  ");
    DialogChild<QPushButton>("btnApply")->click();
  });
  EXPECT_TRUE(frmMain->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(frmMain->isVisible()) << "changing the stay-on-top flag keeps the window shown";
  EXPECT_EQ(CSingleton<CLog>::Instance()->fileName, "") << "the log file is closed at once";
  EXPECT_EQ(frmLog->uiCapacity, 200u);
  EXPECT_EQ(appSettings.Totp.Password, "JBSWY3DPEHPK3PXP");
}

TEST_F(SettingsAction, ClosingWithoutApplyStillReappliesTheRecord) {
  struct Row {
    const char* name;
    std::function<void()> close;
  } rows[] = {
      {"cancel", [] { frmSettings->findChild<QPushButton*>("btnCancel")->click(); }},
      {"escape", [] { QTest::keyClick(frmSettings->focusWidget(), Qt::Key_Escape); }},
      {"close_box", [] { frmSettings->close(); }},
  };
  Start();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Something else changed the running state since the record was applied: the dialog's
    // close brings it back in line with the record.
    appSettings.frmMain.AlwaysOnTop = true;
    appSettings.Logging.LogToFile = true;
    appSettings.Logging.MaxUiLogLines = 300;
    frmLog->uiCapacity = 1000;
    const Settings before = appSettings;
    OpenSettings([&] {
      DialogChild<QCheckBox>("chbAlwaysOnTop")->setChecked(false);
      DialogChild<QCheckBox>("chbLogToFile")->setChecked(false);
      QTest::keyClicks(DialogChild<QLineEdit>("edTotpPassword"), "GEZDGNBV");
      row.close();
    });
    ExpectSameRecord(appSettings, before);
    EXPECT_TRUE(frmMain->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(CSingleton<CLog>::Instance()->fileName, exe + ".log");
    EXPECT_EQ(frmLog->uiCapacity, 300u);
    appSettings.frmMain.AlwaysOnTop = false;
    appSettings.Logging.LogToFile = false;
  }
}

TEST_F(SettingsAction, SecretLeavesTheFileUnlessStoringIsTicked) {
  struct Row {
    const char* name;
    bool store;
  } rows[] = {{"not_stored", false}, {"stored_protected", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Start();
    OpenSettings([&] {
      QTest::keyClicks(DialogChild<QLineEdit>("edTotpPassword"), "JBSWY3DPEHPK3PXP");
      DialogChild<QCheckBox>("chbTotpStorePasswordInFile")->setChecked(row.store);
      DialogChild<QPushButton>("btnApply")->click();
    });
    Press("btnGenerate");
    EXPECT_EQ(Code().size(), 6) << "the secret is used for the rest of the run";
    frmMain->close();
    const std::string file = ReadFile(exe + ".json").value_or("");
    EXPECT_EQ(file.find("JBSWY3DPEHPK3PXP"), std::string::npos) << file;
    EXPECT_EQ(file.find("\"Password\"") != std::string::npos, row.store) << file;
    Application->DestroyForms();
    appSettings = Settings();
  }
}

// The code on show belongs to the secret it was made from: Apply with another secret drops it
// (field and status line empty, as at start), or with the automatic refresh on replaces it with
// the applied secret's code and count at once, so neither the field nor Copy gives a code of the
// secret the user has just replaced: Copy makes the applied secret's code.
TEST_F(SettingsAction, ApplyingAnotherSecretDropsTheCodeOnShow) {
  const std::string secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
  const std::string other = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
  struct Row {
    const char* name;
    std::string typed;  // what the user types over the secret; empty: the edit is left alone
    bool automatic;
    std::string codeAfterTick;  // the secret whose code is on show at the next tick, or none
  } rows[] = {
      {"secret unchanged", "", false, secret},
      {"same secret typed again", secret, false, secret},
      {"another secret", other, false, ""},
      {"another secret, automatic refresh", other, true, other},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    now = 1797933529;
    appSettings.Totp.Password = secret;
    Start();
    Press("btnGenerate");
    Tick();
    ASSERT_EQ(frmMain->StatusText().toStdString(), "OTP valid for 11 second(s)");
    Child<QCheckBox>("chbRefreshAutomatically")->setChecked(row.automatic);
    OpenSettings([&] {
      if (!row.typed.empty()) {
        auto* edit = DialogChild<QLineEdit>("edTotpPassword");
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(row.typed));
      }
      DialogChild<QPushButton>("btnApply")->click();
    });
    const bool replaced = row.typed != "" && row.typed != secret;
    if (replaced && row.automatic) {
      std::string code;
      int64_t expiry = 0;
      totp_generate(row.typed, now, code, expiry);
      EXPECT_EQ(Code().toStdString(), code);
      EXPECT_EQ(frmMain->StatusText().toStdString(), "OTP valid for 11 second(s)");
    } else {
      EXPECT_EQ(Code().isEmpty(), replaced);
      EXPECT_EQ(frmMain->StatusText().isEmpty(), replaced);
    }

    ++now;
    Tick();
    if (row.codeAfterTick.empty()) {
      EXPECT_TRUE(Code().isEmpty());
      EXPECT_TRUE(frmMain->StatusText().isEmpty());
    } else {
      std::string code;
      int64_t expiry = 0;
      totp_generate(row.codeAfterTick, now, code, expiry);
      EXPECT_EQ(Code().toStdString(), code);
    }
    // Copy gives the applied secret's code, whatever was on show.
    std::string current;
    int64_t expiry = 0;
    totp_generate(row.typed.empty() ? secret : row.typed, now, current, expiry);
    Press("btnCopyToClipboard");
    EXPECT_EQ(ClipboardText(), current);
    EXPECT_EQ(Code().toStdString(), current);
    Application->DestroyForms();
  }
}

// "No password set" stays only while it is true: Apply of a secret empties it, or with the
// automatic refresh on shows that secret's code and count at once.
TEST_F(SettingsAction, ApplyingASecretEndsNoPasswordSet) {
  const std::string secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
  struct Row {
    const char* name;
    std::string typed;
    bool automatic;
    const char* status;  // right after the dialog closed
  } rows[] = {
      {"a secret, by hand", secret, false, ""},
      {"a secret, automatic", secret, true, "OTP valid for 11 second(s)"},
      {"still none, by hand", "", false, "No password set - open settings!"},
      {"still none, automatic", "", true, "No password set - open settings!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    now = 1797933529;
    Start();
    Press("btnGenerate");
    ASSERT_EQ(frmMain->StatusText(), "No password set - open settings!");
    // Ticked after the press: the box's ticks would otherwise have set the line already.
    Child<QCheckBox>("chbRefreshAutomatically")->setChecked(row.automatic);
    OpenSettings([&] {
      QTest::keyClicks(DialogChild<QLineEdit>("edTotpPassword"), QString::fromStdString(row.typed));
      DialogChild<QPushButton>("btnApply")->click();
    });
    EXPECT_EQ(frmMain->StatusText().toStdString(), row.status);
    std::string code;
    int64_t expiry = 0;
    if (row.automatic && !row.typed.empty()) totp_generate(row.typed, now, code, expiry);
    EXPECT_EQ(Code().toStdString(), code);
    EXPECT_TRUE(boxes.empty());
    Application->DestroyForms();
    appSettings = Settings();
  }
}

TEST_F(SettingsAction, LogWindowGetsTheStartLineAndIsShownFromTheHiddenMenu) {
  Start();
  // The first showing connected the log window before it logged its start.
  {
    ScopedLock<Mutex> lock(frmLog->mutex);
    ASSERT_FALSE(frmLog->entries.empty());
    EXPECT_EQ(frmLog->entries.back().text, "Application started\n");
  }
  EXPECT_EQ(frmLog->uiCapacity, appSettings.Logging.MaxUiLogLines);
  EXPECT_FALSE(frmMain->findChild<QMenu*>("miView")->menuAction()->isVisible());
  EXPECT_FALSE(frmLog->isVisible());
  frmMain->findChild<QAction*>("actShowLog")->trigger();
  EXPECT_TRUE(frmLog->isVisible());
  // Forms go in the reverse order of their creation, so the log window goes while the log it is
  // bound to still stands, and leaves it unbound: a line written then reaches no window. (That
  // the window unbinds itself is the log window test's; here it is the order.)
  CLog* const log = CSingleton<CLog>::Instance();
  const void* const logWindow = frmLog;
  bool mainGone = false;
  bool logWindowGone = false;
  QObject::connect(frmMain, &QObject::destroyed, [&] { mainGone = true; });
  QObject::connect(frmLog, &QObject::destroyed, [&] {
    logWindowGone = true;
    ASSERT_FALSE(mainGone) << "the main window, which ends the log, went first";
    EXPECT_FALSE(log->callbackLog.BoundTo(logWindow));
    log->Write("after the log window is gone\n");
  });
  Application->DestroyForms();
  EXPECT_TRUE(logWindowGone);
  EXPECT_TRUE(mainGone);
}

}  // namespace

namespace {

// On a desktop without a tray (the offscreen platform here, with no watcher on the bus) the
// option stays set and does nothing: the log says so once, and minimising is as without it.
TEST_F(SettingsAction, TrayOptionWithoutATrayIsKeptAndLoggedOnce) {
  WriteSettingsFile(R"({"frmMain": {"TrayIcon": true}})");
  CreateForms(*Application);
  ASSERT_NE(frmMain, nullptr);
  Timer()->stop();
  frmMain->StartMinimized();
  frmMain->show();
  EXPECT_EQ(frmMain->TrayIcon(), nullptr);
  EXPECT_TRUE(frmMain->isVisible()) << "minimised, not hidden: there is no tray to find it in";
  EXPECT_TRUE(frmMain->isMinimized());
  OpenSettings([this] {
    EXPECT_TRUE(DialogChild<QCheckBox>("chbTrayIcon")->isChecked());
    DialogChild<QPushButton>("btnApply")->click();
  });
  EXPECT_EQ(frmMain->TrayIcon(), nullptr);
  std::string queued;
  {
    ScopedLock<Mutex> lock(frmLog->mutex);
    for (const TfrmLog::LogEntry& entry : frmLog->entries) queued += entry.text;
  }
  const std::string line =
      "No system tray on this desktop yet: the tray icon comes when one does\n";
  const size_t at = queued.find(line);
  ASSERT_NE(at, std::string::npos) << queued;
  EXPECT_EQ(queued.find(line, at + 1), std::string::npos) << "logged twice:\n" << queued;
  frmMain->close();
  Settings back;
  ASSERT_EQ(back.Read(exe + ".json"), 0);
  EXPECT_TRUE(back.frmMain.TrayIcon);
}

}  // namespace

namespace {

// With neither an X11 display nor a shortcuts portal (the offscreen platform on a bus without
// one), the General page names the alternative, and the stored key is kept for another session.
TEST_F(SettingsAction, CopyShortcutWithoutAnyWayToGrabNamesTheAlternative) {
  WriteSettingsFile(R"({"frmMain": {"CopyShortcut": "Ctrl+Alt+O"}})");
  Start();
  OpenSettings([this] {
    const QString note = DialogChild<QLabel>("lblCopyShortcutNote")->text();
    EXPECT_NE(note.indexOf("\"ventrask --copy\""), -1) << note.toStdString();
    EXPECT_FALSE(DialogChild<QKeySequenceEdit>("kseCopyShortcut")->isEnabled());
    EXPECT_EQ(DialogChild<QKeySequenceEdit>("kseCopyShortcut")->keySequence(),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    DialogChild<QPushButton>("btnApply")->click();
  });
  frmMain->close();
  Settings back;
  ASSERT_EQ(back.Read(exe + ".json"), 0);
  EXPECT_EQ(back.frmMain.CopyShortcut, "Ctrl+Alt+O");
}

}  // namespace
