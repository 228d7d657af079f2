#include "Settings.h"

#include <fcntl.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "Log.h"
#include "Protect.h"
#include "Screen.h"

Settings appSettings;

namespace {

constexpr int32_t kDefaultMaxFileSize = 10485760;

void LogLine(const std::string& line) {
  CSingleton<CLog>::Instance()->Write("Settings: %s\n", line.c_str());
}

const Json::Value* Member(const Json::Value& object, std::string_view key) {
  if (!object.isObject()) return nullptr;
  return object.find(key.data(), key.data() + key.size());
}

// A missing group reads as an empty one, and so does one that is there but not an object.
const Json::Value& Group(const Json::Value& root, std::string_view key) {
  static const Json::Value empty(Json::objectValue);
  const Json::Value* group = Member(root, key);
  return group != nullptr && group->isObject() ? *group : empty;
}

// jsoncpp's asString() also turns numbers and booleans into text; a secret is only ever a
// string (or a null, which reads as the empty one).
std::string SecretText(const Json::Value& value) {
  if (!value.isString() && !value.isNull()) {
    throw Json::LogicError("Password is not a string");
  }
  return value.asString();
}

enum class FileText { Read, Missing, Unreadable };

FileText ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return errno == ENOENT ? FileText::Missing : FileText::Unreadable;
  char buffer[8192];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    text.clear();
    return FileText::Unreadable;
  }
  return FileText::Read;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Replaces `path` by a file holding `text`: written under a temporary name in the same folder,
// flushed to the disk, then renamed over the old file, so that at every moment the name holds
// either the whole old file or the whole new one.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& problem) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) {
    problem = "cannot create a file beside " + path + ": " + std::strerror(errno);
    return false;
  }
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    problem = std::strerror(errno);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
            std::fflush(file) == 0 && fsync(fd) == 0;
  if (!ok) problem = "cannot write " + temp + ": " + std::strerror(errno);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    problem = "cannot write " + temp + ": " + std::strerror(errno);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    problem = "cannot replace " + path + ": " + std::strerror(errno);
  }
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk only with the folder.
  const int folder = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

// Keeps the file at `path` as `path`.bak. A hard link needs no read access and copies nothing;
// where links are not possible the bytes are copied.
bool KeepBackup(const std::string& path, std::string& problem) {
  const std::string backup = path + ".bak";
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // gone since it was read: nothing left to keep
    problem = "cannot look at " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string link = backup + ".link";
  unlink(link.c_str());
  if (::link(path.c_str(), link.c_str()) == 0) {
    if (std::rename(link.c_str(), backup.c_str()) == 0) return true;
    unlink(link.c_str());
  }
  std::string text;
  if (ReadWholeFile(path, text) != FileText::Read) {
    problem = "cannot read " + path + " to keep a copy of it";
    return false;
  }
  return ReplaceFile(backup, text, problem);
}

void ReadMainWindow(const Json::Value& group, Settings::_frmMain& main) {
  // The window is kept on the primary screen, whose usable height leaves room for a task bar.
  const ScreenSize screen = PrimaryScreenSize();
  const int32_t W = screen.width;
  const int32_t H = screen.height - 32;
  main.AppWidth = group.get("AppWidth", 350).asInt();
  main.AppHeight = group.get("AppHeight", 300).asInt();
  if (main.AppWidth < 250 || main.AppWidth > W + 20) main.AppWidth = 250;
  if (main.AppHeight < 200 || main.AppHeight > H + 20) main.AppHeight = 200;
  main.AppPositionX = group.get("AppPositionX", 30).asInt();
  main.AppPositionY = group.get("AppPositionY", 30).asInt();
  if (main.AppPositionX < 0) main.AppPositionX = 0;
  if (main.AppPositionY < 0) main.AppPositionY = 0;
  if (main.AppPositionX > W - main.AppWidth) main.AppPositionX = W - main.AppWidth;
  if (main.AppPositionY > H - main.AppHeight) main.AppPositionY = H - main.AppHeight;
  main.Maximized = group.get("Maximized", false).asBool();
  main.AlwaysOnTop = group.get("AlwaysOnTop", false).asBool();
}

Json::Value MainWindowJson(const Settings::_frmMain& main) {
  Json::Value group(Json::objectValue);
  group["AppWidth"] = Json::Value(static_cast<Json::Int>(main.AppWidth));
  group["AppHeight"] = Json::Value(static_cast<Json::Int>(main.AppHeight));
  group["AppPositionX"] = Json::Value(static_cast<Json::Int>(main.AppPositionX));
  group["AppPositionY"] = Json::Value(static_cast<Json::Int>(main.AppPositionY));
  group["Maximized"] = Json::Value(main.Maximized);
  group["AlwaysOnTop"] = Json::Value(main.AlwaysOnTop);
  return group;
}

void ReadLogging(const Json::Value& group, Settings::_Logging& logging) {
  logging.LogToFile = group.get("LogToFile", false).asBool();
  logging.Flush = group.get("Flush", logging.Flush).asBool();
  logging.MaxFileSize = group.get("MaxFileSize", logging.MaxFileSize).asInt();
  if (logging.MaxFileSize < 0) logging.MaxFileSize = kDefaultMaxFileSize;
  logging.MaxUiLogLines = group.get("MaxUiLogLines", 5000u).asUInt();
}

Json::Value LoggingJson(const Settings::_Logging& logging) {
  Json::Value group(Json::objectValue);
  group["LogToFile"] = Json::Value(logging.LogToFile);
  group["Flush"] = Json::Value(logging.Flush);
  group["MaxFileSize"] = Json::Value(static_cast<Json::Int>(logging.MaxFileSize));
  group["MaxUiLogLines"] = Json::Value(static_cast<Json::UInt>(logging.MaxUiLogLines));
  return group;
}

}  // namespace

