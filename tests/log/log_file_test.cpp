// The log file: only a regular file is taken, without ever waiting on a FIFO or device at its
// name, never in a folder that others control, and a new one is readable by the user only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "log/Log.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderRules.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::chrono_literals;

class LogFile : public testing::Test {
 protected:
  void SetUp() override { CSingleton<CLog>::Instance()->SetFile(""); }
  void TearDown() override { CSingleton<CLog>::Instance()->SetFile(""); }
  TempFolder folder;
  const std::string path = folder / "ventrask.log";
};

struct SpecialCase {
  const char* name;
  bool needsRoot;
  std::function<void(const TempFolder&, const std::string& path)> make;
};

// A FIFO that nobody reads would take a few lines and then block every later Write, under the
// log lock, for good: in a child with a time limit, so that such a fault fails instead of hanging.
TEST_F(LogFile, OnlyARegularFileIsTaken) {
  const SpecialCase cases[] = {
      {"FIFO", false,
       [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to a FIFO", false,
       [](const TempFolder& f, const std::string& p) {
         ASSERT_EQ(mkfifo((f / "pipe").c_str(), 0600), 0);
         ASSERT_EQ(symlink("pipe", p.c_str()), 0);
       }},
      {"folder", false,
       [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
      // A scratch node of our own with /dev/null's numbers, so nothing of the system's is at risk.
      {"device node", true,
       [](const TempFolder&, const std::string& p) {
         ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
       }},
  };
  for (const SpecialCase& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && geteuid() != 0) {
      std::cout << "skipped (needs root): " << row.name << "\n";
      continue;
    }
    std::filesystem::remove_all(folder / "ventrask.log");
    std::filesystem::remove_all(folder / "pipe");
    row.make(folder, path);
    const std::optional<std::string> answer = RunInChild(
        [&] {
          CLog* log = CSingleton<CLog>::Instance();
          const int status = log->SetFile(path);
          const bool named = !log->fileName.empty();
          for (int i = 0; i < 20000; ++i) log->Write("line %d of the log\n", i);
          log->SetFile("");
          return std::to_string(status) + (named ? " named" : " unnamed");
        },
        20s);
    ASSERT_TRUE(answer.has_value()) << "the log blocked";
    EXPECT_EQ(*answer, "-1 unnamed");
  }
}

TEST_F(LogFile, NewFileIsTheUsersOnlyAndAnOldOneKeepsItsRights) {
  const mode_t old = umask(022);
  CLog* log = CSingleton<CLog>::Instance();
  ASSERT_EQ(log->SetFile(path), 0);
  log->Write("first\n");
  log->SetFile("");
  EXPECT_EQ(ModeOf(path), 0600u);

  const std::string shared = folder / "shared.log";
  WriteFile(shared, "before\n");
  ASSERT_EQ(chmod(shared.c_str(), 0644), 0);
  ASSERT_EQ(log->SetFile(shared), 0);
  log->Write("after\n");
  log->SetFile("");
  EXPECT_EQ(ModeOf(shared), 0644u);
  EXPECT_EQ(ReadFile(shared).value_or(""), "before\nafter\n");
  umask(old);
}

struct LineRecorder {
  std::string lines;
  void OnLog(const char* line) { lines += line; }
};

// Another user who can write in the log's folder could plant a link there and have the lines
// appended to a file of their choosing (or of the user's, such as .bashrc).
TEST_F(LogFile, FoldersOthersControlAreRefused) {
  ForEachFolderRule([](const FolderRuleCase& row, const TempFolder& root) {
    row.make(root, "ventrask.log", "before\n");
    const std::string name = root / "app/ventrask.log";
    const std::string target = root / FolderRuleTarget(row, "ventrask.log");
    const std::string before = ReadFile(target).value_or("");
    CLog* log = CSingleton<CLog>::Instance();
    LineRecorder receiver;
    log->callbackLog.Bind<&LineRecorder::OnLog>(&receiver);
    const int status = log->SetFile(name);
    const std::string named = log->fileName;
    log->Write("a line\n");
    log->SetFile("");
    log->callbackLog = {};

    EXPECT_EQ(status, row.trusted ? 0 : -1);
    EXPECT_EQ(named, row.trusted ? name : "");
    EXPECT_EQ(ReadFile(target).value_or(""), row.trusted ? before + "a line\n" : before);
    EXPECT_EQ(ReadFile(root / "home/.bashrc").value_or(""), kDecoyText);
    if (!row.trusted) {
      EXPECT_EQ(receiver.lines.rfind("Log: " + name + " is not used: ", 0), 0u) << receiver.lines;
    }
  });
}

}  // namespace
