// The settings file as a file: links kept and written through, special and huge files refused
// without waiting, the .bak of every file the close replaces that was not read whole, and nothing
// left or removed beside the file by a writer that was killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "log/Log.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"
#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderRules.h"
#include "tests/support/TestFiles.h"

namespace {

// The primary screen the reads keep the main window on.
constexpr ScreenSize kScreen{1280, 1024};

using namespace std::chrono_literals;

class SettingsFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CSingleton<CLog>::Instance()->SetFile(logPath), 0); }
  void TearDown() override { CSingleton<CLog>::Instance()->SetFile(""); }

  // The lines logged since the last call (closing the file writes them out).
  std::string TakeLog() {
    CSingleton<CLog>::Instance()->SetFile("");
    const std::string text = ReadFile(logPath).value_or("");
    std::filesystem::remove(logPath);
    CSingleton<CLog>::Instance()->SetFile(logPath);
    return text;
  }

  // The names in `dir`, links and all.
  static std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  const ScopedKeyStoresForTesting stores_{KeyStoreList{}};
  TempFolder folder;
  TempFolder logs;
  const std::string path = folder / "ventrask.json";
  const std::string logPath = logs / "ventrask.log";
};

Settings Record(int32_t width) {
  Settings s;
  s.Default();
  s.frmMain.AppWidth = width;
  return s;
}

int32_t WidthIn(const std::string& file) {
  Settings back;
  return back.Read(file, kScreen) == 0 ? back.frmMain.AppWidth : -1;
}

struct LinkCase {
  const char* name;
  std::function<void(const TempFolder&, const std::string& path)> link;
  const char* target;  // relative to the folder
  bool targetExists;
};

// Dotfile managers keep the settings elsewhere and link them in place: the link stays and the
// file it names gets the record, replaced as atomically as a plain file.
TEST_F(SettingsFiles, LinkedFileIsWrittenThroughTheLink) {
  const LinkCase cases[] = {
      {"absolute link",
       [](const TempFolder& f, const std::string& p) {
         ASSERT_EQ(symlink((f / "dotfiles/ventrask.json").c_str(), p.c_str()), 0);
       },
       "dotfiles/ventrask.json", true},
      {"relative link",
       [](const TempFolder&, const std::string& p) {
         ASSERT_EQ(symlink("dotfiles/ventrask.json", p.c_str()), 0);
       },
       "dotfiles/ventrask.json", true},
      {"chain of two links",
       [](const TempFolder& f, const std::string& p) {
         ASSERT_EQ(symlink("dotfiles/ventrask.json", (f / "hop").c_str()), 0);
         ASSERT_EQ(symlink("hop", p.c_str()), 0);
       },
       "dotfiles/ventrask.json", true},
      {"link to a file not made yet",
       [](const TempFolder&, const std::string& p) {
         ASSERT_EQ(symlink("dotfiles/new.json", p.c_str()), 0);
       },
       "dotfiles/new.json", false},
  };
  for (const LinkCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder / "dotfiles");
    row.link(folder, path);
    const std::string target = folder / row.target;
    if (row.targetExists) {
      ASSERT_EQ(Record(400).Write(target), 0);
    }
    const std::string linkText = std::filesystem::read_symlink(path);
    const std::set<std::string> before = Names(folder.path());

    // As the program does: read at the start, written at the close.
    Settings s;
    ASSERT_EQ(s.Read(path), row.targetExists ? 0 : 2);
    s.frmMain.AppWidth = 500;
    ASSERT_EQ(s.Write(path), 0);
    ASSERT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), linkText);
    EXPECT_EQ(WidthIn(target), 500);
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(Names(folder.path()), before);
    EXPECT_EQ(Names(folder / "dotfiles"),
              std::set<std::string>{std::filesystem::path(row.target).filename().string()});
  }
}

struct BackupLinkCase {
  const char* name;
  bool settingsLinked;  // ventrask.json is a link to dotfiles/ventrask.json
  bool backupPlanted;   // a link at ventrask.json.bak points at a file of the user's
};

