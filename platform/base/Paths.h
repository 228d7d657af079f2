// File names of the program: the executable and the files named after it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/base/ScopedForTesting.h"

/// Full path of the running executable, links resolved (/proc/self/exe); "" if it cannot be read.
/// Also while the file has been replaced under the running program (an upgrade, a reinstall):
/// the path it was started from, without the kernel's " (deleted)" mark.
std::string ExeName();

/// The program's path from the text of /proc/self/exe, `link`, for the running program's file
/// (`device`, `inode`): `link` without a trailing " (deleted)" unless the file under that very
/// name is the running one (a program that is really named so).
std::string ExePathFromLink(const std::string& link, dev_t device, ino_t inode);

/// Makes ExeName return `path` while the guard lives (tests place the files named after the
/// executable in a scratch folder); the path in place before comes back at its end.
class ScopedExeNameForTesting : public ScopedForTesting<std::string> {
 public:
  explicit ScopedExeNameForTesting(std::string path);
};

/// `path` with the extension of its last component replaced by `ext` (which includes the dot),
/// or `ext` appended when that component has none. Dots in folder names are not extensions:
/// ChangeFileExt("/opt/a.b/ventrask", ".json") is "/opt/a.b/ventrask.json". A leading dot of the
/// last component (".profile") does not start an extension.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

/// Where the program keeps its settings file and its log.
enum class FileLayout {
  /// Beside the executable, named after it: ventrask.json and ventrask.log next to ventrask
  /// (a copy in a folder of its own, the build tree, an installation for one user).
  BesideExecutable,
  /// The user's XDG base directories: the settings in
  /// $XDG_CONFIG_HOME/ventrask/, the log in $XDG_STATE_HOME/ventrask/ (a system package, whose
  /// executable lies in a folder nobody may write).
  UserFolders,
};

/// The layout of this build: BesideExecutable unless it was configured with VENTRASK_PORTABLE
/// OFF, or the one a ScopedFileLayoutForTesting has chosen.
FileLayout CurrentFileLayout();

/// Full path of the settings file: ChangeFileExt(ExeName(), ".json") beside the executable, or
/// $XDG_CONFIG_HOME/ventrask/ventrask.json ($HOME/.config when the variable is unset, empty or
/// not absolute). In the user layout the folder is created (mode 0700) when missing; the name
/// is returned even when that fails, and writing the file then fails.
std::string SettingsFileName();

/// Full path of the log file: ChangeFileExt(ExeName(), ".log") beside the executable, or
/// $XDG_STATE_HOME/ventrask/ventrask.log ($HOME/.local/state by default), its folder created
/// as for SettingsFileName.
std::string LogFileName();

/// Chooses the layout while it exists, so that both are tested in one build; the previous
/// choice comes back on destruction.
class ScopedFileLayoutForTesting : public ScopedForTesting<std::optional<FileLayout>> {
 public:
  explicit ScopedFileLayoutForTesting(FileLayout layout);
};