void Settings::Default() {
  frmMain.AppPositionX = 30;
  frmMain.AppPositionY = 30;
  frmMain.AppHeight = 300;
  frmMain.AppWidth = 350;
  frmMain.Maximized = false;
  frmMain.AlwaysOnTop = false;
  Logging.LogToFile = false;
  Logging.Flush = false;
  Logging.MaxFileSize = kDefaultMaxFileSize;
  Logging.MaxUiLogLines = 5000;
}

int Settings::Read(const std::string& path) {
  Default();
  backupPending_.clear();

  std::string text;
  const FileText found = ReadWholeFile(path, text);
  Json::Value root;
  bool parsed = false;
  try {
    Json::Reader reader;
    parsed = reader.parse(text, root, true);
  } catch (const std::exception&) {
    parsed = false;  // jsoncpp throws for nesting deeper than it is willing to follow
  }
  if (!parsed) {
    // A missing or empty file holds nothing to lose; anything else is kept before it is
    // replaced.
    if (found == FileText::Unreadable || (found == FileText::Read && !text.empty())) {
      backupPending_ = path;
      LogLine(path + " cannot be read or is not valid JSON; defaults are used");
    }
    return 2;
  }

  // A conversion error in any group stops the read there: the groups after it stay unread.
  try {
    ReadMainWindow(Group(root, "frmMain"), frmMain);
    ReadLogging(Group(root, "Logging"), Logging);
    const Json::Value* totp = Member(root, "Totp");
    if (totp != nullptr && totp->type() == Json::objectValue) ReadTotp(*totp);
  } catch (const std::exception& e) {
    backupPending_ = path;
    LogLine(path + " was read only in part (" + e.what() + ")");
    return 1;
  }
  return 0;
}

void Settings::ReadTotp(const Json::Value& group) {
  if (const Json::Value* stored = Member(group, "Password")) {
    std::string storedText = SecretText(*stored);
    UnprotectResult secret = Unprotect(storedText);
    switch (secret.status) {
      case UnprotectStatus::Plain:
        Totp.Password = secret.secret;
        Totp.stored_ = {};
        break;
      case UnprotectStatus::Unprotected:
        Totp.Password = secret.secret;
        Totp.stored_ = {StoredSecret::Found::Opened, storedText, FingerprintOf(secret.secret)};
        LogLine("the stored secret was opened with the key from the " + secret.store);
        break;
      case UnprotectStatus::Unavailable:
        // Kept as it is, so that Write puts it back and a keyring that is locked or away today
        // does not lose the secret for good.
        Totp.stored_ = {StoredSecret::Found::Unopened, storedText, {}};
        LogLine("the stored secret cannot be turned back now (" + secret.reason +
                "); it is kept in the file unchanged");
        break;
    }
    WipeSecret(secret.secret);
    WipeSecret(storedText);
  }
  Totp.StorePasswordInFile = group.get("StorePasswordInFile", Totp.StorePasswordInFile).asBool();
  Totp.RefreshAutomatically = group.get("RefreshAutomatically", Totp.RefreshAutomatically).asBool();
}

int Settings::Write(const std::string& path) {
  std::string problem;
  if (!backupPending_.empty() && backupPending_ == path) {
    if (!KeepBackup(path, problem)) {
      LogLine(path + " was not read completely and no copy of it can be kept (" + problem +
              "); it is left as it is");
      return 1;
    }
    LogLine(path + " was not read completely; the old file is kept as " + path + ".bak");
    backupPending_.clear();
  }

  bool secretStored = true;
  std::string text;
  try {
    Json::Value root(Json::objectValue);
    root["frmMain"] = MainWindowJson(frmMain);
    root["Logging"] = LoggingJson(Logging);
    root["Totp"] = TotpJson(secretStored);
    text = Json::StyledWriter().write(root);
  } catch (const std::exception& e) {
    LogLine(std::string("the settings cannot be written: ") + e.what());
    return 1;
  }

  if (!ReplaceFile(path, text, problem)) {
    LogLine("the settings cannot be written: " + problem);
    return 1;
  }
  return secretStored ? 0 : 1;
}

Json::Value Settings::TotpJson(bool& secretStored) const {
  Json::Value group(Json::objectValue);
  const StoredSecret& stored = Totp.stored_;
  const bool opened = stored.found == StoredSecret::Found::Opened &&
                      FingerprintOf(Totp.Password) == stored.fingerprint;
  switch (
      ChooseSecretAtWrite(Totp.StorePasswordInFile, Totp.Password.empty(), stored.found, opened)) {
    case SecretAtWrite::LeaveOut:
      break;
    case SecretAtWrite::Empty:
      group["Password"] = "";
      break;
    case SecretAtWrite::AsRead:
      group["Password"] = stored.text;
      break;
    case SecretAtWrite::Seal: {
      std::string note;
      const std::string sealed = Protect(Totp.Password, &note);
      if (!sealed.empty()) {
        group["Password"] = sealed;
        LogLine("the secret is stored with the key from the " + note);
      } else {
        // Never the value read instead: that would bring back a secret the user has replaced.
        secretStored = false;
        LogLine("the secret cannot be protected, so it is not stored in the file: " + note);
      }
      break;
    }
  }
  group["StorePasswordInFile"] = Json::Value(Totp.StorePasswordInFile);
  group["RefreshAutomatically"] = Json::Value(Totp.RefreshAutomatically);
  return group;
}
