#include "platform/base/Autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

// What the session reads of an entry: the keys of its [Desktop Entry] group.
struct EntryKeys {
  bool marker = false;       // ours
  bool switchedOff = false;  // by a desktop's autostart manager
};

EntryKeys ReadKeys(std::string_view text) {
  EntryKeys keys;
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
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (key == kMarker && value == "true") keys.marker = true;
    // The freedesktop desktop-entry switch, and GNOME's own.
    if ((key == "Hidden" && value == "true") ||
        (key == "X-GNOME-Autostart-enabled" && value == "false")) {
      keys.switchedOff = true;
    }
  }
  return keys;
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2;
      point = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      point = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and points beyond Unicode are not UTF-8 either.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

// What is at the path, and the text of the file when it is a regular one (the end of a chain
// of links through trusted folders only).
struct Found {
  AutostartState state = AutostartState::Foreign;
  std::string text;
  std::string file;       // where the links at the path end
  std::string untrusted;  // why a folder on the way is not trusted; "" when all are
};

Found Look(const std::string& path) {
  Found found;
  if (!FollowTrustedLinks(path, found.file, found.untrusted)) return found;
  FileIdentity identity;
  std::string problem;
  switch (ReadRegularFile(found.file, kMaxEntryBytes, found.text, identity, problem)) {
    case ReadStatus::Read: {
      const EntryKeys keys = ReadKeys(found.text);
      found.state = !keys.marker       ? AutostartState::Foreign
                    : keys.switchedOff ? AutostartState::OursOff
                                       : AutostartState::Ours;
      break;
    }
    case ReadStatus::Missing: {
      // A link that names nothing is still something at the path, and not ours.
      struct stat st {};
      found.state =
          lstat(path.c_str(), &st) == 0 ? AutostartState::Foreign : AutostartState::Absent;
      break;
    }
    default:
      break;
  }
  return found;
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

std::string ExecArgumentProblem(const std::string& argument) {
  for (const char c : argument) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "it holds a control character";
  }
  if (argument.find('%') != std::string::npos) {
    return "it holds a %, which the desktop sessions do not start";
  }
  if (!IsUtf8(argument)) return "it is not UTF-8 text";
  return {};
}

std::string ExecArgument(const std::string& argument) {
  if (!ExecArgumentProblem(argument).empty()) return {};
  // desktop entries, "The Exec key": reserved characters need the argument quoted,
  // and inside the quotes " ` $ \ take a backslash; the value's own string rules then double
  // every backslash.
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string quoted;
  bool needsQuotes = argument.empty();
  for (const char c : argument) {
    if (kReserved.find(c) != std::string_view::npos) needsQuotes = true;
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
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
         "X-GNOME-Autostart-enabled=true\n"
         // After the panel, so that the tray is there for the icon: GNOME waits the seconds,
         // KDE and LXQt wait for the panel itself.
         "X-GNOME-Autostart-Delay=2\n"
         "X-KDE-autostart-after=panel\n"
         "X-LXQt-Need-Tray=true\n" +
         std::string(kMarker) + "=true\n";
}

AutostartState AutostartStateOf(const std::string& path) { return Look(path).state; }

AutostartChange SetAutostart(const std::string& path, bool on, const std::string& command,
                             std::string& problem) {
  const Found found = Look(path);
  if (!found.untrusted.empty()) {
    problem = found.untrusted;
    return AutostartChange::Failed;
  }
  const AutostartState state = found.state;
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
    problem = "the program's path cannot be written in a desktop entry (" +
              ExecArgumentProblem(command) + "): " + command;
    return AutostartChange::Failed;
  }
  // Nothing to change: the file keeps its time and whatever watches the folder hears nothing.
  if (state == AutostartState::Ours && found.text == entry) return AutostartChange::Done;
  if (!MakeFolders(path.substr(0, path.rfind('/')), problem)) return AutostartChange::Failed;
  // Absent: made only if still nothing is there, so a file another program puts there meanwhile
  // is not replaced. Ours: replaced in one step, at the end of the trusted links.
  const bool absent = state == AutostartState::Absent;
  const WriteMode how = absent ? WriteMode::CreateOnly : WriteMode::AtPath;
  switch (WriteFileAtomically(absent ? path : found.file, entry, how, 0600, problem)) {
    case WriteStatus::Written:
      return AutostartChange::Done;
    case WriteStatus::Exists:
      return AutostartChange::Foreign;
    case WriteStatus::Failed:
      break;
  }
  return AutostartChange::Failed;
}
