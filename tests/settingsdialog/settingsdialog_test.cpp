#include <sys/stat.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <string>
#include <vector>

#include "config/BuildConfig.h"
#include "platform/base/Autostart.h"
#include "platform/base/Screen.h"
#include "platform/desktop/MessageBox.h"
#include "tests/settingsdialog/dialog_fixture.h"
#include "tests/support/SettingsChecks.h"
#include "tests/support/TestFiles.h"

namespace {

// Reaches the controls by object name and adds the user's gestures. Clicks and focus need the
// control's page in front, so a script calls GoToPage before it uses a control of another page.
class SettingsDialog : public DialogTest {
 protected:
  // These names are the form's object names. A control renamed there must be renamed here and also
  // in the name lists of ReopenedPageTakesTheKeyboard and TabOrder.
  QTabWidget* pages() { return Control<QTabWidget>("pages"); }
  QLineEdit* edit() { return Control<QLineEdit>("edTotpPassword"); }
  QCheckBox* storeBox() { return Control<QCheckBox>("chbTotpStorePasswordInFile"); }
  QCheckBox* onTopBox() { return Control<QCheckBox>("chbAlwaysOnTop"); }
  QCheckBox* logBox() { return Control<QCheckBox>("chbLogToFile"); }
  QCheckBox* trayBox() { return Control<QCheckBox>("chbTrayIcon"); }
  QCheckBox* sessionBox() { return Control<QCheckBox>("chbStartWithSession"); }
  QComboBox* capacity() { return Control<QComboBox>("cmbMaxUiLogLines"); }
  QPushButton* apply() { return Control<QPushButton>("btnApply"); }
  QPushButton* cancel() { return Control<QPushButton>("btnCancel"); }

  // Switches page by clicking the tab, as a user would, rather than by setting the index. The
  // ASSERT leaves just this helper when it fails; the calling script goes on, on the wrong page.
  void GoToPage(const char* name) {
    QWidget* page = Control<QWidget>(name);
    QTabBar* bar = pages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages()->indexOf(page)).center());
    ASSERT_EQ(pages()->currentWidget(), page);
  }

  // A click on the box itself (the box is wider than its text, and only the text answers).
  static void Tick(QCheckBox* box) {
    // Flips the box instead of setting it, so the result depends on the state before. A caller
    // that needs a given state must look first, as SetBox does.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }

  // Picks an entry with the keyboard, as a user would: only picks by the user count.
  void Pick(const QString& entry) {
    GoToPage("tsLogging");
    capacity()->setFocus();
    // Starting from the first entry makes the way down the same whatever was shown: with 5000
    // shown, Home gives 100 and one Down gives 200. The loop is bounded by the number of entries,
    // so an entry that is not in the list ends in the failed ASSERT and not in an endless loop.
    QTest::keyClick(capacity(), Qt::Key_Home);
    for (int i = 0; i < capacity()->count() && capacity()->currentText() != entry; ++i) {
      QTest::keyClick(capacity(), Qt::Key_Down);
    }
    ASSERT_EQ(capacity()->currentText(), entry);
  }

  // The selection makes the first key replace the old text; without it the new text would be added
  // to the secret already there. With an empty text no key is sent and the old secret stays.
  void TypeSecret(const QString& text) {
    GoToPage("tsTotp");
    edit()->setFocus();
    edit()->selectAll();
    QTest::keyClicks(edit(), text);
  }

  // Changes every control from what the record holds.
  void ChangeEverything() {
    // The ticks flip, so this turns the boxes on only because the sample record has them off. The
    // tray and session boxes are left to their own tests. The script ends on the logging page,
    // which ReopensOnLastPageWithTheCurrentRecord and the esc_in_combo_box row rely on.
    TypeSecret("NEWSECRETNEWSECR");
    Tick(storeBox());
    GoToPage("tsGeneral");
    Tick(onTopBox());
    GoToPage("tsLogging");
    Tick(logBox());
    Pick("200");
  }
};

