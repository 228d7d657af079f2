// The settings dialog open while a keyring that was locked at the start is unlocked: the dialog
// edits the options alone, so whatever the user does with it, the secret the unlock opened stays
// in use unless the user set another one, and the close writes the stored value back as it was
// read.
//
// GLib's headers come first: Qt's keyword macros (`signals`) would break them.
#include "tests/settings/secret_service_standin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/base/Screen.h"
#include "settings/SecretUnlock.h"
#include "settings/Settings.h"
#include "tests/settings/secret_checks.h"
#include "tests/settingsdialog/dialog_fixture.h"
#include "tests/support/TestFiles.h"

namespace {

class DialogWhileUnlocking : public DialogTest, protected LockedKeyringFiles {};

TEST_F(DialogWhileUnlocking, TheSecretTheUnlockOpenedSurvivesTheDialog) {
  enum Close { kApplyUntouched, kApplyNewSecret, kCancel };
  struct Row {
    const char* name;
    Close close;
    const std::string& inUse;  // the record's secret afterwards
    bool storedAsRead;         // the close writes back the value read, asking no key store
  } rows[] = {
      {"Apply with the secret field left alone", kApplyUntouched, kSecret, true},
      {"Apply of a secret typed", kApplyNewSecret, kOtherSecret, false},
      {"Cancel", kCancel, kSecret, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(calls, "");
    StandIn service("unlock", calls, false);
    ASSERT_TRUE(service.Up());
    WriteSettings(kStored);
    record = Settings();
    ASSERT_EQ(record.Read(path, ScreenSize{1280, 1024}), 0);
    ASSERT_TRUE(record.KeptSecretIsLocked());

    SecretUnlock unlock;
    bool answered = false;
    RunDialog([&] {
      // The dialog came up with the secret still locked away, and the keyring opens under it.
      EXPECT_EQ(Control<QLineEdit>("edTotpPassword")->text(), "");
      ASSERT_TRUE(unlock.Start(record, [&](bool opened) {
        answered = true;
        EXPECT_TRUE(opened);
      }));
      ASSERT_TRUE(WaitUntil([&] { return answered; }, 20000)) << "the unlock never reported";
      EXPECT_EQ(record.Totp.Password, kSecret);
      Control<QCheckBox>("chbAlwaysOnTop")->click();
      if (row.close == kApplyNewSecret) {
        Control<QLineEdit>("edTotpPassword")->setText(QString::fromStdString(kOtherSecret));
      }
      Control<QPushButton>(row.close == kCancel ? "btnCancel" : "btnApply")->click();
    });

    EXPECT_EQ(record.Totp.Password, row.inUse);
    EXPECT_EQ(record.frmMain.AlwaysOnTop, row.close != kCancel);
    EXPECT_FALSE(record.KeptSecretIsLocked());
    ASSERT_EQ(record.Write(path), 0);
    const std::string stored = StoredPassword(ReadFile(path).value_or(""));
    if (row.storedAsRead) {
      EXPECT_EQ(stored, kStored);
    } else {
      EXPECT_NE(stored, kStored);
      EXPECT_EQ(stored.rfind("ventrask-protected:", 0), 0u) << stored;
    }
    EXPECT_FALSE(Exists(path + ".bak"));
  }
}

}  // namespace
