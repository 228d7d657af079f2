// Shared by the dialog's tests: a record with a value in every field, and the dialog shown
// modally on it the way the main window shows it.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <ostream>

#include "settingsdialog/FormSettings.h"
#include "tests/support/DesktopChecks.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/SettingsChecks.h"

// Readable failure messages for texts of controls.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Every field differs from its default and from the zero of a fresh record, so a field that is
// lost or swapped on the way shows.
inline Settings SampleRecord() {
  Settings s;
  s.frmMain = {41, 52, 333, 444, true, false, false};
  s.Logging = {false, true, 123456, 5000};
  s.Totp.Password = "JBSWY3DPEHPK3PXP";
  s.Totp.StorePasswordInFile = false;
  s.Totp.RefreshAutomatically = true;
  return s;
}

class DialogTest : public testing::Test {
 protected:
  template <class T>
  T* Control(const char* name) {
    T* control = dialog.findChild<T*>(name);
    if (!control) ADD_FAILURE() << "no control " << name;
    return control;
  }

  // Shows the dialog modally on `record`, runs `whileOpen` once it is up and has the keyboard,
  // and returns when the dialog has closed. `whileOpen` is expected to close it; if it does not,
  // the dialog is closed after a bound and the test fails rather than hangs.
  void RunDialog(const std::function<void()>& whileOpen) {
    dialog.settings = &record;
    ExecModal(dialog, [&] {
      dialog.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, kWindowManagerBoundMs));
      whileOpen();
    });
  }

  // A key as the keyboard sends it: to whatever has the focus (the open list of a combo box
  // included).
  static void PressKey(Qt::Key key) { QTest::keyClick(static_cast<QWidget*>(nullptr), key); }

  TfrmSettings dialog;
  Settings record = SampleRecord();
};
