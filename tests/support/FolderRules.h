// One table of folders, and of links between them, that the program's own files (settings, log)
// may or may not be kept in: a folder someone else can write in or owns is refused, and so is
// any link that passes through one. The files test, the settings test and the log test each run
// it against their own reader or writer.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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
  const char* target;  // relative to the scratch folder; "app/<file>" is written as "app/"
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
    const TempFolder root;
    check(row, root);
  }
}
