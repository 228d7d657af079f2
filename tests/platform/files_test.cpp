// The base layer's files: the descriptor owner, the one atomic replace (links, special files,
// create-only), the saved log's reasons for failing, and the program's path after an upgrade.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Rtf.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::chrono_literals;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(Fd, ClosesOnceAndMovesOwnership) {
  int raw = -1;
  {
    Fd first(dup(STDERR_FILENO));
    raw = first.get();
    ASSERT_TRUE(first);
    Fd second(std::move(first));
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(second.get(), raw);
    Fd third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(raw));
    const int kept = third.release();
    EXPECT_FALSE(third);
    third.reset(kept);
  }
  EXPECT_FALSE(IsOpen(raw));

  // reset() keeps errno, so a caller can close on the way out and still report the cause.
  Fd held(dup(STDERR_FILENO));
  errno = ENOSPC;
  held.reset();
  EXPECT_EQ(errno, ENOSPC);
}

// A device node of our own for the rows that need one: as root a scratch node (a fault then
// damages nothing of the system's), otherwise the system's, which the user cannot replace.
std::string ZeroDevice(const TempFolder& folder) {
  if (geteuid() != 0) return "/dev/zero";
  const std::string node = folder / "zero";
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) return "/dev/zero";
  return node;
}

bool HasTemporaryFile(const TempFolder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().find(".tmp.") != std::string::npos) return true;
  }
  return false;
}

struct SpecialCase {
  const char* name;
  bool link;  // the path is a link to the special file
  std::function<void(const TempFolder&, const std::string& path)> make;
};

const SpecialCase kSpecialFiles[] = {
    {"FIFO", false,
     [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"folder", false,
     [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
    {"link to a device", true,
     [](const TempFolder& f, const std::string& p) {
       ASSERT_EQ(symlink(ZeroDevice(f).c_str(), p.c_str()), 0);
     }},
    {"link to a FIFO", true,
     [](const TempFolder& f, const std::string& p) {
       ASSERT_EQ(mkfifo((f / "pipe").c_str(), 0600), 0);
       ASSERT_EQ(symlink("pipe", p.c_str()), 0);
     }},
};

// What is at `path`, links followed: its type, for the check that nothing was replaced.
mode_t TypeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

TEST(WriteFileAtomically, NeverReplacesASpecialFile) {
  for (const SpecialCase& row : kSpecialFiles) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    const std::string path = folder / "target";
    row.make(folder, path);
    const mode_t before = TypeOf(path);
    for (WriteMode how : {WriteMode::ThroughLinks, WriteMode::AtPath}) {
      if (how == WriteMode::AtPath && row.link) continue;  // replaces the link: see below
      std::string problem;
      EXPECT_EQ(WriteFileAtomically(path, "new", how, 0600, problem), WriteStatus::Failed);
      EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    }
    EXPECT_EQ(TypeOf(path), before);
    EXPECT_FALSE(HasTemporaryFile(folder));
  }
}

TEST(WriteFileAtomically, CreateOnlyNeverReplacesAnything) {
  TempFolder folder;
  const std::string path = folder / "key";
  std::string problem;
  ASSERT_EQ(WriteFileAtomically(path, "first", WriteMode::CreateOnly, 0600, problem),
            WriteStatus::Written)
      << problem;
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(WriteFileAtomically(path, "second", WriteMode::CreateOnly, 0600, problem),
            WriteStatus::Exists);
  EXPECT_EQ(ReadFile(path).value_or(""), "first");

  // A link planted at the path is something too, also one that names no file.
  const std::string planted = folder / "planted";
  ASSERT_EQ(symlink("nowhere", planted.c_str()), 0);
  EXPECT_EQ(WriteFileAtomically(planted, "key", WriteMode::CreateOnly, 0600, problem),
            WriteStatus::Exists);
  EXPECT_FALSE(Exists(folder / "nowhere"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(WriteFileAtomically, AtPathReplacesALinkInsteadOfFollowingIt) {
  TempFolder folder;
  WriteFile(folder / "victim", "precious");
  const std::string path = folder / "copy";
  ASSERT_EQ(symlink("victim", path.c_str()), 0);
  std::string problem;
  ASSERT_EQ(WriteFileAtomically(path, "copy", WriteMode::AtPath, 0600, problem),
            WriteStatus::Written)
      << problem;
  EXPECT_EQ(ReadFile(folder / "victim").value_or(""), "precious");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
  EXPECT_EQ(ReadFile(path).value_or(""), "copy");
}

// The text of the exception SaveRtfFile throws for `path`, "" when it throws none.
std::string SaveError(const std::string& path) {
  try {
    SaveRtfFile(path, {{"Courier New", 20, 0, "a line of the log\n"}});
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// The reason in the box is the system's: a file-size limit (a full disk reads the same way).
TEST(SaveRtfFile, FailureNamesTheRealReason) {
  TempFolder folder;
  const std::string path = folder / "saved.log";
  WriteFile(path, "the old log");
  const std::optional<std::string> error = RunInChild(
      [&] {
        signal(SIGXFSZ, SIG_IGN);  // so that write() fails with EFBIG instead
        const rlimit limit{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        return SaveError(path);
      },
      10s);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(path), std::string::npos) << *error;
  EXPECT_NE(error->find(std::strerror(EFBIG)), std::string::npos) << *error;
  EXPECT_EQ(ReadFile(path).value_or(""), "the old log");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
      << "the temporary file is removed";
}

TEST(SaveRtfFile, SpecialFilesAreRefusedAndLinksKept) {
  for (const SpecialCase& row : kSpecialFiles) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    const std::string path = folder / "saved.log";
    row.make(folder, path);
    const mode_t before = TypeOf(path);
    // A FIFO nobody reads must not hold the save either.
    const std::optional<std::string> error = RunInChild([&] { return SaveError(path); }, 10s);
    ASSERT_TRUE(error.has_value()) << "the save did not end";
    EXPECT_NE(error->find("not a regular file"), std::string::npos) << *error;
    EXPECT_EQ(TypeOf(path), before);
  }

  TempFolder folder;
  const std::string path = folder / "saved.log";
  ASSERT_EQ(symlink("logs/today.log", path.c_str()), 0);
  ASSERT_EQ(mkdir((folder / "logs").c_str(), 0700), 0);
  EXPECT_EQ(SaveError(path), "");
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFile(folder / "logs/today.log").value_or("").rfind("{\\rtf1", 0), 0u);
}

TEST(ExePathFromLink, DropsTheMarkOfAReplacedFile) {
  TempFolder folder;
  const std::string real = folder / "ventrask (deleted)";
  WriteFile(real, "a program really named so");
  struct stat st {};
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  const std::string other = folder / "other (deleted)";
  WriteFile(other, "not the running program");

  struct Row {
    const char* name;
    std::string link;
    std::string expected;
  } rows[] = {
      {"ordinary path", "/opt/app/ventrask", "/opt/app/ventrask"},
      {"replaced file", "/opt/app/ventrask (deleted)", "/opt/app/ventrask"},
      {"replaced file, another file now under the marked name", other, folder / "other"},
      {"program named with the mark", real, real},
      {"mark inside the name", "/opt/app (deleted)/ventrask", "/opt/app (deleted)/ventrask"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExePathFromLink(row.link, st.st_dev, st.st_ino), row.expected);
  }
}

}  // namespace
