#include "platform/base/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "config/BuildConfig.h"

namespace {
std::string& ExeNameForTesting() {
  static std::string path;
  return path;
}

constexpr FileLayout kBuildLayout =
    VENTRASK_PORTABLE ? FileLayout::BesideExecutable : FileLayout::UserFolders;
std::optional<FileLayout> layoutForTesting;

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// XDG base directories: a variable that is unset, empty or relative is ignored.
std::string BaseFolder(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return HomeFolder() + "/" + fallbackUnderHome;
}

// Creates `folder` and the missing folders above it, each with mode 0700, so that no other user
// can list what we keep there. An existing folder keeps its mode.
void MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (slash == std::string::npos) return;
  }
}

std::string InUserFolder(const char* variable, const char* fallbackUnderHome,
                         const char* fileName) {
  const std::string folder = BaseFolder(variable, fallbackUnderHome) + "/ventrask";
  MakeFolders(folder);
  return folder + "/" + fileName;
}
}  // namespace

ScopedExeNameForTesting::ScopedExeNameForTesting(std::string path)
    : ScopedForTesting(ExeNameForTesting(), std::move(path)) {}

FileLayout CurrentFileLayout() { return layoutForTesting.value_or(kBuildLayout); }

std::string SettingsFileName() {
  if (CurrentFileLayout() == FileLayout::BesideExecutable) return ChangeFileExt(ExeName(), ".json");
  return InUserFolder("XDG_CONFIG_HOME", ".config", "ventrask.json");
}

std::string LogFileName() {
  if (CurrentFileLayout() == FileLayout::BesideExecutable) return ChangeFileExt(ExeName(), ".log");
  return InUserFolder("XDG_STATE_HOME", ".local/state", "ventrask.log");
}

ScopedFileLayoutForTesting::ScopedFileLayoutForTesting(FileLayout layout)
    : ScopedForTesting(layoutForTesting, layout) {}

std::string ExePathFromLink(const std::string& link, dev_t device, ino_t inode) {
  static constexpr std::string_view kDeleted = " (deleted)";
  if (link.size() <= kDeleted.size() ||
      link.compare(link.size() - kDeleted.size(), kDeleted.size(), kDeleted) != 0) {
    return link;
  }
  // A program whose file really is named so is still there under that name.
  struct stat st {};
  if (stat(link.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) return link;
  return link.substr(0, link.size() - kDeleted.size());
}

std::string ExeName() {
  if (!ExeNameForTesting().empty()) return ExeNameForTesting();
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      // An upgrade or a reinstall that replaced the file while the program runs makes the
      // kernel mark the name; the settings still belong beside the program's path.
      struct stat running {};
      const std::string link(buffer.data(), static_cast<size_t>(n));
      if (stat("/proc/self/exe", &running) != 0) return link;
      return ExePathFromLink(link, running.st_dev, running.st_ino);
    }
    buffer.resize(buffer.size() * 2);  // readlink truncates silently; try a larger buffer
  }
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot <= nameStart) return path + ext;
  return path.substr(0, dot) + ext;
}