TEST_F(SettingsFiles, BackupIsARegularFileBesideThePathAndNeverWritesThroughALink) {
  const BackupLinkCase cases[] = {
      {"plain file, link planted at .bak", false, true},
      {"linked file", true, false},
      {"linked file, link planted at .bak", true, true},
  };
  const std::string damaged = "{\"frmMain\": {\"AppWidth\": \"wide\"}}";
  for (const BackupLinkCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder / "dotfiles");
    const std::string file = row.settingsLinked ? folder / "dotfiles/ventrask.json" : path;
    WriteFile(file, damaged);
    if (row.settingsLinked) {
      ASSERT_EQ(symlink("dotfiles/ventrask.json", path.c_str()), 0);
    }
    WriteFile(folder / "precious", "the user's own file");
    if (row.backupPlanted) {
      ASSERT_EQ(symlink("precious", (path + ".bak").c_str()), 0);
    }

    Settings s;
    ASSERT_EQ(s.Read(path, kScreen), 1);
    s.frmMain.AppWidth = 500;
    ASSERT_EQ(s.Write(path), 0);
    EXPECT_EQ(ReadFile(folder / "precious").value_or(""), "the user's own file");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path + ".bak")));
    EXPECT_EQ(ReadFile(path + ".bak").value_or(""), damaged);
    EXPECT_EQ(std::filesystem::is_symlink(path), row.settingsLinked);
    EXPECT_EQ(WidthIn(file), 500);
  }
}

// A device node for the rows that need one: as root a scratch node of our own (a fault then
// damages nothing of the system's), otherwise the system's, which the user cannot replace.
std::string ZeroDevice(const TempFolder& folder) {
  if (geteuid() != 0) return "/dev/zero";
  const std::string node = folder / "zero";
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) return "/dev/zero";
  return node;
}

// A valid settings file of exactly `size` bytes, whose width is 400.
std::string FileOfSize(size_t size) {
  std::string text = "{\"frmMain\": {\"AppWidth\": 400}}";
  text.resize(size, ' ');
  return text;
}

struct SpecialCase {
  const char* name;
  bool needsRoot;
  std::function<void(const TempFolder&, const std::string& path)> make;
  int readStatus;
  int writeStatus;
  const char* logged;  // part of the line the read logs; "" for none
};

mode_t TypeOf(const std::string& path, bool follow) {
  struct stat st {};
  const int found = follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
  return found == 0 ? st.st_mode & S_IFMT : 0;
}

// Each row runs in a child with a time limit: a reader that waits on a FIFO, or reads a device to
// its end, fails the row instead of hanging the run.
TEST_F(SettingsFiles, SpecialAndHugeFilesAreRefusedWithoutWaiting) {
  const SpecialCase cases[] = {
      {"FIFO", false,
       [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 2, 1,
       "not a regular file"},
      {"link to a zero device", false,
       [](const TempFolder& f, const std::string& p) {
         ASSERT_EQ(symlink(ZeroDevice(f).c_str(), p.c_str()), 0);
       },
       2, 1, "not a regular file"},
      {"link to a FIFO", false,
       [](const TempFolder& f, const std::string& p) {
         ASSERT_EQ(mkfifo((f / "pipe").c_str(), 0600), 0);
         ASSERT_EQ(symlink("pipe", p.c_str()), 0);
       },
       2, 1, "not a regular file"},
      {"folder", false,
       [](const TempFolder&, const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }, 2, 1,
       "not a regular file"},
      {"device node", true,
       [](const TempFolder&, const std::string& p) {
         ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
       },
       2, 1, "not a regular file"},
      // Refused, but a real file the user may want: kept as .bak, then replaced.
      {"1 MiB and one byte", false,
       [](const TempFolder&, const std::string& p) { WriteFile(p, FileOfSize((1 << 20) + 1)); }, 2,
       0, "larger than"},
      {"exactly 1 MiB", false,
       [](const TempFolder&, const std::string& p) { WriteFile(p, FileOfSize(1 << 20)); }, 0, 0,
       ""},
  };
  for (const SpecialCase& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && geteuid() != 0) {
      std::cout << "skipped (needs root): " << row.name << "\n";
      continue;
    }
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    row.make(folder, path);
    const mode_t linkType = TypeOf(path, false), fileType = TypeOf(path, true);
    TakeLog();

    const std::optional<std::string> answer = RunInChild(
        [&] {
          Settings s;
          const int read = s.Read(path, kScreen);
          const int width = s.frmMain.AppWidth;
          const int written = s.Write(path);
          CSingleton<CLog>::Instance()->SetFile("");  // writes the lines out before _exit
          return std::to_string(read) + " " + std::to_string(width) + " " + std::to_string(written);
        },
        20s);
    ASSERT_TRUE(answer.has_value()) << "the read or the write did not end";
    const int width = row.readStatus == 0 ? 400 : 350;
    EXPECT_EQ(*answer, std::to_string(row.readStatus) + " " + std::to_string(width) + " " +
                           std::to_string(row.writeStatus));
    const std::string log = TakeLog();
    if (*row.logged != '\0') {
      EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    }
    if (row.writeStatus == 1) {
      EXPECT_EQ(TypeOf(path, false), linkType) << "what was at the path is left alone";
      EXPECT_EQ(TypeOf(path, true), fileType);
      EXPECT_FALSE(Exists(path + ".bak"));
    } else {
      EXPECT_EQ(WidthIn(path), width);
      EXPECT_EQ(Exists(path + ".bak"), row.readStatus != 0);
    }
  }
}

