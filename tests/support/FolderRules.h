// One table of folders, and of links between them, that the program's own files (settings, log)
// may or may not be kept in: a folder someone else can write in or owns is refused, and so is
// any link that passes through one. The files test, the settings test and the log test each run
// it against their own reader or writer.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "tests/support/TestFiles.h"

/// Makes the folder `name` inside `root` with exactly `mode` (the umask does not apply).
inline void MakeFolderWithMode(const TempFolder& root, const std::string& name, mode_t mode) {
  const std::string path = root / name;
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

struct FolderRuleCase {
  const char* name;
  bool needsRoot;  // chown to another user or group: only root can make the case
  bool trusted;
  /// Lays out the case inside the scratch folder: `app/<file>` is the name the program uses,
  /// and the file it leads to (`target`) gets `content`. A decoy of the user's, `home/.bashrc`,
  /// is where a planted link points.
  std::function<void(const TempFolder&, const std::string& file, const std::string& content)> make;
  const char* target;        // relative to the scratch folder; "app/<file>" is written as "app/"
  bool needsMounts = false;  // AddAccountForThisThread: root with the right to mount
};

/// Where the case's name leads, relative to the scratch folder.
inline std::string FolderRuleTarget(const FolderRuleCase& row, const std::string& file) {
  const std::string target = row.target;
  return target.back() == '/' ? target + file : target;
}

/// The decoy a planted link points at: a file of the user's that must never change.
constexpr const char kDecoyText[] = "# the user's own .bashrc\n";

inline void MakeDecoy(const TempFolder& root) {
  MakeFolderWithMode(root, "home", 0700);
  WriteFile(root / "home/.bashrc", kDecoyText);
}

inline void PlainFileIn(const TempFolder& root, mode_t mode, const std::string& file,
                        const std::string& content) {
  MakeDecoy(root);
  MakeFolderWithMode(root, "app", mode);
  WriteFile(root / ("app/" + file), content);
}

inline void LinkAt(const std::string& link, const std::string& to) {
  ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0) << link;
}

/// Whether this thread may have a mount namespace of its own (root, and not in a container that
/// forbids it).
inline bool CanMountForThisThread() {
  static const bool can = [] {
    if (geteuid() != 0) return false;
    // A child tries, so that this thread's view stays as it is.
    const pid_t child = fork();
    if (child == 0) _exit(unshare(CLONE_NEWNS) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }();
  return can;
}

/// Whether this thread's /etc/passwd is a copy that AddAccountForThisThread made.
inline thread_local bool accountsAdded = false;

/// An account that only the calling thread sees, as the name service reads it: /etc/passwd with
/// `line` added, bound over it in a mount namespace of the thread's own (CanMountForThisThread).
/// The copy lives in `root`; EndAccountsForThisThread takes it away again.
inline void AddAccountForThisThread(const TempFolder& root, const std::string& line) {
  static thread_local bool unshared = false;
  if (!unshared) {
    ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    // Nothing mounted here reaches the rest of the machine.
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
        << std::strerror(errno);
    unshared = true;
  }
  const std::string copy = root / "passwd";
  WriteFile(copy, ReadFile("/etc/passwd").value_or("") + line + "\n");
  ASSERT_EQ(mount(copy.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr), 0)
      << std::strerror(errno);
  accountsAdded = true;
}

inline void EndAccountsForThisThread() {
  if (!accountsAdded) return;
  EXPECT_EQ(umount2("/etc/passwd", MNT_DETACH), 0) << std::strerror(errno);
  accountsAdded = false;
}

inline const FolderRuleCase kFolderRuleCases[] = {
    {"the user's own folder", false, true,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0700, f, c);
     },
     "app/"},
    {"the user's folder that everyone may read", false, true,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0755, f, c);
     },
     "app/"},
    {"a folder everyone may write in", false, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0777, f, c);
     },
     "app/"},
    {"a folder a group of other users may write in", true, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0770, f, c);
       ASSERT_EQ(chown((r / "app").c_str(), static_cast<uid_t>(-1), 4242), 0);
     },
     "app/"},
    // The user private group of Debian and Ubuntu, whose umask 002 makes every folder so: root's
    // group is such a group (named after root, its primary group, no other member).
    {"a folder the owner's private group may write in", true, true,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0770, f, c);
       ASSERT_EQ(chown((r / "app").c_str(), 0, 0), 0);
     },
     "app/"},
    // A user private group is private only while nobody else has it as their primary group: such
    // an account is in the group without being listed in it.
    {"a folder of a private group that another account has as its primary group", true, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0770, f, c);
       ASSERT_EQ(chown((r / "app").c_str(), 0, 0), 0);
       AddAccountForThisThread(r, "intruder:x:4242:0::/nonexistent:/usr/sbin/nologin");
     },
     "app/", true},
    {"a shared folder with the sticky bit", false, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 01777, f, c);
     },
     "app/"},
    {"a link planted in a folder everyone may write in", false, false,
     [](const TempFolder& r, const std::string& f, const std::string&) {
       MakeDecoy(r);
       MakeFolderWithMode(r, "app", 0777);
       LinkAt(r / ("app/" + f), r / "home/.bashrc");
     },
     "home/.bashrc"},
    {"a dotfile manager's link between the user's own folders", false, true,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       MakeDecoy(r);
       MakeFolderWithMode(r, "app", 0700);
       MakeFolderWithMode(r, "dotfiles", 0755);
       WriteFile(r / "dotfiles/kept", c);
       LinkAt(r / ("app/" + f), "../dotfiles/kept");
     },
     "dotfiles/kept"},
    {"a link into a folder everyone may write in", false, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       MakeDecoy(r);
       MakeFolderWithMode(r, "app", 0700);
       MakeFolderWithMode(r, "drop", 0777);
       WriteFile(r / "drop/kept", c);
       LinkAt(r / ("app/" + f), "../drop/kept");
     },
     "drop/kept"},
    {"a chain of links through a folder everyone may write in", false, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       MakeDecoy(r);
       MakeFolderWithMode(r, "app", 0700);
       MakeFolderWithMode(r, "drop", 0777);
       MakeFolderWithMode(r, "dotfiles", 0700);
       WriteFile(r / "dotfiles/kept", c);
       LinkAt(r / "drop/hop", r / "dotfiles/kept");
       LinkAt(r / ("app/" + f), "../drop/hop");
     },
     "dotfiles/kept"},
    {"another user's folder", true, false,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0755, f, c);
       ASSERT_EQ(chown((r / "app").c_str(), 4242, 4242), 0);
     },
     "app/"},
    {"a folder of root's that others may read (a copy in /opt)", true, true,
     [](const TempFolder& r, const std::string& f, const std::string& c) {
       PlainFileIn(r, 0755, f, c);
       ASSERT_EQ(chown((r / "app").c_str(), 0, 0), 0);
     },
     "app/"},
};

/// Runs `check` for every row that can be made by this user, each in a fresh scratch folder.
inline void ForEachFolderRule(
    const std::function<void(const FolderRuleCase&, const TempFolder&)>& check) {
  for (const FolderRuleCase& row : kFolderRuleCases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && geteuid() != 0) {
      std::cout << "skipped (needs root): " << row.name << "\n";
      continue;
    }
    if (row.needsMounts && !CanMountForThisThread()) {
      std::cout << "skipped (needs a mount namespace): " << row.name << "\n";
      continue;
    }
    const TempFolder root;
    check(row, root);
    EndAccountsForThisThread();
  }
}
