// A main window created the way the program creates it, over a scratch folder that stands in for
// the executable's, with the clock, the message boxes and the screen under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Clock.h"
#include "FormMain.h"
#include "Forms.h"
#include "Log.h"
#include "MessageBox.h"
#include "Paths.h"
#include "Screen.h"
#include "Settings.h"

struct ShownBox {
  QString title, text;
  MessageIcon icon;
};

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ventrask-main-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    exe = dir + "/ventrask";
    exeName_.emplace(exe);
    appSettings = Settings();
  }

  void TearDown() override {
    Application->DestroyForms();
    std::filesystem::remove_all(dir);
  }

  void WriteSettingsFile(const std::string& json) { std::ofstream(exe + ".json") << json; }

  std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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

  std::string dir, exe;
  int64_t now = 0;
  std::vector<ShownBox> boxes;
  std::function<void()> whileBoxOpen;

 private:
  std::optional<ScopedExeNameForTesting> exeName_;
  const ScopedPrimaryScreenSizeForTesting screen_{ScreenSize{1280, 1024}};
  const ScopedClockForTesting clock_{[this] { return now; }};
  const ScopedMessageBoxForTesting boxes_{
      [this](QWidget*, const QString& title, const QString& text, MessageIcon icon) {
        boxes.push_back({title, text, icon});
        if (whileBoxOpen) whileBoxOpen();
      }};
};
