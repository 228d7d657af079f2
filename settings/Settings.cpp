#include "settings/Settings.h"

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "log/Log.h"
#include "platform/base/Files.h"
#include "platform/base/Screen.h"
#include "platform/protect/Protect.h"

Settings appSettings;

const Settings::_frmMain Settings::kDefaultMainWindow = {.AppPositionX = 30,
                                                         .AppPositionY = 30,
                                                         .AppHeight = 300,
                                                         .AppWidth = 350,
                                                         .Maximized = false,
                                                         .AlwaysOnTop = false,
                                                         .TrayIcon = false,
                                                         .CopyShortcut = ""};
const Settings::_Logging Settings::kDefaultLogging = {
    .LogToFile = false, .Flush = false, .MaxFileSize = 10485760, .MaxUiLogLines = 5000};

namespace {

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

// The reader of the keys that this program added to the file's groups. An older build reads a
// file that holds them as if they were not there, so a value here that this build cannot use must
// not make the file unreadable either: a value of the wrong JSON type (a null included) or outside
// its limits reads as the key's fallback, and the log says which key and why, without echoing the
// value; an absent key reads as the fallback without a word. Nothing here throws, so the read's
// status and the other fields are what they would be without the key.
//
//   const AddedKeys main(root, "frmMain");
//   s.frmMain.TrayIcon = main.Bool("TrayIcon", Settings::kDefaultMainWindow.TrayIcon);
class AddedKeys {
 public:
  AddedKeys(const Json::Value& root, std::string_view group)
      : group_(group), values_(Member(root, group)) {}

  // true or false.
  bool Bool(std::string_view key, bool fallback) const {
    const Json::Value* value = Find(key);
    if (value == nullptr) return fallback;
    if (value->isBool()) return value->asBool();
    return Refuse(key, KindOf(*value) + ", not true or false", fallback ? "true" : "false",
                  fallback);
  }

  // A whole number from `lowest` to `highest`; a number with a fraction is of the wrong type.
  int32_t Int(std::string_view key, int32_t lowest, int32_t highest, int32_t fallback) const {
    const Json::Value* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->isNumeric() || std::trunc(value->asDouble()) != value->asDouble()) {
      return Refuse(key,
                    (value->isNumeric() ? "a fraction" : KindOf(*value)) + ", not a whole number",
                    std::to_string(fallback), fallback);
    }
    // A whole number too large for 64 bits is a real number to jsoncpp.
    if (!value->isInt64() || value->asInt64() < lowest || value->asInt64() > highest) {
      return Refuse(key, "outside " + std::to_string(lowest) + " to " + std::to_string(highest),
                    std::to_string(fallback), fallback);
    }
    return static_cast<int32_t>(value->asInt64());
  }

  // A string of at most `maxBytes` bytes that `valid` (when given) accepts.
  std::string String(std::string_view key, const std::string& fallback, size_t maxBytes,
                     bool (*valid)(std::string_view) = nullptr) const {
    const Json::Value* value = Find(key);
    if (value == nullptr) return fallback;
    const std::string shown = "\"" + fallback + "\"";
    if (!value->isString()) return Refuse(key, KindOf(*value) + ", not a string", shown, fallback);
    const char* begin = nullptr;
    const char* end = nullptr;
    value->getString(&begin, &end);
    const std::string_view text(begin, static_cast<size_t>(end - begin));
    if (text.size() > maxBytes) {
      return Refuse(key, "longer than " + std::to_string(maxBytes) + " bytes", shown, fallback);
    }
    if (valid != nullptr && !valid(text)) return Refuse(key, "not understood", shown, fallback);
    return std::string(text);
  }

 private:
  const Json::Value* Find(std::string_view key) const {
    return values_ != nullptr ? Member(*values_, key) : nullptr;
  }

  static std::string KindOf(const Json::Value& value) {
    switch (value.type()) {
      case Json::nullValue:
        return "null";
      case Json::intValue:
      case Json::uintValue:
      case Json::realValue:
        return "a number";
      case Json::stringValue:
        return "a string";
      case Json::booleanValue:
        return "true or false";
      case Json::arrayValue:
        return "a list";
      case Json::objectValue:
        return "an object";
    }
    return "of an unknown kind";
  }

  template <class T>
  T Refuse(std::string_view key, const std::string& why, const std::string& shown,
           T fallback) const {
    LogLine("\"" + std::string(key) + "\" in \"" + std::string(group_) + "\" is " + why +
            "; it reads as " + shown);
    return fallback;
  }