// The key file is read the same way: a FIFO planted in its place refuses the key store at once
// instead of holding the start (the read of a protected secret) for ever.
TEST_F(SettingsFiles, FifoInPlaceOfTheKeyFileIsRefusedWithoutWaiting) {
  const ScopedEnv dataHome("XDG_DATA_HOME", folder.path());
  const ScopedKeyStoresForTesting keyFileOnly({&KeyFileStore()});
  ASSERT_EQ(mkdir((folder / "ventrask").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((folder / "ventrask/key").c_str(), 0600), 0);
  const std::optional<std::string> note = RunInChild(
      [] {
        std::string why;
        const std::string sealed = Protect("JBSWY3DPEHPK3PXP", &why);
        return sealed.empty() ? why : "sealed: " + sealed;
      },
      20s);
  ASSERT_TRUE(note.has_value()) << "the key store waited on the FIFO";
  EXPECT_NE(note->find("not a regular file"), std::string::npos) << *note;
  EXPECT_EQ(TypeOf(folder / "ventrask/key", false), S_IFIFO) << "left as it is";
}

// Another program's write: a new file renamed into place, as editors and other instances save.
void ReplaceByRename(const std::string& path, const std::string& text) {
  WriteFile(path + ".other", text);
  ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
}

struct CloseCase {
  const char* name;
  std::optional<std::string> atStart;  // the file the program reads; none when there is none
  std::function<void(const std::string& path)> meanwhile;  // what others do while it runs
  int readStatus;
  std::optional<std::string> kept;  // what the close keeps as .bak; none when it keeps nothing
  const char* logged;               // part of the line the close logs; "" for none
};

// The close replaces the settings file; whatever it replaces that is not the version the
// program read whole is kept as .bak, so no close destroys a file the program did not write.
TEST_F(SettingsFiles, CloseKeepsEveryFileItDidNotReadWhole) {
  const std::string valid = "{\"frmMain\": {\"AppWidth\": 400}}";
  const std::string damaged = "{\"frmMain\": {\"AppWidth\": 400,, }";
  const std::string repaired = "{\"frmMain\": {\"AppWidth\": 444}}";
  const auto inPlace = [](const std::string& text) {
    return [text](const std::string& p) { WriteFile(p, text); };
  };
  const auto renamed = [](const std::string& text) {
    return [text](const std::string& p) { ReplaceByRename(p, text); };
  };
  const CloseCase cases[] = {
      {"read whole, unchanged", valid, nullptr, 0, std::nullopt, ""},
      {"broken, unchanged", damaged, nullptr, 2, damaged, "was not read completely"},
      {"broken, repaired by the user meanwhile", damaged, inPlace(repaired), 2, repaired,
       "has changed since it was read"},
      {"broken, replaced by another program", damaged, renamed(repaired), 2, repaired,
       "has changed since it was read"},
      {"read whole, replaced by another program", valid, renamed(repaired), 0, repaired,
       "has changed since it was read"},
      {"read whole, same size written in place later", valid,
       [&](const std::string& p) {
         WriteFile(p, valid);
         const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
       },
       0, valid, "has changed since it was read"},
      {"no file at the start, one made meanwhile", std::nullopt, inPlace(repaired), 2, repaired,
       "has changed since it was read"},
      {"no file at the start, none at the close", std::nullopt, nullptr, 2, std::nullopt, ""},
  };
  for (const CloseCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
    if (row.atStart) WriteFile(path, *row.atStart);
    Settings s;
    ASSERT_EQ(s.Read(path, kScreen), row.readStatus);
    Settings dialogCopy = s;  // the settings dialog's round trip keeps the record's memory
    s = dialogCopy;
    if (row.meanwhile) row.meanwhile(path);
    TakeLog();

    s.frmMain.AppWidth = 700;
    ASSERT_EQ(s.Write(path), 0);
    EXPECT_EQ(WidthIn(path), 700);
    EXPECT_EQ(ReadFile(path + ".bak"), row.kept);
    const std::string log = TakeLog();
    if (*row.logged != '\0') {
      EXPECT_NE(log.find(row.logged), std::string::npos) << log;
      EXPECT_NE(log.find("kept as " + path + ".bak"), std::string::npos) << log;
    } else {
      EXPECT_EQ(log.find(".bak"), std::string::npos) << log;
    }

    // A second close (log-off, then the window's own) replaces only what the first one wrote.
    s.frmMain.AppWidth = 800;
    ASSERT_EQ(s.Write(path), 0);
    EXPECT_EQ(WidthIn(path), 800);
    EXPECT_EQ(ReadFile(path + ".bak"), row.kept);
    EXPECT_EQ(Names(folder.path()).count("ventrask.json.bak"), row.kept ? 1u : 0u);
  }
}

// Neither the copy nor the exchange leaves a name of its own beside the file (a user's file
// named ventrask.json.bak.link was removed by an earlier way of keeping the copy).
TEST_F(SettingsFiles, KeepingTheCopyTouchesNoOtherName) {
  WriteFile(path, "not json");
  WriteFile(path + ".bak.link", "the user's");
  WriteFile(path + ".tmp.1", "the user's too");
  const std::set<std::string> before = Names(folder.path());
  Settings s;
  ASSERT_EQ(s.Read(path), 2);
  ASSERT_EQ(s.Write(path), 0);
  std::set<std::string> expected = before;
  expected.insert("ventrask.json.bak");
  EXPECT_EQ(Names(folder.path()), expected);
  EXPECT_EQ(ReadFile(path + ".bak.link").value_or(""), "the user's");
  EXPECT_EQ(ReadFile(path + ".tmp.1").value_or(""), "the user's too");
}

// Whoever can write in the settings folder could plant a link there and have the close replace
// a file of the user's (.bashrc) with the settings, or hand the program a secret of their own.
TEST_F(SettingsFiles, FoldersOthersControlAreNeitherReadNorWritten) {
  ForEachFolderRule([this](const FolderRuleCase& row, const TempFolder& root) {
    row.make(root, "ventrask.json", "{\"frmMain\": {\"AppWidth\": 400}}");
    const std::string name = root / "app/ventrask.json";
    const std::string target = root / FolderRuleTarget(row, "ventrask.json");
    const std::optional<std::string> before = ReadFile(target);
    TakeLog();

    Settings s;
    EXPECT_EQ(s.Read(name), row.trusted ? 0 : 2);
    EXPECT_EQ(s.frmMain.AppWidth, row.trusted ? 400 : 350);
    s.frmMain.AppWidth = 500;
    EXPECT_EQ(s.Write(name), row.trusted ? 0 : 1);
    const std::string log = TakeLog();
    if (row.trusted) {
      EXPECT_EQ(WidthIn(target), 500);
    } else {
      EXPECT_EQ(ReadFile(target), before);
      EXPECT_NE(log.find("is neither read nor written; defaults are used"), std::string::npos)
          << log;
      EXPECT_NE(log.find("so the settings are not written to " + name), std::string::npos) << log;
    }
    EXPECT_EQ(ReadFile(root / "home/.bashrc").value_or(""), kDecoyText);
    EXPECT_FALSE(Exists(name + ".bak"));
  });
}

// XDG_CONFIG_HOME naming a folder of another user's: that user's file, with their secret, is
// not taken.
TEST_F(SettingsFiles, AnotherUsersConfigFolderIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a folder to another user";
  std::filesystem::create_directories(folder / "bob/.config/ventrask");
  WriteFile(folder / "bob/.config/ventrask/ventrask.json",
            R"({"Totp": {"Password": "JBSWY3DPEHPK3PXP", "StorePasswordInFile": true}})");
  ASSERT_EQ(chown((folder / "bob/.config/ventrask").c_str(), 4242, 4242), 0);
  const ScopedEnv config("XDG_CONFIG_HOME", folder / "bob/.config");
  const ScopedFileLayoutForTesting layout(FileLayout::UserFolders);
  const std::string name = SettingsFileName();
  ASSERT_EQ(name, folder / "bob/.config/ventrask/ventrask.json");
  Settings s;
  EXPECT_EQ(s.Read(name), 2);
  EXPECT_EQ(s.Totp.Password, "");
  EXPECT_FALSE(s.Totp.StorePasswordInFile);
  EXPECT_NE(TakeLog().find("belongs to another user (uid 4242)"), std::string::npos);
}

// A writer killed in the middle of writing leaves nothing beside the file, so nothing is ever
// cleaned up there: files of the user's that look like a temporary file stay as they are.
TEST_F(SettingsFiles, KilledWriterLeavesNothingAndFilesBesideItStay) {
  ASSERT_EQ(Record(400).Write(path), 0);
  struct Kept {
    const char* name;
    std::function<void(const std::string& file)> make;
  };
  const Kept kept[] = {
      {"ventrask.json.tmp.backup", [](const std::string& f) { WriteFile(f, "mine"); }},
      {"ventrask.json.tmp.Ab12Cd", [](const std::string& f) { WriteFile(f, "mine too"); }},
      {"ventrask.json.tmp.Zz99Zz",
       [](const std::string& f) { ASSERT_EQ(symlink("ventrask.json.tmp.backup", f.c_str()), 0); }},
      {"ventrask.json.tmp.Dir000",
       [](const std::string& f) { ASSERT_EQ(mkdir(f.c_str(), 0700), 0); }},
  };
  for (const Kept& item : kept) item.make(folder / item.name);
  const std::set<std::string> before = Names(folder.path());

  // Killed by the file-size limit in the middle of writing, before any rename.
  const std::optional<std::string> answer = RunInChild(
      [&] {
        const rlimit noCore{0, 0}, small{64, 64};
        setrlimit(RLIMIT_CORE, &noCore);
        signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &small);
        Record(500).Write(path);
        return std::string("not killed");
      },
      20s);
  ASSERT_FALSE(answer.has_value()) << *answer;
  EXPECT_EQ(Names(folder.path()), before) << "the killed writer left a file";
  EXPECT_EQ(WidthIn(path), 400);

  Settings next;
  ASSERT_EQ(next.Read(path), 0);
  next.frmMain.AppWidth = 600;
  ASSERT_EQ(next.Write(path), 0);
  EXPECT_EQ(Names(folder.path()), before);
  EXPECT_EQ(WidthIn(path), 600);
  EXPECT_EQ(ReadFile(folder / "ventrask.json.tmp.backup").value_or(""), "mine");
  EXPECT_EQ(ReadFile(folder / "ventrask.json.tmp.Ab12Cd").value_or(""), "mine too");
}

}  // namespace
