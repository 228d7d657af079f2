// The hold that keeps the lines written while the program starts: every line reaches the log file
// chosen later and the receiver bound later, once each and in order, also with another thread
// writing all the while (this program is built with ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log/Log.h"
#include "log/StartupLog.h"
#include "tests/support/TestFiles.h"

namespace {

// Stands in for the log window: keeps what it is handed.
struct Window {
  std::string text;
  void OnLog(const char* line) { text += line; }
};

class StartupLogTest : public testing::Test {
 protected:
  void SetUp() override {
    CSingleton<CLog>::Destroy();
    log = CSingleton<CLog>::Instance();
  }
  void TearDown() override {
    log->callbackLog = {};
    log->SetFile("");
    CSingleton<CLog>::Destroy();
  }
  // The program's start: lines before the file is chosen, between, and after the hand-over.
  void Start(const std::string& fileName) {
    CStartupLog hold(log);
    log->Write("read 1\n");
    log->Write("read 2\n");
    log->SetFile(fileName);
    hold.FileChosen();
    log->Write("after the file\n");
    hold.HandOver(LogClosure::Bind<&Window::OnLog>(&window));
    log->Write("handed over\n");
    log->callbackLog.Bind<&Window::OnLog>(&window);
    log->Write("bound\n");
  }

  CLog* log = nullptr;
  Window window;
  TempFolder folder;
};

TEST_F(StartupLogTest, EveryLineReachesTheFileAndTheWindowOnceInOrder) {
  const std::string path = folder / "ventrask.log";
  Start(path);
  log->SetFile("");
  const std::string all = "read 1\nread 2\nafter the file\nhanded over\nbound\n";
  EXPECT_EQ(ReadFile(path).value_or(""), all);
  EXPECT_EQ(window.text, all);
}

TEST_F(StartupLogTest, WithoutALogFileTheWindowStillGetsEveryLine) {
  Start("");
  EXPECT_EQ(window.text, "read 1\nread 2\nafter the file\nhanded over\nbound\n");
}

TEST_F(StartupLogTest, HoldGoneBeforeTheHandOverLeavesNoReceiver) {
  {
    CStartupLog hold(log);
    log->Write("kept\n");
  }
  EXPECT_FALSE(log->callbackLog);
  log->Write("nobody listens\n");  // must not reach the destroyed hold
}

// Lines "<n>\n" from one writer thread while the start-up goes through its steps: the file holds
// each once (those written before it was chosen come late), the window gets each once in order.
TEST_F(StartupLogTest, AnotherThreadWritingAllTheWhile) {
  constexpr int kLines = 20000;
  const std::string path = folder / "ventrask.log";
  auto hold = std::make_unique<CStartupLog>(log);
  std::atomic<int> written{0};
  std::thread writer([&] {
    for (int n = 0; n < kLines; ++n) {
      log->Write("%d\n", n);
      written.store(n + 1);
    }
  });
  auto waitFor = [&](int lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (written.load() < lines && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
  };
  waitFor(kLines / 4);
  log->SetFile(path);
  hold->FileChosen();
  waitFor(kLines / 2);
  hold->HandOver(LogClosure::Bind<&Window::OnLog>(&window));
  log->callbackLog.Bind<&Window::OnLog>(&window);
  hold.reset();
  writer.join();
  log->SetFile("");

  std::vector<int> inFile(kLines, 0);
  std::istringstream file(ReadFile(path).value_or(""));
  for (int n; file >> n;) {
    ASSERT_GE(n, 0);
    ASSERT_LT(n, kLines);
    ++inFile[n];
  }
  for (int n = 0; n < kLines; ++n) ASSERT_EQ(inFile[n], 1) << "line " << n << " in the file";
  std::istringstream shown(window.text);
  int expected = 0;
  for (int n; shown >> n; ++expected) ASSERT_EQ(n, expected);
  EXPECT_EQ(expected, kLines);
}

}  // namespace
