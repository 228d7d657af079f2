// The log core on one thread: where lines go, how long lines are cut, the file's life across
// SetFile calls and objects, and the receiver slot. That writing allocates nothing is
// log_alloc_test's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "log/Log.h"
#include "tests/support/TestFiles.h"

namespace {

struct Recorder {
  std::vector<std::string> lines;
  void OnLog(const char* text) { lines.emplace_back(text); }
};

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    CSingleton<CLog>::Destroy();
    log = CSingleton<CLog>::Instance();
    log->SetFile("");  // the file belongs to the class: close whatever an earlier test left open
    log->callbackLog.Bind<&Recorder::OnLog>(&recorder);
  }
  void TearDown() override {
    log->callbackLog = {};
    log->SetFile("");
    CSingleton<CLog>::Destroy();
  }
  // Closing the file is what writes out the buffered lines.
  std::string CloseAndRead(const std::string& path) {
    log->SetFile("");
    return ReadFile(path).value_or("<missing>");
  }

  TempFolder folder;
  Recorder recorder;
  CLog* log = nullptr;
};

// Exits with 0 when a line written by a program that never called SetFile reaches the receiver.
[[noreturn]] void WriteBeforeAnySetFileAndExit() {
  Recorder fresh;
  CSingleton<CLog>::Instance()->callbackLog.Bind<&Recorder::OnLog>(&fresh);
  CSingleton<CLog>::Instance()->Write("first %d\n", 1);
  std::_Exit(fresh.lines == std::vector<std::string>{"first 1\n"} ? 0 : 1);
}

// "threadsafe" runs the check in a freshly started copy of this program, where no SetFile has
// happened yet (a forked child would inherit this process's log file).
TEST(LogFirstUse, LineBeforeAnySetFileReachesTheReceiverOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WriteBeforeAnySetFileAndExit(), testing::ExitedWithCode(0), "");
}

TEST_F(LogTest, WithoutAFileLinesReachTheReceiverOnly) {
  struct Row {
    const char* name;
    std::string newName;  // given to SetFile after a file was open
    int result;
  };
  const Row rows[] = {
      {"empty name", "", -1},
      {"folder missing", folder / "missing/sub/x.log", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = folder / std::string(row.name) + ".log";
    recorder.lines.clear();
    ASSERT_EQ(log->SetFile(before), 0);
    EXPECT_EQ(log->fileName, before);
    log->Write("kept\n");

    EXPECT_EQ(log->SetFile(row.newName), row.result);
    EXPECT_EQ(log->fileName, "");
    log->Write("receiver only\n");

    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"kept\n", "receiver only\n"}));
    EXPECT_EQ(ReadFile(before), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  }
}

TEST_F(LogTest, LinesAreWrittenAsTheyStandAndOneAfterTheOther) {
  const std::string path = folder / "ab.log";
  ASSERT_EQ(log->SetFile(path), 0);
  log->Write("a");
  log->Write("%s", "b");
  log->Write("%d:%s\n", 7, "x");
  EXPECT_EQ(CloseAndRead(path), "ab7:x\n");
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"a", "b", "7:x\n"}));
}

TEST_F(LogTest, EmptyTextCallsTheReceiverAndWritesNothing) {
  const std::string path = folder / "empty.log";
  ASSERT_EQ(log->SetFile(path), 0);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
  log->Write("");
#pragma GCC diagnostic pop
  log->Write("%s", "");
  // A wide character the "C" locale cannot convert makes the formatter fail: the line is empty.
  log->Write("%ls", L"\u00e9");
  EXPECT_EQ(CloseAndRead(path), "");
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"", "", ""}));
}

TEST_F(LogTest, LongLinesAreCutAt2046BytesOnACharacterBoundary) {
  const std::string a(3000, 'a');
  auto pad = [&a](std::size_t n) { return a.substr(0, n); };
  struct Row {
    const char* name;
    std::string text;
    std::size_t kept;  // leading bytes of text that make the line
  };
  const Row rows[] = {
      {"3000 ASCII characters", a, 2046},
      {"exactly 2046 bytes", pad(2046), 2046},
      {"2047 bytes", pad(2047), 2046},
      {"2-byte character on bytes 2045-2046", pad(2045) + "\xC3\xA9" + "tail", 2045},
      {"3-byte character on bytes 2044-2046", pad(2044) + "\xE2\x82\xAC" + "tail", 2044},
      {"3-byte character on bytes 2045-2047", pad(2045) + "\xE2\x82\xAC" + "tail", 2045},
      {"4-byte character on bytes 2043-2046", pad(2043) + "\xF0\x9F\x98\x80" + "tail", 2043},
      {"U+10FFFF on bytes 2044-2047", pad(2044) + "\xF4\x8F\xBF\xBF", 2044},
      {"4-byte character ending on byte 2045", pad(2042) + "\xF0\x9F\x98\x80" + "tail", 2046},
      {"character starting on byte 2046", pad(2046) + "\xC3\xA9", 2046},
      {"stray continuation bytes", pad(2040) + std::string(10, '\x80'), 2046},
      {"continuation bytes after ASCII", pad(2044) + std::string(5, '\xA9'), 2046},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = folder / "long.log";
    std::filesystem::remove(path);
    recorder.lines.clear();
    ASSERT_EQ(log->SetFile(path), 0);
    log->Write("%s", row.text.c_str());
    const std::string expected = row.text.substr(0, row.kept);
    EXPECT_EQ(CloseAndRead(path), expected);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], expected);
  }
}

