#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <regex>

#include "logwindow/LogUnit.h"
#include "platform/desktop/DesktopScreen.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class StartUp : public MainWindowFixture {
 protected:
  Settings ReadBack() {
    Settings s;
    EXPECT_EQ(s.Read(exe + ".json"), 0);
    return s;
  }
  // The number the file holds for `key`, as written (reading it back would apply the limits:
  // the window's real outer height is below the smallest height a read accepts).
  int Written(const char* key) { return Written(key, exe + ".json"); }
  int Written(const char* key, const std::string& file) {
    const std::string text = ReadFile(file).value_or("");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(std::string("\"") + key + "\" : (-?[0-9]+)")))
        << key << " in " << text;
    return m.empty() ? INT32_MIN : std::stoi(m[1]);
  }
  void Exit() {
    QAction* exit = frmMain->findChild<QAction*>("FileExit");
    ASSERT_NE(exit, nullptr);
    exit->trigger();
  }
};

TEST_F(StartUp, WithoutSettingsFileOpensAtTheDefaultPlaceAndWritesTheFileAtClose) {
  Start();
  EXPECT_EQ(frmMain->pos(), QPoint(30, 30));
  EXPECT_FALSE(frmMain->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(frmMain->isMaximized());
  EXPECT_EQ(CSingleton<CLog>::Instance()->fileName, "");
  ASSERT_FALSE(std::filesystem::exists(exe + ".json"));

  Exit();
  EXPECT_FALSE(frmMain->isVisible());
  const QRect frame = frmMain->frameGeometry();
  EXPECT_EQ(Written("AppWidth"), frame.width());
  EXPECT_EQ(Written("AppHeight"), frame.height());
  EXPECT_EQ(Written("AppPositionX"), frame.x());
  EXPECT_EQ(Written("AppPositionY"), frame.y());
  EXPECT_FALSE(ReadBack().frmMain.Maximized);
}

TEST_F(StartUp, StoredSizeIsNotAppliedAndTheActualSizeIsWrittenBack) {
  WriteSettingsFile(R"({"frmMain": {"AppWidth": 700, "AppHeight": 500,
                                    "AppPositionX": 100, "AppPositionY": 120}})");
  Start();
  const QSize designed = frmMain->size();
  EXPECT_NE(designed, QSize(700, 500));
  EXPECT_EQ(frmMain->pos(), QPoint(100, 120));
  frmMain->close();
  EXPECT_EQ(Written("AppWidth"), frmMain->frameGeometry().width());
  EXPECT_EQ(Written("AppHeight"), frmMain->frameGeometry().height());
}

TEST_F(StartUp, MaximizedOpensMaximizedAndKeepsTheStoredGeometry) {
  WriteSettingsFile(R"({"frmMain": {"Maximized": true, "AppWidth": 400, "AppHeight": 300,
                                    "AppPositionX": 100, "AppPositionY": 120}})");
  Start();
  EXPECT_TRUE(frmMain->isMaximized());
  Exit();
  const Settings saved = ReadBack();
  EXPECT_TRUE(saved.frmMain.Maximized);
  EXPECT_EQ(saved.frmMain.AppWidth, 400);
  EXPECT_EQ(saved.frmMain.AppHeight, 300);
  EXPECT_EQ(saved.frmMain.AppPositionX, 100);
  EXPECT_EQ(saved.frmMain.AppPositionY, 120);
}