  std::string_view group_;
  const Json::Value* values_;  // the group, or null when the file has none
};

// Every added key, read before the keys the file format has always had, so that a conversion error
// there (which stops the read) leaves them as the file gives them.
void ReadAddedKeys(const Json::Value& root, Settings& s) {
  const AddedKeys main(root, "frmMain");
  s.frmMain.TrayIcon = main.Bool("TrayIcon", Settings::kDefaultMainWindow.TrayIcon);
  // The longest key sequence of four keys with every modifier is far below this.
  s.frmMain.CopyShortcut =
      main.String("CopyShortcut", Settings::kDefaultMainWindow.CopyShortcut, 256);
  // The TOTP group is left alone by a file that has none, as its other fields are.
  const Json::Value* totpGroup = Member(root, "Totp");
  if (totpGroup != nullptr && totpGroup->isObject()) {
    const AddedKeys totp(root, "Totp");
    s.Totp.ClearClipboardAfter =
        totp.Int("ClearClipboardAfter", 0, Settings::_Totp::kMaxClearClipboardAfter,
                 Settings::_Totp::kDefaultClearClipboardAfter);
  }
}

// A thousand times any real settings file; a larger one is not taken for one, and reading it
// would hold up the start (a link to /dev/zero would read until memory runs out).
constexpr size_t kMaxFileBytes = size_t{1} << 20;

void ReadMainWindow(const Json::Value& group, const ScreenSize& screen, Settings::_frmMain& main) {
  const Settings::_frmMain& defaults = Settings::kDefaultMainWindow;
  // The window is kept on the primary screen, whose usable height leaves room for a task bar.
  const int32_t W = screen.width;
  const int32_t H = screen.height - 32;
  main.AppWidth = group.get("AppWidth", defaults.AppWidth).asInt();
  main.AppHeight = group.get("AppHeight", defaults.AppHeight).asInt();
  if (main.AppWidth < 250 || main.AppWidth > W + 20) main.AppWidth = 250;
  if (main.AppHeight < 200 || main.AppHeight > H + 20) main.AppHeight = 200;
  main.AppPositionX = group.get("AppPositionX", defaults.AppPositionX).asInt();
  main.AppPositionY = group.get("AppPositionY", defaults.AppPositionY).asInt();
  if (main.AppPositionX < 0) main.AppPositionX = 0;
  if (main.AppPositionY < 0) main.AppPositionY = 0;
  if (main.AppPositionX > W - main.AppWidth) main.AppPositionX = W - main.AppWidth;
  if (main.AppPositionY > H - main.AppHeight) main.AppPositionY = H - main.AppHeight;
  main.Maximized = group.get("Maximized", defaults.Maximized).asBool();
  main.AlwaysOnTop = group.get("AlwaysOnTop", defaults.AlwaysOnTop).asBool();
}

Json::Value MainWindowJson(const Settings::_frmMain& main) {
  Json::Value group(Json::objectValue);
  group["AppWidth"] = Json::Value(static_cast<Json::Int>(main.AppWidth));
  group["AppHeight"] = Json::Value(static_cast<Json::Int>(main.AppHeight));
  group["AppPositionX"] = Json::Value(static_cast<Json::Int>(main.AppPositionX));
  group["AppPositionY"] = Json::Value(static_cast<Json::Int>(main.AppPositionY));
  group["Maximized"] = Json::Value(main.Maximized);
  group["AlwaysOnTop"] = Json::Value(main.AlwaysOnTop);
  group["TrayIcon"] = Json::Value(main.TrayIcon);
  if (!main.CopyShortcut.empty()) group["CopyShortcut"] = Json::Value(main.CopyShortcut);
  return group;
}

void ReadLogging(const Json::Value& group, Settings::_Logging& logging) {
  const Settings::_Logging& defaults = Settings::kDefaultLogging;
  logging.LogToFile = group.get("LogToFile", defaults.LogToFile).asBool();
  logging.Flush = group.get("Flush", logging.Flush).asBool();
  logging.MaxFileSize = group.get("MaxFileSize", logging.MaxFileSize).asInt();
  if (logging.MaxFileSize < 0) logging.MaxFileSize = defaults.MaxFileSize;
  logging.MaxUiLogLines = group.get("MaxUiLogLines", defaults.MaxUiLogLines).asUInt();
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
  frmMain = kDefaultMainWindow;
  Logging = kDefaultLogging;
}

