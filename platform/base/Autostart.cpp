#include "platform/base/Autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/Files.h"
#include "platform/base/Paths.h"

namespace {

constexpr std::string_view kMarker = "X-Ventrask-Autostart";
// Far more than any entry of ours; a larger file is not ours.
constexpr size_t kMaxEntryBytes = 64 * 1024;

std::string ConfigHome() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config";
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Our marker counts only in the group the session reads, set to true.
bool CarriesMarker(std::string_view text) {
  bool inEntry = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with('[')) {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const size_t equals = line.find('=');
    if (!inEntry || equals == std::string_view::npos) continue;
    if (Trimmed(line.substr(0, equals)) == kMarker && Trimmed(line.substr(equals + 1)) == "true") {
      return true;
    }
  }
  return false;
}

// The missing folders of `folder`, each made 0700: nobody else need list what starts with the
// user's session.
bool MakeFolders(const std::string& folder, std::string& problem) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      problem = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string AutostartFileName(const std::string& desktopId) {
  return ConfigHome() + "/autostart/" + desktopId + ".desktop";
}

std::string ProgramCommand() {
  return CurrentFileLayout() == FileLayout::UserFolders ? "ventrask" : ExeName();
}

std::string ExecArgument(const std::string& argument) {
  // desktop entries, "The Exec key": reserved characters need the argument quoted,
  // and inside the quotes " ` $ \ take a backslash; the value's own string rules then double
  // every backslash, and a literal % is %%.
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string quoted;
  bool needsQuotes = argument.empty();
  for (const char c : argument) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    if (kReserved.find(c) != std::string_view::npos) needsQuotes = true;
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  if (needsQuotes) quoted = '"' + quoted + '"';
  std::string escaped;
  for (const char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string AutostartEntry(const std::string& command) {
  const std::string exec = ExecArgument(command);
  if (exec.empty()) return {};
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Ventrask\n"
         "Comment=Shows the current one-time password for your login\n"
         "Exec=" +
         exec +
         " --minimized\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n" +
         std::string(kMarker) + "=true\n";
}

AutostartState AutostartStateOf(const std::string& path) {
  std::string text;
  FileIdentity identity;
  std::string problem;
  switch (ReadRegularFile(path, kMaxEntryBytes, text, identity, problem)) {
    case ReadStatus::Read:
      return CarriesMarker(text) ? AutostartState::Ours : AutostartState::Foreign;
    case ReadStatus::Missing: {
      // A link that names nothing is still something at the path, and not ours.
      struct stat st {};
      return lstat(path.c_str(), &st) == 0 ? AutostartState::Foreign : AutostartState::Absent;
    }
    default:
      return AutostartState::Foreign;
  }
}

AutostartChange SetAutostart(const std::string& path, bool on, const std::string& command,
                             std::string& problem) {
  const AutostartState state = AutostartStateOf(path);
  if (state == AutostartState::Foreign) return AutostartChange::Foreign;
  if (!on) {
    if (state == AutostartState::Absent) return AutostartChange::Done;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      problem = path + ": " + std::strerror(errno);
      return AutostartChange::Failed;
    }
    return AutostartChange::Done;
  }
  const std::string entry = AutostartEntry(command);
  if (entry.empty()) {
    problem = "the program's path cannot be written in a desktop entry: " + command;
    return AutostartChange::Failed;
  }
  if (!MakeFolders(path.substr(0, path.rfind('/')), problem)) return AutostartChange::Failed;
  // Absent: made only if still nothing is there, so a file another program puts there meanwhile
  // is not replaced. Ours: replaced in one step.
  const WriteMode how =
      state == AutostartState::Absent ? WriteMode::CreateOnly : WriteMode::ThroughLinks;
  switch (WriteFileAtomically(path, entry, how, 0600, problem)) {
    case WriteStatus::Written:
      return AutostartChange::Done;
    case WriteStatus::Exists:
      return AutostartChange::Foreign;
    case WriteStatus::Failed:
      break;
  }
  return AutostartChange::Failed;
}