TEST_F(StartUp, AlwaysOnTopAndLogToFileAreApplied) {
  WriteSettingsFile(R"({"frmMain": {"AlwaysOnTop": true}, "Logging": {"LogToFile": true}})");
  Start();
  EXPECT_TRUE(frmMain->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(CSingleton<CLog>::Instance()->fileName, exe + ".log");
  // Each showing logs its start; the frame stays fixed, so the flag did not cost a showing.
  frmMain->hide();
  frmMain->show();
  Exit();
  CSingleton<CLog>::Instance()->SetFile("");  // closes the file, writing out its buffer
  EXPECT_EQ(WithoutClockLines(ReadFile(exe + ".log")),
            "Application started\nApplication started\n");
}

// What the settings read logs (here: a stored secret that cannot be opened) is written before the
// log file is known and before the log window is bound; it still reaches both, once, in order,
// before the start line.
TEST_F(StartUp, LinesOfTheSettingsReadReachTheLogFileAndTheLogWindow) {
  WriteSettingsFile(R"({"Logging": {"LogToFile": true},
                        "Totp": {"Password": "ventrask-protected:1:kf:AAAAAAAA",
                                 "StorePasswordInFile": true}})");
  const std::string readLine = "the stored secret cannot be turned back now";
  const std::string started = "Application started\n";
  auto expectOnceBeforeStart = [&](const std::string& text) {
    const size_t at = text.find(readLine);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(readLine, at + 1), std::string::npos) << "written twice:\n" << text;
    EXPECT_LT(at, text.find(started)) << text;
  };

  Start();
  std::string queued;
  {
    ScopedLock<Mutex> lock(frmLog->mutex);
    for (const TfrmLog::LogEntry& entry : frmLog->entries) queued += entry.text;
  }
  expectOnceBeforeStart(queued);
  // The window shows them when the user opens it.
  frmMain->findChild<QAction*>("actShowLog")->trigger();
  frmLog->tmrUpdateTimer();
  auto* view = frmLog->findChild<QPlainTextEdit*>("redMain");
  ASSERT_NE(view, nullptr);
  expectOnceBeforeStart(view->toPlainText().toStdString() + "\n");

  Exit();
  CSingleton<CLog>::Instance()->SetFile("");  // closes the file, writing out its buffer
  expectOnceBeforeStart(ReadFile(exe + ".log").value_or(""));
}

TEST_F(StartUp, CloseNeverRefusedEvenWhenTheFileCannotBeWritten) {
  Start();
  std::filesystem::create_directory(exe + ".json");  // a folder where the file should go
  EXPECT_TRUE(frmMain->close());
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_TRUE(boxes.empty()) << "a failed write is not shown to the user";
}

TEST_F(StartUp, LogOffSavesTheSettings) {
  Start();
  frmMain->move(200, 210);
  // What the session manager's commitDataRequest runs.
  bool canClose = false;
  frmMain->FormCloseQuery(nullptr, canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(ReadBack().frmMain.AppPositionX, 200);
}

TEST_F(StartUp, WhereTheWindowCannotLearnItsPlaceTheCloseKeepsThePlaceItRead) {
  WriteSettingsFile(R"({"frmMain": {"AppPositionX": 100, "AppPositionY": 120}})");
  ScopedWindowPlaceKnownForTesting wayland(false);
  Start();
  frmMain->move(0, 0);  // what a Wayland window reports wherever the compositor put it
  Exit();
  EXPECT_EQ(Written("AppPositionX"), 100);
  EXPECT_EQ(Written("AppPositionY"), 120);
  EXPECT_EQ(Written("AppWidth"), frmMain->frameGeometry().width());
}

TEST_F(StartUp, PackagedLayoutKeepsTheFilesInTheUserFoldersAndNothingBesideTheProgram) {
  ScopedFileLayoutForTesting layout(FileLayout::UserFolders);
  const std::string config = folder / "config", state = folder / "state";
  const std::string settings = config + "/ventrask/ventrask.json";
  const std::string log = state + "/ventrask/ventrask.log";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::filesystem::create_directories(config + "/ventrask");
  WriteFile(settings, R"({"frmMain": {"AppPositionX": 100, "AppPositionY": 120},
                         "Logging": {"LogToFile": true}})");
  Start();
  EXPECT_EQ(frmMain->pos(), QPoint(100, 120));
  frmMain->move(200, 210);
  Exit();
  CSingleton<CLog>::Instance()->SetFile("");  // closes the file, writing out its buffer
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_STATE_HOME");

  EXPECT_EQ(Written("AppPositionX", settings), 200);
  EXPECT_EQ(std::filesystem::status(settings).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(WithoutClockLines(ReadFile(log)),
            "Settings file: " + settings + "\nApplication started\n");
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "config" || name == "state") << name << " beside the program";
  }
}

}  // namespace