int Settings::Read(const std::string& path) { return Read(path, PrimaryScreenSize()); }

int Settings::Read(const std::string& path, const ScreenSize& screen) {
  Default();
  backupPending_.clear();

  std::string text;
  std::string problem;
  std::string target;
  // A link or a file planted by someone who can write in the folder is not taken for ours; nor
  // is a file in another user's folder. Write refuses the same folders.
  if (!FollowTrustedLinks(path, target, problem)) {
    backupPending_ = path;
    backupSeen_.reset();
    LogLine(problem + ", so " + path + " is neither read nor written; defaults are used");
    return 2;
  }
  FileIdentity seen;
  const ReadStatus found = ReadRegularFile(target, kMaxFileBytes, text, seen, problem);
  backupSeen_ = std::make_shared<const FileIdentity>(seen);
  Json::Value root;
  bool parsed = false;
  if (found == ReadStatus::Read) {
    try {
      Json::Reader reader;
      parsed = reader.parse(text, root, true);
    } catch (const std::exception&) {
      parsed = false;  // jsoncpp throws for nesting deeper than it is willing to follow
    }
  }
  if (!parsed) {
    switch (found) {
      case ReadStatus::Missing:
        break;
      case ReadStatus::NotRegular:
        // Nothing to keep, and Write leaves it alone too.
        LogLine(problem + "; defaults are used");
        break;
      case ReadStatus::Read:
        if (text.empty()) break;  // an empty file holds nothing to lose
        backupPending_ = path;
        LogLine(path + " is not valid JSON; defaults are used");
        break;
      case ReadStatus::TooLarge:
      case ReadStatus::Failed:
        backupPending_ = path;
        LogLine(problem + "; defaults are used");
        break;
    }
    return 2;
  }

  // A conversion error in any group stops the read there: the groups after it stay unread.
  ReadAddedKeys(root, *this);
  try {
    ReadMainWindow(Group(root, "frmMain"), screen, frmMain);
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
        storedSecret_ = {};
        break;
      case UnprotectStatus::Unprotected:
        Totp.Password = secret.secret;
        storedSecret_ = {StoredSecret::Found::Opened, storedText, FingerprintOf(secret.secret)};
        LogLine("the stored secret was opened with the key from the " + secret.store);
        break;
      case UnprotectStatus::Unavailable:
        // Kept as it is, so that Write puts it back and a keyring that is locked or away today
        // does not lose the secret for good.
        storedSecret_ = {StoredSecret::Found::Unopened, storedText, {}, secret.locked};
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
  std::string target;
  if (!FollowTrustedLinks(path, target, problem)) {
    LogLine(problem + ", so the settings are not written to " + path);
    return 1;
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

  // Whatever file the write replaces is kept, unless it is the version this record holds whole:
  // the one Read took over completely, or the one the last Write made.
  std::optional<FileIdentity> own;
  if (backupPending_.empty() && backupSeen_) own = *backupSeen_;
  const std::string backup = path + ".bak";
  ReplaceOutcome outcome;
  // The file the links were followed to when they were checked; the copy stays beside `path`.
  if (ReplaceFileKeepingCopy(target, text, 0600, own, backup, outcome, problem) !=
      WriteStatus::Written) {
    LogLine("the settings cannot be written: " + problem + "; " + path + " is left as it is");
    return 1;
  }
  if (outcome.replaced == Replaced::Kept) {
    if (!backupPending_.empty() && backupSeen_ && outcome.old == *backupSeen_) {
      LogLine(path + " was not read completely; the old file is kept as " + backup);
    } else {
      LogLine(path + " has changed since it was read (written by another program?); the file " +
              "replaced is kept as " + backup);
    }
  }
  backupSeen_ = std::make_shared<const FileIdentity>(outcome.written);
  backupPending_.clear();
  return secretStored ? 0 : 1;
}

bool Settings::KeptSecretIsLocked() const {
  return storedSecret_.found == StoredSecret::Found::Unopened && storedSecret_.locked;
}

Json::Value Settings::TotpJson(bool& secretStored) const {
  Json::Value group(Json::objectValue);
  const StoredSecret& stored = storedSecret_;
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
  group["ClearClipboardAfter"] = Json::Value(Totp.ClearClipboardAfter);
  return group;
}
