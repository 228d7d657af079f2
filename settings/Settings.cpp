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

  const ScreenSize screen = PrimaryScreenSize();
  const int32_t W = screen.width;
  const int32_t H = screen.height - 32;

  try {
    const Json::Value& main = Group(root, "frmMain");
    frmMain.AppWidth = main.get("AppWidth", 350).asInt();
    frmMain.AppHeight = main.get("AppHeight", 300).asInt();
    if (frmMain.AppWidth < 250 || frmMain.AppWidth > W + 20) frmMain.AppWidth = 250;
    if (frmMain.AppHeight < 200 || frmMain.AppHeight > H + 20) frmMain.AppHeight = 200;
    frmMain.AppPositionX = main.get("AppPositionX", 30).asInt();
    frmMain.AppPositionY = main.get("AppPositionY", 30).asInt();
    if (frmMain.AppPositionX < 0) frmMain.AppPositionX = 0;
    if (frmMain.AppPositionY < 0) frmMain.AppPositionY = 0;
    if (frmMain.AppPositionX > W - frmMain.AppWidth) frmMain.AppPositionX = W - frmMain.AppWidth;
    if (frmMain.AppPositionY > H - frmMain.AppHeight) frmMain.AppPositionY = H - frmMain.AppHeight;
    frmMain.Maximized = main.get("Maximized", false).asBool();
    frmMain.AlwaysOnTop = main.get("AlwaysOnTop", false).asBool();

    const Json::Value& logging = Group(root, "Logging");
    Logging.LogToFile = logging.get("LogToFile", false).asBool();
    Logging.Flush = logging.get("Flush", Logging.Flush).asBool();
    Logging.MaxFileSize = logging.get("MaxFileSize", Logging.MaxFileSize).asInt();
    if (Logging.MaxFileSize < 0) Logging.MaxFileSize = kDefaultMaxFileSize;
    Logging.MaxUiLogLines = logging.get("MaxUiLogLines", 5000u).asUInt();

    const Json::Value* totp = Member(root, "Totp");
    if (totp != nullptr && totp->type() == Json::objectValue) {
      if (const Json::Value* stored = Member(*totp, "Password")) {
        std::string storedText = SecretText(*stored);
        UnprotectResult secret = Unprotect(storedText);
        if (secret.status == UnprotectStatus::Unavailable) {
          // Kept as it is, so that Write puts it back and a keyring that is locked or away
          // today does not lose the secret for good.
          Totp.keptProtected_ = storedText;
          Totp.openedProtected_.clear();
          LogLine("the stored secret cannot be turned back now (" + secret.reason +
                  "); it is kept in the file unchanged");
        } else {
          Totp.Password = secret.secret;
          Totp.keptProtected_.clear();
          Totp.openedProtected_.clear();
          if (secret.status == UnprotectStatus::Unprotected) {
            Totp.openedProtected_ = storedText;
            LogLine("the stored secret was opened with the key from the " + secret.store);
          }
        }
        WipeSecret(secret.secret);
        WipeSecret(storedText);
      }
      Totp.StorePasswordInFile =
          totp->get("StorePasswordInFile", Totp.StorePasswordInFile).asBool();
      Totp.RefreshAutomatically =
          totp->get("RefreshAutomatically", Totp.RefreshAutomatically).asBool();
    }
  } catch (const std::exception& e) {
    backupPending_ = path;
    LogLine(path + " was read only in part (" + e.what() + ")");
    return 1;
  }
  return 0;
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

  int status = 0;
  std::string text;
  try {
    Json::Value root(Json::objectValue);
    Json::Value& main = root["frmMain"];
    main["AppWidth"] = Json::Value(static_cast<Json::Int>(frmMain.AppWidth));
    main["AppHeight"] = Json::Value(static_cast<Json::Int>(frmMain.AppHeight));
    main["AppPositionX"] = Json::Value(static_cast<Json::Int>(frmMain.AppPositionX));
    main["AppPositionY"] = Json::Value(static_cast<Json::Int>(frmMain.AppPositionY));
    main["Maximized"] = Json::Value(frmMain.Maximized);
    main["AlwaysOnTop"] = Json::Value(frmMain.AlwaysOnTop);

    Json::Value& logging = root["Logging"];
    logging["LogToFile"] = Json::Value(Logging.LogToFile);
    logging["Flush"] = Json::Value(Logging.Flush);
    logging["MaxFileSize"] = Json::Value(static_cast<Json::Int>(Logging.MaxFileSize));
    logging["MaxUiLogLines"] = Json::Value(static_cast<Json::UInt>(Logging.MaxUiLogLines));

    Json::Value& totp = root["Totp"] = Json::Value(Json::objectValue);
    if (Totp.StorePasswordInFile) {
      if (!Totp.Password.empty()) {
        std::string note;
        const std::string sealed = Protect(Totp.Password, &note);
        if (!sealed.empty()) {
          totp["Password"] = sealed;
          LogLine("the secret is stored with the key from the " + note);
        } else {
          status = 1;
          // Better the value the file held than none: the secret is not lost with the store.
          const std::string& previous =
              !Totp.keptProtected_.empty() ? Totp.keptProtected_ : Totp.openedProtected_;
          if (!previous.empty()) totp["Password"] = previous;
          LogLine("the secret cannot be protected, so it is not stored in the file" +
                  std::string(previous.empty() ? "" : " (the protected value read is kept)") +
                  ": " + note);
        }
      } else if (!Totp.keptProtected_.empty()) {
        totp["Password"] = Totp.keptProtected_;
      } else {
        totp["Password"] = "";
      }
    }
    totp["StorePasswordInFile"] = Json::Value(Totp.StorePasswordInFile);
    totp["RefreshAutomatically"] = Json::Value(Totp.RefreshAutomatically);

    text = Json::StyledWriter().write(root);
  } catch (const std::exception& e) {
    LogLine(std::string("the settings cannot be written: ") + e.what());
    return 1;
  }

  if (!ReplaceFile(path, text, problem)) {
    LogLine("the settings cannot be written: " + problem);
    return 1;
  }
  return status;
}