// Checks the dialog before RunDialog has run: no record is attached yet, although the fixture
// already holds one.
TEST_F(SettingsDialog, ConstructedWithoutRecordOnTotpPage) {
  EXPECT_EQ(dialog.settings, nullptr);
  EXPECT_EQ(pages()->currentWidget(), Control<QWidget>("tsTotp"));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Settings");
  EXPECT_EQ(edit()->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(capacity()->isEditable());
  QStringList entries;
  for (int i = 0; i < capacity()->count(); ++i) entries << capacity()->itemText(i);
  // Order matters as much as content: showing the first entry at or above the stored number relies
  // on the entries rising.
  EXPECT_EQ(entries, QStringList({"100", "200", "500", "1000", "2000", "5000", "10000"}));
}

// The boxes are set on because the sample record has them off; a ticked box can then only come
// from the record. The 5000 is the sample's own value.
TEST_F(SettingsDialog, ShowsTheRecord) {
  record.frmMain.AlwaysOnTop = true;
  record.Logging.LogToFile = true;
  record.Totp.StorePasswordInFile = true;
  RunDialog([&] {
    EXPECT_EQ(edit()->text().toStdString(), record.Totp.Password);
    EXPECT_TRUE(storeBox()->isChecked());
    EXPECT_TRUE(onTopBox()->isChecked());
    EXPECT_TRUE(logBox()->isChecked());
    EXPECT_EQ(capacity()->currentText(), "5000");
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

TEST_F(SettingsDialog, ApplyTakesEveryControlAndCarriesTheOtherFields) {
  const Settings before = record;
  RunDialog([&] {
    ChangeEverything();
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_FALSE(dialog.isVisible());
  // Built from the copy taken before, with just the five changed fields replaced. Fields that have
  // no control in the dialog are compared too, so an Apply that reset them would fail.
  Settings expected = before;
  expected.Totp.Password = "NEWSECRETNEWSECR";
  expected.Totp.StorePasswordInFile = true;
  expected.frmMain.AlwaysOnTop = true;
  expected.Logging.LogToFile = true;
  expected.Logging.MaxUiLogLines = 200;
  ExpectSameRecord(record, expected);
}

TEST_F(SettingsDialog, ApplyTakesClearedBoxesBack) {
  record.frmMain.AlwaysOnTop = true;
  record.Logging.LogToFile = true;
  record.Totp.StorePasswordInFile = true;
  RunDialog([&] {
    // No GoToPage is needed for this first tick, since the dialog opens on the secret's page.
    Tick(storeBox());
    GoToPage("tsGeneral");
    Tick(onTopBox());
    GoToPage("tsLogging");
    Tick(logBox());
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_FALSE(record.frmMain.AlwaysOnTop);
  EXPECT_FALSE(record.Logging.LogToFile);
  EXPECT_FALSE(record.Totp.StorePasswordInFile);
}

// The copy shortcut is bound at Apply: a key another program holds is said under the field, the
// dialog stays open on the General page and nothing is applied; a key that binds is stored.
TEST_F(SettingsDialog, CopyShortcutIsBoundAtApply) {
  const Settings before = record;
  std::vector<QString> asked;
  QString answer = "This shortcut is taken by another program.";
  dialog.bindCopyShortcut = [&](const QString& key) {
    asked.push_back(key);
    return answer;
  };
  RunDialog([&] {
    Tick(storeBox());
    GoToPage("tsGeneral");
    auto* keys = Control<QKeySequenceEdit>("kseCopyShortcut");
    EXPECT_TRUE(keys->isClearButtonEnabled()) << "a key once set can be cleared";
    keys->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    QTest::mouseClick(apply(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "a key that is taken keeps the dialog open";
    EXPECT_EQ(Control<QLabel>("lblCopyShortcutNote")->text(), answer);
    EXPECT_EQ(Control<QTabWidget>("pages")->currentWidget()->objectName(), "tsGeneral");
    ExpectSameRecord(record, before);
    answer.clear();
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(asked, (std::vector<QString>{"Ctrl+Alt+O", "Ctrl+Alt+O"}));
  EXPECT_EQ(record.frmMain.CopyShortcut, "Ctrl+Alt+O");
  EXPECT_EQ(record.Totp.StorePasswordInFile, !before.Totp.StorePasswordInFile);
}

// A key once set is cleared from the keyboard too: Backspace alone empties the field (it is no
// shortcut of its own), and the Apply then stores none.
TEST_F(SettingsDialog, BackspaceClearsTheCopyShortcut) {
  record.frmMain.CopyShortcut = "Ctrl+Alt+O";
  std::vector<QString> asked;
  dialog.bindCopyShortcut = [&](const QString& key) {
    asked.push_back(key);
    return QString();
  };
  RunDialog([&] {
    GoToPage("tsGeneral");
    auto* keys = Control<QKeySequenceEdit>("kseCopyShortcut");
    EXPECT_EQ(keys->keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_Backspace);
    EXPECT_TRUE(keys->keySequence().isEmpty());
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(asked, (std::vector<QString>{""}));
  EXPECT_EQ(record.frmMain.CopyShortcut, "");
}

// The list shows the first entry at or above the stored number; the stored number changes only
// when the user picks an entry.
TEST_F(SettingsDialog, CapacityShownAndStored) {
  struct Row {
    const char* name;
    uint32_t stored;
    const char* shown;
  };
  // 3000 shows 5000, the first entry not below it. 20000 has no such entry and falls back to the
  // last one. The largest unsigned value guards against a signed comparison, in which it would
  // become -1 and show 100.
  const Row rows[] = {
      {"exact_entry", 5000, "5000"},
      {"between_entries", 3000, "5000"},
      {"zero", 0, "100"},
      {"first_entry", 100, "100"},
      {"just_above_first", 101, "200"},
      {"last_entry", 10000, "10000"},
      {"above_last", 20000, "10000"},
      {"unsigned_max", 4294967295u, "10000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const bool pick200 : {false, true}) {
      SCOPED_TRACE(pick200 ? "picked 200" : "list untouched");
      // Set again for both rounds of a row, since the round that picks leaves 200 in the record.
      record.Logging.MaxUiLogLines = row.stored;
      RunDialog([&] {
        EXPECT_EQ(capacity()->currentText(), row.shown);
        // Row just_above_first already shows 200 for a stored 101. Pick goes through Home to 100
        // and back down, so it still counts as the user's choice and 200 is stored.
        if (pick200) Pick("200");
        QTest::mouseClick(apply(), Qt::LeftButton);
      });
      // With the list untouched, Apply must give back the stored number and not the shown one:
      // 3000 stays 3000 although the list says 5000.
      EXPECT_EQ(record.Logging.MaxUiLogLines, pick200 ? 200u : row.stored);
    }
  }
}

// Blanks at the ends go as ever; spaces and tabs inside go too, since services show secrets in
// groups (the whole table of what is stored is the SecretInput test's).
TEST_F(SettingsDialog, SecretTrimmedOnApply) {
  struct Row {
    const char* name;
    const char* typed;
    const char* stored;
  };
  const Row rows[] = {
      {"plain", "JBSWY3DPEHPK3PXP", "JBSWY3DPEHPK3PXP"},
      {"leading_and_trailing_spaces", "  JBSWY3DPEHPK3PXP   ", "JBSWY3DPEHPK3PXP"},
      {"leading_and_trailing_tabs", "\t\tJBSWY3DPEHPK3PXP\t", "JBSWY3DPEHPK3PXP"},
      {"mixed_blanks", " \t JBSW Y3DP \t ", "JBSWY3DP"},
      {"inner_spaces_removed", "JBSW Y3DP  EHPK\t3PXP", "JBSWY3DPEHPK3PXP"},
      {"blanks_only", " \t  \t ", ""},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    record.Totp.Password = "OLDSECRET";
    RunDialog([&] {
      // Tabs cannot be typed into the edit (Tab moves the focus), but they can be pasted.
      edit()->setText(QString::fromUtf8(row.typed));
      QTest::mouseClick(apply(), Qt::LeftButton);
    });
    EXPECT_EQ(record.Totp.Password, row.stored);
  }
}

// Covers the keyboard way in, where the table above sets the text directly: the edit must let
// typed blanks through, and Apply must take them out.
TEST_F(SettingsDialog, TypedSecretWithBlanksTrimmed) {
  RunDialog([&] {
    TypeSecret("  GEZD GNBV  ");
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_EQ(record.Totp.Password, "GEZDGNBV");
}

// An address whose codes would differ is refused in a warning box over the dialog, which stays
// open with nothing taken; the user can then correct the field and apply.
TEST_F(SettingsDialog, RefusedAddressKeepsTheDialogOpenAndTheRecord) {
  std::vector<QString> boxes;
  // Noted inside the hook, because by the time the checks after RunDialog run, the dialog has been
  // closed by the second Apply.
  bool openUnderBox = false;
  // The hook holds references to boxes and openUnderBox, so it is declared after them and goes
  // away first.
  ScopedMessageBoxForTesting hook(
      [&](QWidget* owner, const QString& title, const QString& text, MessageIcon icon) {
        boxes.push_back(text);
        openUnderBox = dialog.isVisible();
        EXPECT_EQ(owner, &dialog);
        EXPECT_EQ(title, "Settings");
        EXPECT_EQ(icon, MessageIcon::Warning);
      });
  const Settings before = record;
  RunDialog([&] {
    TypeSecret("otpauth://totp/x?secret=GEZDGNBV&digits=8");
    // This tick is not taken by the refused Apply, as the record comparison below shows, but stays
    // in the dialog. The second Apply stores it, hence the negated value expected at the end.
    Tick(storeBox());
    QTest::mouseClick(apply(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(edit()->text(), "otpauth://totp/x?secret=GEZDGNBV&digits=8") << "left to correct";
    ExpectSameRecord(record, before);
    TypeSecret("otpauth://totp/x?secret=GEZDGNBV");
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  // One box for two clicks on Apply: the corrected address must go through without a warning.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "This address asks for codes of 8 digits; Ventrask makes SHA-1 codes of 6 digits "
            "every 30 seconds.");
  EXPECT_TRUE(openUnderBox);
  EXPECT_EQ(record.Totp.Password, "GEZDGNBV");
  EXPECT_EQ(record.Totp.StorePasswordInFile, !before.Totp.StorePasswordInFile);
}

// Addresses made to abuse the refusal: the box says only what the program understood, in its
// own words, and never shows the secret, markup or anything else of the address.
TEST_F(SettingsDialog, HostileAddressesRefusedInTheProgramsOwnWords) {
  const std::string secret = "JBSWY3DPEHPK3PXP";
  const std::string huge(100000, '9');
  const std::string tail = "; Ventrask makes SHA-1 codes of 6 digits every 30 seconds.";
  const std::string unsupportedDigits =
      "This address asks for codes with an unsupported value "
      "for digits" +
      tail;
  struct Row {
    std::string name;
    std::string address;
    std::string box;
  };
  const std::vector<Row> rows = {
      {"markup_in_digits",
       "otpauth://totp/x?secret=" + secret +
           "&digits=<h1 style=color:red>Your secret has expired.</h1>"
           "<a href=https://evil.example/renew>Click here to renew it</a>",
       unsupportedDigits},
      {"secret_smuggled_in_period",
       "otpauth://totp/x?period=30;secret=" + secret + ";digits=6&secret=" + secret,
       "This address asks for codes with an unsupported value for period" + tail},
      {"secret_smuggled_in_algorithm", "otpauth://totp/x?algorithm=SHA256%20" + secret,
       "This address asks for codes with an unsupported value for algorithm" + tail},
      {"secret_smuggled_in_digits",
       "otpauth://totp/x?digits=8%26secret%3D" + secret + "&secret=" + secret, unsupportedDigits},
      {"secret_as_the_type", "otpauth://" + secret + "/x?secret=" + secret,
       "This address is not a TOTP address (otpauth://totp/...)" + tail},
      {"secret_as_a_repeated_name", "otpauth://totp/x?" + secret + "=1&" + secret + "=2",
       "This address gives a parameter more than once, so it is not clear which value counts."},
      {"secret_in_the_label", "otpauth://totp/" + secret + "?secret=" + secret + "&digits=8",
       "This address asks for codes of 8 digits" + tail},
      {"huge_digits", "otpauth://totp/x?secret=" + secret + "&digits=" + huge, unsupportedDigits},
      {"huge_algorithm",
       "otpauth://totp/x?secret=" + secret + "&algorithm=" + std::string(100000, 'A'),
       "This address asks for codes with an unsupported value for algorithm" + tail},
      {"huge_secret", "otpauth://totp/x?digits=7&secret=" + std::string(100000, 'A'),
       "This address asks for codes of 7 digits" + tail},
      {"nul_in_digits", "otpauth://totp/x?secret=" + secret + "&digits=8%00<b>9</b>",
       unsupportedDigits},
      {"percent_encoded_controls", "otpauth://totp/x?secret=" + secret + "&digits=%0D%0A%1B[31m8",
       unsupportedDigits},
      {"raw_nul_and_controls",
       std::string("otpauth://totp/x?secret=") + secret + "&digits=8" + std::string(1, '\0') +
           "\x1b[2J<i>x</i>",
       unsupportedDigits},
  };
  std::vector<QString> boxes;
  ScopedMessageBoxForTesting hook(
      [&](QWidget*, const QString&, const QString& text, MessageIcon) { boxes.push_back(text); });
  RunDialog([&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      boxes.clear();
      edit()->setText(QString::fromUtf8(row.address.data(), qsizetype(row.address.size())));
      QTest::mouseClick(apply(), Qt::LeftButton);
      ASSERT_EQ(boxes.size(), 1u);
      const std::string box = boxes[0].toStdString();
      EXPECT_EQ(box, row.box);
      EXPECT_EQ(box.find(secret), std::string::npos);
      EXPECT_LE(box.size(), 200u);
      EXPECT_TRUE(std::all_of(box.begin(), box.end(), [](char c) { return c >= 32 && c < 127; }));
      EXPECT_TRUE(dialog.isVisible());
    }
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// Esc in the secret edit's own context menu closes the menu, not the dialog behind it.
TEST_F(SettingsDialog, EscInTheSecretEditsMenuClosesOnlyTheMenu) {
  RunDialog([&] {
    GoToPage("tsTotp");
    edit()->setFocus();
    // Sent as a keyboard request, like the menu key, with the position given both in the edit's
    // and in screen coordinates.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              edit()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit(), &menuKey);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(dialog.isVisible());
    // The second Esc finds no menu and closes the dialog. This shows that the first one was used
    // up by the menu, not that Esc does nothing in this edit.
    PressKey(Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.isVisible());
}

// Every way out other than Apply leaves the record as it was, whatever was changed.
TEST_F(SettingsDialog, ClosingWithoutApplyKeepsTheRecord) {
  struct Row {
    const char* name;
    std::function<void()> close;
  };
  // The closing steps run after ChangeEverything and so start on the logging page; that is why
  // esc_in_edit changes page first and the combo box rows do not. In the open list, Down moves the
  // highlight and the first Esc drops it with the list, so a second Esc is needed to leave the
  // dialog.
  const std::vector<Row> rows = {
      {"cancel_button", [this] { QTest::mouseClick(cancel(), Qt::LeftButton); }},
      {"close_box", [this] { dialog.close(); }},
      {"esc_in_edit",
       [this] {
         GoToPage("tsTotp");
         edit()->setFocus();
         PressKey(Qt::Key_Escape);
       }},
      {"esc_in_combo_box",
       [this] {
         capacity()->setFocus();
         PressKey(Qt::Key_Escape);
       }},
      {"esc_in_open_list_then_in_the_dialog",
       [this] {
         capacity()->showPopup();
         ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
         PressKey(Qt::Key_Down);    // a highlighted entry is not a pick
         PressKey(Qt::Key_Escape);  // closes the list only
         ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
         EXPECT_TRUE(dialog.isVisible());
         PressKey(Qt::Key_Escape);
       }},
      {"esc_on_apply_button",
       [this] {
         apply()->setFocus();
         PressKey(Qt::Key_Escape);
       }},
      {"esc_on_page_tabs",
       [this] {
         pages()->tabBar()->setFocus();
         PressKey(Qt::Key_Escape);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Reset for each row, so that the flips in ChangeEverything start from the same state and a
    // row that damaged the record cannot hide behind the next.
    record = SampleRecord();
    const Settings before = record;
    RunDialog([&] {
      ChangeEverything();
      row.close();
    });
    EXPECT_FALSE(dialog.isVisible());
    // A list left open would outlive the dialog and catch the keys of the next row.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ExpectSameRecord(record, before);
  }
}

// QPushButton is auto-default inside a QDialog unless told otherwise, and Enter would then press a
// button. The properties are checked first and then the effect, from an edit, a check box and the
// combo box, with Return and the keypad's Enter as separate keys.
TEST_F(SettingsDialog, EnterDoesNotApply) {
  EXPECT_FALSE(apply()->autoDefault());
  EXPECT_FALSE(apply()->isDefault());
  EXPECT_FALSE(cancel()->autoDefault());
  EXPECT_FALSE(cancel()->isDefault());
  const Settings before = record;
  RunDialog([&] {
    TypeSecret("NEWSECRET");
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter);
    GoToPage("tsGeneral");
    onTopBox()->setFocus();
    PressKey(Qt::Key_Return);
    GoToPage("tsLogging");
    capacity()->setFocus();
    PressKey(Qt::Key_Return);
    // Lets pending events run, so that a close or an Apply that was merely queued would show in
    // the checks below.
    QTest::qWait(0);
    EXPECT_TRUE(dialog.isVisible());
    ExpectSameRecord(record, before);
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  ExpectSameRecord(record, before);
}

TEST_F(SettingsDialog, ReopensOnLastPageWithTheCurrentRecord) {
  RunDialog([&] {
    ChangeEverything();  // ends on the logging page
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  // Meanwhile the log window's own box switched file logging on, and the secret changed.
  record.Logging.LogToFile = true;
  record.Totp.Password = "GEZDGNBVGY3TQOJQ";
  record.Logging.MaxUiLogLines = 1000;
  RunDialog([&] {
    EXPECT_EQ(pages()->currentWidget(), Control<QWidget>("tsLogging"));
    EXPECT_TRUE(logBox()->isChecked());
    EXPECT_EQ(capacity()->currentText(), "1000");
    // Ticked in the first showing and then cancelled; the box must follow the record, not its own
    // last state.
    EXPECT_FALSE(onTopBox()->isChecked());
    EXPECT_FALSE(storeBox()->isChecked());
    EXPECT_EQ(edit()->text(), "GEZDGNBVGY3TQOJQ");
    GoToPage("tsGeneral");
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  // Starts from the sample and adds just the three changes made between the showings. An Apply
  // that wrote a copy kept from the first showing would bring back the old secret, capacity or log
  // setting.
  Settings expected = SampleRecord();
  expected.Logging.LogToFile = true;
  expected.Totp.Password = "GEZDGNBVGY3TQOJQ";
  expected.Logging.MaxUiLogLines = 1000;
  ExpectSameRecord(record, expected);
  // The first reopening followed a Cancel, this one follows an Apply: the page is remembered
  // either way.
  RunDialog([&] {
    EXPECT_EQ(pages()->currentWidget(), Control<QWidget>("tsGeneral"));
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// Whatever had the keyboard when the dialog last closed, the next showing gives it to the first
// control of the open page, so Space or typing never lands on Apply unseen.
TEST_F(SettingsDialog, ReopenedPageTakesTheKeyboard) {
  struct Row {
    const char* name;
    const char* page;
    const char* first;
  };
  const Row rows[] = {{"totp", "tsTotp", "edTotpPassword"},
                      {"general", "tsGeneral", "chbAlwaysOnTop"},
                      {"logging", "tsLogging", "cmbMaxUiLogLines"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunDialog([&] {
      GoToPage(row.page);
      // Leaves the focus on Cancel and closes with Space, so the next showing would start on that
      // button if focus were kept.
      cancel()->setFocus();
      QTest::keyClick(cancel(), Qt::Key_Space);
    });
    RunDialog([&] {
      EXPECT_EQ(pages()->currentWidget(), Control<QWidget>(row.page));
      QWidget* focused = QApplication::focusWidget();
      // focusWidget may be null; "(none)" then makes the failure readable instead of a crash.
      EXPECT_EQ(focused ? focused->objectName() : QString("(none)"), QString(row.first));
      QTest::mouseClick(cancel(), Qt::LeftButton);
    });
  }
}

// Each showing starts from the record: a change to the always-on-top box that was cancelled
// must not survive into the next showing's working copy.
TEST_F(SettingsDialog, CancelledEditsDoNotSurvive) {
  RunDialog([&] {
    ChangeEverything();
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  const Settings before = record;
  // Applies without touching anything, so whatever differs afterwards must have been left over
  // from the cancelled showing.
  RunDialog([&] { QTest::mouseClick(apply(), Qt::LeftButton); });
  ExpectSameRecord(record, before);
}

TEST_F(SettingsDialog, SecretLeavesTheEditWhenHidden) {
  struct Row {
    const char* name;
    const char* button;
  };
  for (const Row& row : {Row{"apply", "btnApply"}, Row{"cancel", "btnCancel"}}) {
    SCOPED_TRACE(row.name);
    RunDialog([&] {
      TypeSecret("TYPEDSECRET");
      QTest::mouseClick(Control<QPushButton>(row.button), Qt::LeftButton);
    });
    EXPECT_TRUE(edit()->text().isEmpty());
    // Clearing the text is not enough while the undo history could bring the secret back.
    EXPECT_FALSE(edit()->isUndoAvailable());
  }
  // Checked after both rounds: the edit may be emptied only once Apply has read it, or the record
  // would hold an empty secret.
  EXPECT_EQ(record.Totp.Password, "TYPEDSECRET");
}

// The working copy of the record goes on living with the dialog; its secret must not.
TEST_F(SettingsDialog, WorkingCopyOfTheSecretIsWipedWhenHidden) {
  record.Totp.Password = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";  // long enough to live on the heap
  struct Row {
    const char* button;
    bool keepsTheBuffer;  // Cancel leaves the copy's buffer in place, so its bytes can be seen
  };
  for (const Row& row : {Row{"btnApply", false}, Row{"btnCancel", true}}) {
    SCOPED_TRACE(row.button);
    const char* bytes = nullptr;
    size_t size = 0;
    RunDialog([&] {
      EXPECT_EQ(dialog.tmpSettings.Totp.Password, record.Totp.Password);
      // Address and size are taken while the dialog is up, because afterwards the string is empty
      // and no longer tells how many bytes held the secret.
      bytes = dialog.tmpSettings.Totp.Password.data();
      size = dialog.tmpSettings.Totp.Password.size();
      QTest::mouseClick(Control<QPushButton>(row.button), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.tmpSettings.Totp.Password, "");
    if (row.keepsTheBuffer) {
      // Must stop the script when the buffer has moved: the old address would then point to freed
      // memory, and the next line reads from it. Where the address is unchanged, the old bytes
      // have to be zeros, since an empty string alone could still have the secret behind it.
      ASSERT_EQ(dialog.tmpSettings.Totp.Password.data(), bytes);
      EXPECT_EQ(std::string(bytes, size), std::string(size, '\0'));
    }
  }
  // The record has its own copy, and wiping the dialog's must not reach it, nor may it come before
  // Apply has handed the secret over.
  EXPECT_EQ(record.Totp.Password, "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
}

// The tray option is a setting like the others: shown from the record, taken on Apply only.
TEST_F(SettingsDialog, TrayIconBoxTakenOnApplyOnly) {
  // Both starting values are needed, since Tick flips: one round switches the option on, the other
  // off. Cancel comes first, so the Apply round still starts from the stored value.
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored on" : "stored off");
    record.frmMain.TrayIcon = stored;
    RunDialog([&] {
      GoToPage("tsGeneral");
      EXPECT_EQ(trayBox()->isChecked(), stored);
      Tick(trayBox());
      QTest::mouseClick(cancel(), Qt::LeftButton);
    });
    EXPECT_EQ(record.frmMain.TrayIcon, stored) << "Cancel";
    RunDialog([&] {
      GoToPage("tsGeneral");
      EXPECT_EQ(trayBox()->isChecked(), stored);
      Tick(trayBox());
      QTest::mouseClick(apply(), Qt::LeftButton);
    });
    EXPECT_EQ(record.frmMain.TrayIcon, !stored) << "Apply";
  }
}

// The clearing of the clipboard: the box says whether, the number after how long (0 in the
// record is the box unticked); taken on Apply only.
TEST_F(SettingsDialog, ClearClipboardAfterTakenOnApplyOnly) {
  struct Row {
    const char* name;
    int32_t stored;
    bool ticked;    // as shown
    int shown;      // the number shown
    bool untick;    // the user unticks the box (or ticks it, when unticked)
    int typed;      // the number the user enters; 0: none
    int32_t taken;  // the record after Apply
  } rows[] = {
      {"the default, applied as it is", 30, true, 30, false, 0, 30},
      {"a number of the user's", 600, true, 600, false, 5, 5},
      {"unticked: never", 30, true, 30, true, 0, 0},
      {"never, ticked again", 0, false, 30, true, 0, 30},
      {"the highest", 3600, true, 3600, false, 0, 3600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const bool applied : {false, true}) {
      record.Totp.ClearClipboardAfter = row.stored;
      RunDialog([&] {
        GoToPage("tsGeneral");
        auto* box = Control<QCheckBox>("chbClearClipboard");
        auto* seconds = Control<QSpinBox>("spnClearClipboardAfter");
        EXPECT_EQ(box->isChecked(), row.ticked);
        EXPECT_EQ(seconds->isEnabled(), row.ticked) << "no number to set for never";
        EXPECT_EQ(seconds->value(), row.shown);
        if (row.untick) Tick(box);
        if (row.typed != 0) {
          seconds->setFocus();
          seconds->selectAll();
          QTest::keyClicks(seconds, QString::number(row.typed));
        }
        QTest::mouseClick(applied ? apply() : cancel(), Qt::LeftButton);
      });
      EXPECT_EQ(record.Totp.ClearClipboardAfter, applied ? row.taken : row.stored)
          << (applied ? "Apply" : "Cancel");
    }
  }
}

// Apply hands back the options, never what the record remembers about its file: a write while
// the dialog is open (the session's log-off saves the settings) stays the program's own, and the
// close that replaces it keeps no copy of it.
TEST_F(SettingsDialog, ApplyKeepsWhatTheRecordKnowsOfItsFile) {
  TempFolder folder;
  const std::string path = folder / "ventrask.json";
  WriteFile(path, R"({"frmMain": {"AppWidth": 400}})");
  ASSERT_EQ(record.Read(path, ScreenSize{1280, 1024}), 0);
  RunDialog([&] {
    EXPECT_EQ(record.Write(path), 0);
    GoToPage("tsGeneral");
    Tick(onTopBox());
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_FALSE(Exists(path + ".bak")) << "the write while the dialog was open";
  EXPECT_TRUE(record.frmMain.AlwaysOnTop);
  EXPECT_EQ(record.Write(path), 0);
  EXPECT_FALSE(Exists(path + ".bak")) << "the close after Apply";
}

// The secret field shows the record's secret as it was when the dialog opened. Left as it was, it
// stands for the secret the record holds at Apply, which may have changed meanwhile (a keyring
// unlocked opens the stored secret); changed by the user, it is the user's.
TEST_F(SettingsDialog, ASecretLeftAsShownKeepsTheRecordsSecret) {
  struct Row {
    const char* name;
    const char* shown;  // the record's secret when the dialog opens
    const char* typed;  // nullptr: the field is left alone
    const char* kept;
  } rows[] = {
      {"field left empty", "", nullptr, "GEZDGNBVGY3TQOJQ"},
      {"field left with the old secret", "JBSWY3DPEHPK3PXP", nullptr, "GEZDGNBVGY3TQOJQ"},
      {"field typed", "", "NEWSECRETNEWSECR", "NEWSECRETNEWSECR"},
      {"field cleared", "JBSWY3DPEHPK3PXP", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    record = SampleRecord();
    record.Totp.Password = row.shown;
    RunDialog([&] {
      record.Totp.Password = "GEZDGNBVGY3TQOJQ";
      if (row.typed != nullptr) {
        TypeSecret(row.typed);
        if (*row.typed == '\0') QTest::keyClick(edit(), Qt::Key_Delete);
      }
      QTest::mouseClick(apply(), Qt::LeftButton);
    });
    EXPECT_EQ(record.Totp.Password, row.kept);
  }
}

// The start with the session is the autostart entry itself: Apply writes or removes it, Cancel
// leaves it, and a file of that name that is not ours is never touched.
class StartWithSession : public SettingsDialog {
 protected:
  // Members are built in this order and depend on it: the folder first, then the variable that
  // points to it, then the entry's name, which must lie in that folder. Moved up, entry could name
  // a file in the real configuration of whoever runs the test.
  TempFolder config;
  const ScopedEnv configHome_{"XDG_CONFIG_HOME", config.path()};
  const std::string entry = AutostartFileName(VENTRASK_APP_ID);

  enum Close { kCancel, kApply };
  void SetBox(bool on, Close how) {
    RunDialog([&] {
      GoToPage("tsGeneral");
      // Clicks only when the box differs from what is wanted, because a click on a box already
      // right would turn it round.
      if (sessionBox()->isChecked() != on) Tick(sessionBox());
      QTest::mouseClick(how == kApply ? apply() : cancel(), Qt::LeftButton);
    });
  }
  // Opens the dialog just to read the box and leaves by Cancel, so asking does not change the
  // entry.
  bool Shown() {
    bool ticked = false;
    RunDialog([&] {
      ticked = sessionBox()->isChecked();
      QTest::mouseClick(cancel(), Qt::LeftButton);
    });
    return ticked;
  }
};

// Each direction is tried with Cancel before Apply: the entry must not appear after the first
// Cancel nor vanish after the second.
TEST_F(StartWithSession, ApplyWritesAndRemovesTheEntryCancelLeavesIt) {
  EXPECT_FALSE(Shown());
  SetBox(true, kCancel);
  EXPECT_FALSE(Exists(entry));
  SetBox(true, kApply);
  ASSERT_TRUE(Exists(entry));
  EXPECT_EQ(AutostartStateOf(entry), AutostartState::Ours);
  // The line break in the pattern demands that the option ends its line. An unreadable file counts
  // as "" and fails the check instead of stopping the test.
  EXPECT_NE(ReadFile(entry).value_or("").find(" --minimized\n"), std::string::npos);
  EXPECT_EQ(ModeOf(config / "autostart"), 0700u);
  EXPECT_TRUE(Shown());
  SetBox(false, kCancel);
  EXPECT_TRUE(Exists(entry));
  SetBox(false, kApply);
  EXPECT_FALSE(Exists(entry));
  EXPECT_FALSE(Shown());
}

TEST_F(StartWithSession, AFileThatIsNotOursIsLeftAlone) {
  const std::string foreign = "[Desktop Entry]\nType=Application\nExec=ventrask --mine\n";
  // Made by hand, as no Apply has created the folder here and WriteFile needs it for the entry.
  ASSERT_EQ(mkdir((config / "autostart").c_str(), 0700), 0);
  WriteFile(entry, foreign);
  EXPECT_FALSE(Shown());
  SetBox(true, kApply);
  EXPECT_EQ(ReadFile(entry), foreign);
  // The box opens unticked for a foreign file, so this round is an Apply without a click; it must
  // not take "off" as an order to remove the file.
  SetBox(false, kApply);
  EXPECT_EQ(ReadFile(entry), foreign);
}

// Switched off by the desktop's own autostart manager, our entry shows unticked and an Apply
// leaves it as the desktop left it; ticking the box turns it on again.
TEST_F(StartWithSession, TheDesktopsSwitchIsKept) {
  SetBox(true, kApply);
  const std::string off = ReadFile(entry).value_or("") + "Hidden=true\n";
  WriteFile(entry, off);
  EXPECT_FALSE(Shown());
  SetBox(false, kApply);
  EXPECT_EQ(ReadFile(entry), off) << "an Apply with the box unchanged";
  SetBox(true, kApply);
  EXPECT_EQ(AutostartStateOf(entry), AutostartState::Ours);
  EXPECT_EQ(ReadFile(entry).value_or("").find("Hidden"), std::string::npos);
  EXPECT_TRUE(Shown());
}

// An autostart folder others can write is not used: the box shows unticked, and ticking it says
// why nothing was done.
TEST_F(StartWithSession, AFolderOthersCanWriteIsNotUsed) {
  ASSERT_EQ(mkdir((config / "autostart").c_str(), 0700), 0);
  ASSERT_EQ(chmod((config / "autostart").c_str(), 0777), 0);
  std::vector<QString> boxes;
  ScopedMessageBoxForTesting hook(
      [&](QWidget*, const QString&, const QString& text, MessageIcon) { boxes.push_back(text); });
  EXPECT_FALSE(Shown());
  RunDialog([&] {
    GoToPage("tsGeneral");
    Tick(sessionBox());
    QTest::mouseClick(apply(), Qt::LeftButton);
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  EXPECT_FALSE(Exists(entry));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].toStdString().find(config / "autostart"), std::string::npos)
      << boxes[0].toStdString();
}

TEST_F(StartWithSession, AnEntryThatCannotBeWrittenKeepsTheDialogOpen) {
  // A folder in which nobody, root included, can make the autostart folder.
  const ScopedEnv unwritable("XDG_CONFIG_HOME", "/proc/self");
  std::vector<QString> boxes;
  ScopedMessageBoxForTesting hook(
      [&](QWidget*, const QString&, const QString& text, MessageIcon) { boxes.push_back(text); });
  const Settings before = record;
  RunDialog([&] {
    GoToPage("tsGeneral");
    Tick(sessionBox());
    // A second, harmless change beside the failing one: the record must not take it either, so a
    // failed Apply is all or nothing.
    Tick(trayBox());
    QTest::mouseClick(apply(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ExpectSameRecord(record, before);
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  ASSERT_EQ(boxes.size(), 1u);
  // Just the beginning is compared; what follows the colon is left open.
  EXPECT_TRUE(boxes[0].startsWith("The start with the desktop session could not be set up: "))
      << boxes[0].toStdString();
}

TEST_F(SettingsDialog, TabOrder) {
  const std::vector<std::string> expected = {"pages",
                                             "edTotpPassword",
                                             "chbTotpStorePasswordInFile",
                                             "btnScanQr",
                                             "chbAlwaysOnTop",
                                             "chbTrayIcon",
                                             "chbStartWithSession",
                                             "chbClearClipboard",
                                             "spnClearClipboardAfter",
                                             "cmbMaxUiLogLines",
                                             "chbLogToFile",
                                             "btnApply",
                                             "btnCancel"};
  std::vector<std::string> chain;
  QWidget* start = pages();
  QWidget* w = start;
  do {
    const std::string name = w->objectName().toStdString();
    if (std::find(expected.begin(), expected.end(), name) != expected.end()) chain.push_back(name);
    w = w->nextInFocusChain();
  } while (w != start);
  EXPECT_EQ(chain, expected);
}

}  // namespace