TEST_F(LogTest, SetFileAppendsAndReopeningTheSameFileKeepsItsLines) {
  const std::string path = folder / "same.log";
  {
    std::FILE* earlier = std::fopen(path.c_str(), "w");
    ASSERT_NE(earlier, nullptr);
    std::fputs("earlier run\n", earlier);
    std::fclose(earlier);
  }
  ASSERT_EQ(log->SetFile(path), 0);
  log->Write("one\n");
  ASSERT_EQ(log->SetFile(path), 0);
  log->Write("two\n");
  EXPECT_EQ(CloseAndRead(path), "earlier run\none\ntwo\n");
}

TEST_F(LogTest, SetFileMovesFromOneFileToTheNext) {
  const std::string first = folder / "first.log";
  const std::string second = folder / "second.log";
  ASSERT_EQ(log->SetFile(first), 0);
  log->Write("to first\n");
  ASSERT_EQ(log->SetFile(second), 0);
  EXPECT_EQ(log->fileName, second);
  log->Write("to second\n");
  EXPECT_EQ(CloseAndRead(second), "to second\n");
  EXPECT_EQ(ReadFile(first), "to first\n");
}

TEST_F(LogTest, DestroyGivesAFreshObjectButKeepsTheClassWideFile) {
  const std::string path = folder / "kept-open.log";
  ASSERT_EQ(log->SetFile(path), 0);
  log->Write("before\n");

  CSingleton<CLog>::Destroy();
  log = CSingleton<CLog>::Instance();
  EXPECT_FALSE(log->callbackLog);
  EXPECT_EQ(log->fileName, "");
  log->Write("after\n");  // reaches the file still open, and no receiver

  EXPECT_EQ(CloseAndRead(path), "before\nafter\n");
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"before\n"});
}

TEST_F(LogTest, TheReceiverSlotBindsAndUnbindsItsOwnerOnly) {
  Recorder other;
  EXPECT_TRUE(log->callbackLog);
  EXPECT_TRUE(log->callbackLog.BoundTo(&recorder));

  log->callbackLog.Unbind(&other);  // not bound to it: nothing changes
  log->Write("1");
  log->callbackLog.Unbind(&recorder);
  EXPECT_FALSE(log->callbackLog);
  log->Write("2");

  log->callbackLog.Bind<&Recorder::OnLog>(&other);
  log->Write("3");
  log->callbackLog = {};
  log->Write("4");
  Recorder* none = nullptr;
  log->callbackLog.Bind<&Recorder::OnLog>(none);  // a null object makes an empty receiver
  EXPECT_FALSE(log->callbackLog);
  log->Write("5");

  EXPECT_EQ(recorder.lines, std::vector<std::string>{"1"});
  EXPECT_EQ(other.lines, std::vector<std::string>{"3"});
}

// The receiver may be reached through a base class, a virtual override or virtual inheritance:
// the thunk must adjust the object pointer as the member call would.
TEST_F(LogTest, ClosureCallsTheBoundMemberFunctionOfAnyClass) {
  struct Base {
    virtual ~Base() = default;
    virtual void OnLog(const char* text) { seen = std::string("base ") + text; }
    std::string seen;
  };
  struct Derived : Base {
    void OnLog(const char* text) override { seen = std::string("derived ") + text; }
  };
  struct Padding {
    virtual ~Padding() = default;
    int padding = 0;
  };
  struct Diamond : Padding, virtual Base {
    void OnLog(const char* text) override { seen = std::string("diamond ") + text; }
  };
  Derived derived;
  Diamond diamond;
  struct Row {
    const char* name;
    LogClosure closure;
    Base* object;
    const char* expected;
  };
  const Row rows[] = {
      {"virtual through base", LogClosure::Bind<&Base::OnLog>(static_cast<Base*>(&derived)),
       &derived, "derived x"},
      {"base member on derived object", LogClosure::Bind<&Base::OnLog>(&derived), &derived,
       "derived x"},
      {"derived class", LogClosure::Bind<&Derived::OnLog>(&derived), &derived, "derived x"},
      {"virtual base", LogClosure::Bind<&Diamond::OnLog>(&diamond), &diamond, "diamond x"},
      {"base member through virtual base", LogClosure::Bind<&Base::OnLog>(&diamond), &diamond,
       "diamond x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.object->seen.clear();
    log->callbackLog = row.closure;
    log->Write("x");
    EXPECT_EQ(row.object->seen, row.expected);
  }
}

TEST_F(LogTest, AReceiverThatThrowsLeavesTheLogUsable) {
  struct Thrower {
    void OnLog(const char*) { throw std::runtime_error("receiver failed"); }
  } thrower;
  log->callbackLog.Bind<&Thrower::OnLog>(&thrower);
  EXPECT_THROW(log->Write("x"), std::runtime_error);
  log->callbackLog.Bind<&Recorder::OnLog>(&recorder);  // would wait forever on a lock left held
  log->Write("y");
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"y"});
}

}  // namespace
