// The log core under several writing threads (also built with ThreadSanitizer): whole lines, each
// thread's lines in its own order, one receiver call at a time, the file switched under the
// writers, and a receiver that unbinds itself and is destroyed while others write.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log/Log.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kThreads = 8;
constexpr int kLines = 20000;

// Keeps every line it gets and notices when two calls overlap.
struct CountingReceiver {
  std::atomic<bool> inside{false};
  std::atomic<int> overlaps{0};
  long calls = 0;  // touched only inside the receiver, i.e. under the log lock
  std::string text;

  void OnLog(const char* line) {
    if (inside.exchange(true)) overlaps.fetch_add(1);
    ++calls;
    text += line;
    inside.store(false);
  }
};

class LogConcurrencyTest : public testing::Test {
 protected:
  void SetUp() override {
    CSingleton<CLog>::Destroy();
    log = CSingleton<CLog>::Instance();  // created before any writer starts
    receiver.text.reserve(std::size_t{kThreads} * kLines * 8);
    log->callbackLog.Bind<&CountingReceiver::OnLog>(&receiver);
  }
  void TearDown() override {
    log->callbackLog = {};
    log->SetFile("");
    CSingleton<CLog>::Destroy();
  }

  // Starts kThreads writers of kLines lines "<thread>:<n>\n" each and waits for them, while
  // `meanwhile` runs on this thread.
  template <class F>
  void WriteFromAllThreads(F meanwhile) {
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([t] {
        for (int n = 0; n < kLines; ++n) CSingleton<CLog>::Instance()->Write("%d:%d\n", t, n);
      });
    }
    meanwhile();
    for (std::thread& writer : writers) writer.join();
  }

  // Checks that `text` holds exactly the lines of all writers, whole, each writer's in order.
  static void ExpectEveryLineWholeAndInOrder(const std::string& text) {
    std::vector<int> next(kThreads, 0);
    std::istringstream lines(text);
    std::string line;
    long count = 0;
    while (std::getline(lines, line)) {
      ++count;
      int t = -1;
      int n = -1;
      char end = 0;
      if (std::sscanf(line.c_str(), "%d:%d%c", &t, &n, &end) != 2 || t < 0 || t >= kThreads) {
        ADD_FAILURE() << "broken line " << count << ": \"" << line << "\"";
        return;
      }
      if (n != next[t]) {
        ADD_FAILURE() << "thread " << t << " wrote " << n << " where " << next[t] << " was due";
        return;
      }
      ++next[t];
    }
    EXPECT_EQ(count, long{kThreads} * kLines);
    EXPECT_TRUE(text.empty() || text.back() == '\n');
  }

  TempFolder folder;
  CountingReceiver receiver;
  CLog* log = nullptr;
};

TEST_F(LogConcurrencyTest, EightWritersGiveWholeLinesInEachWritersOrder) {
  const std::string path = folder / "threads.log";
  ASSERT_EQ(log->SetFile(path), 0);
  WriteFromAllThreads([] {});
  ASSERT_EQ(log->SetFile(""), -1);

  const std::string file = ReadFile(path).value_or("");
  ExpectEveryLineWholeAndInOrder(file);
  EXPECT_EQ(receiver.calls, long{kThreads} * kLines);
  EXPECT_EQ(receiver.overlaps.load(), 0);
  // The receiver got the lines one at a time in the order they reached the file.
  EXPECT_TRUE(receiver.text == file) << "receiver and file disagree";
}

TEST_F(LogConcurrencyTest, SwitchingTheFileUnderTheWritersLosesNoLine) {
  const std::string path = folder / "reopened.log";
  ASSERT_EQ(log->SetFile(path), 0);
  WriteFromAllThreads([this, &path] {
    // Reopening the same file appends, so the file must end up with every line all the same.
    for (int i = 0; i < 200; ++i) {
      EXPECT_EQ(log->SetFile(path), 0);
      std::this_thread::yield();
    }
  });
  ASSERT_EQ(log->SetFile(""), -1);

  ExpectEveryLineWholeAndInOrder(ReadFile(path).value_or(""));
  EXPECT_EQ(receiver.calls, long{kThreads} * kLines);
  EXPECT_EQ(receiver.overlaps.load(), 0);
}

// A window that unbinds itself in its destructor: once unbinding returns, no writer may still be
// inside it or reach it later, so destroying it right away is safe.
TEST_F(LogConcurrencyTest, AReceiverUnbindsAndIsDestroyedWhileOthersWrite) {
  struct Calls {
    std::atomic<int> inside{0};
    std::atomic<long> count{0};
  };
  struct Window {
    explicit Window(Calls& c) : calls(&c) {}
    ~Window() { CSingleton<CLog>::Instance()->callbackLog.Unbind(this); }
    void OnLog(const char*) {
      calls->inside.fetch_add(1);
      calls->count.fetch_add(1);
      std::this_thread::yield();  // widen the window in which a late unbind would bite
      calls->inside.fetch_sub(1);
    }
    Calls* calls;
  };
  std::atomic<bool> stop{false};
  // Writers that never pause would keep the log lock from this thread for minutes on two busy
  // cores (a lock hands itself to whoever asks first, and a writer always asks again at once), so
  // they start no new line while this thread waits to bind or unbind; the lines already under way
  // still run into the unbinding, which is the race this test is about.
  std::atomic<bool> giveWay{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&stop, &giveWay] {
      while (!stop.load()) {
        while (giveWay.load() && !stop.load()) std::this_thread::yield();
        CSingleton<CLog>::Instance()->Write("busy\n");
      }
    });
  }
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Calls calls;
    {
      auto window = std::make_unique<Window>(calls);
      giveWay.store(true);
      log->callbackLog.Bind<&Window::OnLog>(window.get());
      giveWay.store(false);
      while (calls.count.load() < 20) std::this_thread::yield();
      giveWay.store(true);
    }
    giveWay.store(false);
    const long atDestruction = calls.count.load();
    EXPECT_EQ(calls.inside.load(), 0);
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    EXPECT_EQ(calls.count.load(), atDestruction);
  }
  stop.store(true);
  for (std::thread& writer : writers) writer.join();
}

}  // namespace
