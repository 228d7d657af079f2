// That writing a log line allocates nothing. A program of its own: the allocation counter replaces
// malloc, as the sanitizers' runtimes do, so this test stays out of the sanitizer builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "log/Log.h"
#include "tests/log/AllocationCounter.h"
#include "tests/support/TestFiles.h"

namespace {

class LogAllocationTest : public testing::Test {
 protected:
  void SetUp() override {
    log = CSingleton<CLog>::Instance();
    log->SetFile("");
  }
  void TearDown() override {
    log->callbackLog = {};
    log->SetFile("");
    CSingleton<CLog>::Destroy();
  }

  TempFolder folder;
  CLog* log = nullptr;
};

// Copies each line into fixed storage, so that the receiver itself allocates nothing.
struct FixedRecorder {
  char last[2048] = {};
  int calls = 0;
  void OnLog(const char* text) {
    std::strncpy(last, text, sizeof last - 1);
    ++calls;
  }
};

TEST_F(LogAllocationTest, WritingAllocatesNothing) {
  // Proves the counter sees allocations made inside the C library, as vsnprintf's would be.
  allocation_counter::Start();
  std::FILE* probe = std::fopen("/dev/null", "r");
  const std::size_t probeCount = allocation_counter::Stop();
  ASSERT_NE(probe, nullptr);
  std::fclose(probe);
  ASSERT_GT(probeCount, 0u) << "the allocation counter is not in effect";

  FixedRecorder fixed;
  log->callbackLog.Bind<&FixedRecorder::OnLog>(&fixed);
  const std::string path = folder / "alloc.log";
  const std::string longText(3000, 'z');
  ASSERT_EQ(log->SetFile(path), 0);

  allocation_counter::Start();
  // The first line after SetFile too: it is the one that would make stdio allocate its buffer.
  log->Write("line %d of %s: %5.2f %c %x\n", 1, "many", 3.25, 'q', 255u);
  for (int i = 0; i < 1000; ++i) log->Write("%d %s %lld\n", i, "text", -1234567890123LL);
  log->Write("%s", longText.c_str());
  const std::size_t count = allocation_counter::Stop();

  EXPECT_EQ(count, 0u);
  EXPECT_EQ(fixed.calls, 1002);
  EXPECT_EQ(std::strlen(fixed.last), 2046u);
  log->callbackLog = {};
  ASSERT_EQ(log->SetFile(""), -1);  // closing writes out the buffered lines
  const std::string written = ReadFile(path).value_or("");
  EXPECT_EQ(written.rfind("line 1 of many:  3.25 q ff\n0 text -1234567890123\n", 0), 0u);
  EXPECT_EQ(written.find("999 text -1234567890123\n" + longText.substr(0, 2046)),
            written.size() - 2046 - 24);
}

}  // namespace
