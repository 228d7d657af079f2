// The base layer's files: the descriptor owner, the one atomic replace (links, special files,
// create-only, nothing left by a killed writer, the ways without O_TMPFILE or an exchange, the
// rights), the replace that keeps a copy, the folders trusted with the program's own files, the
// saved log's reasons for failing, and the program's path after an upgrade.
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
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Rtf.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderRules.h"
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

// The names in `dir`, links and all.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Sets the umask for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
  ~ScopedUmask() { umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

struct FeatureCase {
  const char* name;
  FileSystemFeatures features;
};

// The file systems the program may meet: with everything, and without the features it uses by
// choice (FAT has neither, some network file systems lack the exchange).
const FeatureCase kFeatureCases[] = {
    {"O_TMPFILE and exchange", {true, true}},
    {"no O_TMPFILE", {false, true}},
    {"no exchange", {true, false}},
    {"neither", {false, false}},
};

// Every way of writing gives the same files with the same rights, and leaves no other name.
TEST(WriteFileAtomically, EveryFileSystemGetsTheSameFiles) {
  const ScopedUmask mask(022);
  for (const FeatureCase& row : kFeatureCases) {
    SCOPED_TRACE(row.name);
    const ScopedFileSystemFeaturesForTesting features(row.features);
    TempFolder folder;
    WriteFile(folder / "ventrask.json.tmp.backup", "the user's");
    const std::string path = folder / "ventrask.json";
    std::string problem;
    ASSERT_EQ(WriteFileAtomically(path, "first", WriteMode::AtPath, 0600, problem),
              WriteStatus::Written)
        << problem;
    EXPECT_EQ(ModeOf(path), 0600u);
    ASSERT_EQ(WriteFileAtomically(path, "second", WriteMode::ThroughLinks, 0600, problem),
              WriteStatus::Written)
        << problem;
    EXPECT_EQ(ReadFile(path).value_or(""), "second");
    const std::string shared = folder / "shared.log";
    ASSERT_EQ(WriteFileAtomically(shared, "log", WriteMode::ThroughLinks, 0666, problem),
              WriteStatus::Written)
        << problem;
    EXPECT_EQ(ModeOf(shared), 0644u) << "the umask applies";
    ASSERT_EQ(WriteFileAtomically(folder / "key", "k", WriteMode::CreateOnly, 0600, problem),
              WriteStatus::Written)
        << problem;
    EXPECT_EQ(WriteFileAtomically(folder / "key", "k2", WriteMode::CreateOnly, 0600, problem),
              WriteStatus::Exists);
    EXPECT_EQ(ReadFile(folder / "key").value_or(""), "k");

    // The copy: none of the writer's own version, the very old file of any other.
    ReplaceOutcome outcome;
    const std::string backup = path + ".bak";
    ASSERT_EQ(ReplaceFileKeepingCopy(path, "third", 0600, std::nullopt, backup, outcome, problem),
              WriteStatus::Written)
        << problem;
    EXPECT_EQ(outcome.replaced, Replaced::Kept);
    EXPECT_EQ(ReadFile(backup).value_or(""), "second");
    ASSERT_EQ(
        ReplaceFileKeepingCopy(path, "fourth", 0600, outcome.written, backup, outcome, problem),
        WriteStatus::Written)
        << problem;
    EXPECT_EQ(outcome.replaced, Replaced::Own);
    EXPECT_EQ(ReadFile(backup).value_or(""), "second");
    EXPECT_EQ(ReadFile(path).value_or(""), "fourth");
    EXPECT_EQ(ReadFile(folder / "ventrask.json.tmp.backup").value_or(""), "the user's");
    EXPECT_EQ(Names(folder.path()),
              (std::set<std::string>{"ventrask.json", "ventrask.json.bak",
                                     "ventrask.json.tmp.backup", "shared.log", "key"}));
  }
}

// The new file has no name until it is complete: a writer killed while writing (here by the
// file-size limit) leaves the folder as it was.
TEST(WriteFileAtomically, KilledWriterLeavesNothing) {
  TempFolder folder;
  const std::string path = folder / "ventrask.json";
  WriteFile(path, "old");
  const std::set<std::string> before = Names(folder.path());
  for (bool keepCopy : {false, true}) {
    SCOPED_TRACE(keepCopy ? "ReplaceFileKeepingCopy" : "WriteFileAtomically");
    const std::optional<std::string> answer = RunInChild(
        [&] {
          const rlimit noCore{0, 0}, small{1024, 1024};
          setrlimit(RLIMIT_CORE, &noCore);
          signal(SIGXFSZ, SIG_DFL);
          setrlimit(RLIMIT_FSIZE, &small);
          const std::string big(4096, 'x');
          std::string problem;
          ReplaceOutcome outcome;
          if (keepCopy) {
            ReplaceFileKeepingCopy(path, big, 0600, std::nullopt, path + ".bak", outcome, problem);
          } else {
            WriteFileAtomically(path, big, WriteMode::ThroughLinks, 0600, problem);
          }
          return std::string("not killed");
        },
        20s);
    ASSERT_FALSE(answer.has_value()) << *answer;
    EXPECT_EQ(Names(folder.path()), before);
    EXPECT_EQ(ReadFile(path).value_or(""), "old");
  }
}

struct RightsCase {
  const char* name;
  bool needsRoot;
  std::optional<mode_t> before;  // the file saved over, with these rights; none for a new file
  uid_t owner;                   // of the file saved over (this user: geteuid())
  NewRights rights;
  mode_t after;
  uid_t ownerAfter;
};

TEST(WriteFileAtomically, RightsOfTheFileReplaced) {
  const ScopedUmask mask(022);
  const uid_t me = geteuid();
  const RightsCase cases[] = {
      {"new file", false, std::nullopt, me, NewRights::OfReplaced, 0644, me},
      {"private file stays private", false, 0600, me, NewRights::OfReplaced, 0600, me},
      {"group-readable file stays so", false, 0640, me, NewRights::OfReplaced, 0640, me},
      {"executable bit kept", false, 0750, me, NewRights::OfReplaced, 0750, me},
      {"another user's file keeps its owner", true, 0644, 4242, NewRights::OfReplaced, 0644, 4242},
      {"settings file: always the user's only", false, 0644, me, NewRights::Fixed, 0600, me},
  };
  for (const RightsCase& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && me != 0) {
      std::cout << "skipped (needs root): " << row.name << "\n";
      continue;
    }
    TempFolder folder;
    const std::string path = folder / "saved.log";
    if (row.before) {
      WriteFile(path, "before");
      ASSERT_EQ(chown(path.c_str(), row.owner, row.owner == me ? getegid() : row.owner), 0);
      ASSERT_EQ(chmod(path.c_str(), *row.before), 0);
    }
    std::string problem;
    const mode_t asked = row.rights == NewRights::Fixed ? 0600 : 0666;
    ASSERT_EQ(
        WriteFileAtomically(path, "after", WriteMode::ThroughLinks, asked, problem, row.rights),
        WriteStatus::Written)
        << problem;
    EXPECT_EQ(ModeOf(path), row.after);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, row.ownerAfter);
    EXPECT_EQ(ReadFile(path).value_or(""), "after");
  }
}

