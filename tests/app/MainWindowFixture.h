// A main window created the way the program creates it, over a scratch folder that stands in for
// the executable's, with the clock, the message boxes and the screen under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "app/Forms.h"
#include "log/Log.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/base/Screen.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/MessageBox.h"
#include "settings/Settings.h"
#include "tests/support/TestFiles.h"

struct ShownBox {
  QString title, text;
  MessageIcon icon;
};

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = folder / "ventrask";
    exeName_.emplace(exe);
    appSettings = Settings();
  }

  void TearDown() override { Application->DestroyForms(); }

  void WriteSettingsFile(const std::string& json) { WriteFile(exe + ".json", json); }

  /// `log` without the lines of the system clock, which follow the machine running the test
  /// (the clock warning's own tests drive them).
  static std::string WithoutClockLines(const std::optional<std::string>& log) {
    std::istringstream text(log.value_or(""));
    std::string kept;
    for (std::string line; std::getline(text, line);) {
      if (line.rfind("System clock", 0) != 0) kept += line + "\n";
    }
    return kept;
  }

  /// Creates the forms as the program does and shows the main window; its timer is stopped so
  /// that the test drives every tick.
  void Start() {
    CreateForms(*Application);
    ASSERT_NE(frmMain, nullptr);
    Timer()->stop();
    frmMain->show();
  }

  template <class T>
  T* Child(const char* name) {
    T* child = frmMain->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QTimer* Timer() { return frmMain->findChild<QTimer*>("tmrRefreshOtp"); }
  QString Code() { return Child<QLineEdit>("edOtp")->text(); }
  void Tick() { frmMain->tmrRefreshOtpTimer(nullptr); }
  void Press(const char* button) { Child<QPushButton>(button)->click(); }

  TempFolder folder;  // stands in for the executable's folder
  std::string exe;
  int64_t now = 0;
  std::vector<ShownBox> boxes;
  std::function<void()> whileBoxOpen;

 private:
  std::optional<ScopedExeNameForTesting> exeName_;
  const ScopedClockForTesting clock_{[this] { return now; }};
  const ScopedMessageBoxForTesting boxes_{
      [this](QWidget*, const QString& title, const QString& text, MessageIcon icon) {
        boxes.push_back({title, text, icon});
        if (whileBoxOpen) whileBoxOpen();
      }};
};