struct CopyCase {
  const char* name;
  // Lays out the case: `path` holds "old" when the function starts; it may change it.
  std::function<void(const TempFolder&, const std::string& path)> make;
  bool ownVersion;  // the caller's own version is the one at the path after make
  WriteStatus status;
  Replaced replaced;
  std::optional<std::string> backup;  // what the backup name holds afterwards
};

TEST(ReplaceFileKeepingCopy, KeepsWhatIsNotTheCallersOwn) {
  const CopyCase cases[] = {
      {"nothing there", [](const TempFolder&, const std::string& p) { std::remove(p.c_str()); },
       false, WriteStatus::Written, Replaced::Nothing, std::nullopt},
      {"the caller's own version", nullptr, true, WriteStatus::Written, Replaced::Own,
       std::nullopt},
      {"another version", nullptr, false, WriteStatus::Written, Replaced::Kept, "old"},
      {"the own version written in place since",
       [](const TempFolder&, const std::string& p) { std::ofstream(p, std::ios::app) << "+"; },
       false, WriteStatus::Written, Replaced::Kept, "old+"},
      {"a link at the backup name is replaced, not followed",
       [](const TempFolder& f, const std::string& p) {
         WriteFile(f / "precious", "the user's");
         ASSERT_EQ(symlink("precious", (p + ".bak").c_str()), 0);
       },
       false, WriteStatus::Written, Replaced::Kept, "old"},
      {"a folder at the backup name",
       [](const TempFolder&, const std::string& p) {
         ASSERT_EQ(mkdir((p + ".bak").c_str(), 0700), 0);
       },
       false, WriteStatus::Failed, Replaced::Nothing, std::nullopt},
      {"a FIFO at the path",
       [](const TempFolder&, const std::string& p) {
         std::remove(p.c_str());
         ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
       },
       false, WriteStatus::Failed, Replaced::Nothing, std::nullopt},
  };
  for (const FeatureCase& features : kFeatureCases) {
    const ScopedFileSystemFeaturesForTesting guard(features.features);
    for (const CopyCase& row : cases) {
      SCOPED_TRACE(std::string(features.name) + ": " + row.name);
      TempFolder folder;
      const std::string path = folder / "ventrask.json";
      WriteFile(path, "old");
      if (row.make) row.make(folder, path);
      std::optional<FileIdentity> own;
      struct stat st {};
      if (row.ownVersion && stat(path.c_str(), &st) == 0) own = FileIdentity::Of(st);
      const mode_t typeBefore = TypeOf(path);

      ReplaceOutcome outcome;
      std::string problem;
      ASSERT_EQ(ReplaceFileKeepingCopy(path, "new", 0600, own, path + ".bak", outcome, problem),
                row.status)
          << problem;
      EXPECT_EQ(outcome.replaced, row.replaced);
      if (row.status == WriteStatus::Written) {
        EXPECT_EQ(ReadFile(path).value_or(""), "new");
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(FileIdentity::Of(st), outcome.written);
      } else {
        EXPECT_EQ(TypeOf(path), typeBefore) << "left as it was";
        if (typeBefore == S_IFREG) {
          EXPECT_EQ(ReadFile(path).value_or(""), "old");
        }
      }
      if (row.backup) {
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(path + ".bak")));
        EXPECT_EQ(ReadFile(path + ".bak").value_or(""), *row.backup);
      } else if (row.status == WriteStatus::Written) {
        EXPECT_FALSE(Exists(path + ".bak"));
      }
      if (Exists(folder / "precious")) {
        EXPECT_EQ(ReadFile(folder / "precious").value_or(""), "the user's");
      }
      for (const std::string& name : Names(folder.path())) {
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
      }
    }
  }
}

// A copy that cannot be renamed (the backup name on another file system) is copied.
TEST(ReplaceFileKeepingCopy, CopiesToAnotherFileSystem) {
  TempFolder folder;
  char other[] = "/dev/shm/ventrask-test.XXXXXX";
  struct stat here {
  }, there{};
  if (stat("/dev/shm", &there) != 0 || stat(folder.path().c_str(), &here) != 0 ||
      here.st_dev == there.st_dev || mkdtemp(other) == nullptr) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  const std::string backup = std::string(other) + "/ventrask.json.bak";
  const std::string path = folder / "ventrask.json";
  WriteFile(path, "old");
  ReplaceOutcome outcome;
  std::string problem;
  const WriteStatus status =
      ReplaceFileKeepingCopy(path, "new", 0600, std::nullopt, backup, outcome, problem);
  const std::optional<std::string> kept = ReadFile(backup);
  std::filesystem::remove_all(other);
  ASSERT_EQ(status, WriteStatus::Written) << problem;
  EXPECT_EQ(outcome.replaced, Replaced::Kept);
  EXPECT_EQ(kept, "old");
  EXPECT_EQ(ReadFile(path).value_or(""), "new");
  EXPECT_EQ(Names(folder.path()), std::set<std::string>{"ventrask.json"});
}

TEST(FollowTrustedLinks, RefusesFoldersOthersControl) {
  ForEachFolderRule([](const FolderRuleCase& row, const TempFolder& root) {
    row.make(root, "ventrask.json", "{}");
    std::string target, problem;
    const bool trusted = FollowTrustedLinks(root / "app/ventrask.json", target, problem);
    EXPECT_EQ(trusted, row.trusted) << problem;
    if (trusted) {
      EXPECT_EQ(std::filesystem::weakly_canonical(target),
                std::filesystem::weakly_canonical(root / FolderRuleTarget(row, "ventrask.json")));
    } else {
      EXPECT_TRUE(problem.find("other users can write") != std::string::npos ||
                  problem.find("belongs to another user") != std::string::npos)
          << problem;
    }
  });
  // Root's folders hold files every user may read (a copy installed in /opt), and a folder that
  // is not there holds nothing anyone planted.
  for (const char* path : {"/usr/ventrask-none.json", "/no/such/folder/ventrask.json"}) {
    std::string target, problem;
    EXPECT_TRUE(FollowTrustedLinks(path, target, problem)) << path << ": " << problem;
    EXPECT_EQ(target, path);
  }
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
