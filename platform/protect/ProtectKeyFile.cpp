// The key store for systems without a Secret Service: a file that only the user can read.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/Files.h"
#include "platform/protect/ProtectStore.h"

namespace protect_store {
namespace {

constexpr const char* kFolder = "ventrask";
constexpr const char* kFile = "key";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The XDG base directory rules: a relative $XDG_DATA_HOME is ignored.
std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}

std::string Problem(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Makes every missing folder of `path` with mode 0700, as the XDG rules ask for.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// A key file that someone else owns or can read or write is not trusted: another user could
// have read the key or planted their own.
KeyAnswer CheckOwnership(const struct stat& st, const std::string& what, mode_t forbidden) {
  if (st.st_uid != geteuid()) return {KeyStatus::Failed, what + " is not owned by the user"};
  if ((st.st_mode & forbidden) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    return {KeyStatus::Failed, what + " is open to other users (mode " + mode + ")"};
  }
  return {KeyStatus::Found, ""};
}

KeyAnswer ReadKey(int folder, Key& key) {
  // Never through a link, and never waiting on a FIFO planted in place of the key.
  std::string problem;
  const Fd file = OpenRegularFile(folder, kFile, O_RDONLY | O_NOFOLLOW, 0, problem);
  if (!file) {
    if (errno == ENOENT) return {KeyStatus::Absent, "no key file"};
    if (errno == EINVAL) return {KeyStatus::Failed, "the key file is not a regular file"};
    return {KeyStatus::Failed, Problem("the key file cannot be opened", errno)};
  }
  struct stat st {};
  if (fstat(file.get(), &st) != 0) return {KeyStatus::Failed, Problem("key file", errno)};
  KeyAnswer owned = CheckOwnership(st, "the key file", 0077);
  if (owned.status != KeyStatus::Found) return owned;
  if (st.st_size != static_cast<off_t>(kKeySize)) {
    return {KeyStatus::Failed, "the key file does not hold a key"};
  }
  if (!ReadExactly(file.get(), key.data(), kKeySize, problem)) {
    return {KeyStatus::Failed, "the key file cannot be read: " + problem};
  }
  return {KeyStatus::Found, ""};
}

// Makes a new key file, never replacing one: a second instance that races us either finds no key
// or a whole one, and the first key made wins.
KeyAnswer CreateKey(const std::string& folderPath, int folder, Key& key) {
  RandomKey(key);
  std::string problem;
  const std::string_view bytes(reinterpret_cast<const char*>(key.data()), kKeySize);
  switch (
      WriteFileAtomically(folderPath + "/" + kFile, bytes, WriteMode::CreateOnly, 0600, problem)) {
    case WriteStatus::Written:
      return {KeyStatus::Found, ""};
    case WriteStatus::Exists:
      return ReadKey(folder, key);
    case WriteStatus::Failed:
      break;
  }
  return {KeyStatus::Failed, "the key file cannot be made: " + problem};
}

}  // namespace

bool ReadExactly(int fd, unsigned char* out, size_t size, std::string& problem) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::strerror(errno);
      return false;
    }
    // The end of the data sets no errno: whatever it holds is left from an earlier call.
    if (n == 0) {
      problem = "it ends after " + std::to_string(done) + " of " + std::to_string(size) + " bytes";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string KeyFilePath() {
  const std::string data = DataHome();
  return data.empty() ? "" : data + "/" + kFolder + "/" + kFile;
}

KeyAnswer KeyFileKey(Key& key, bool create) {
  const std::string data = DataHome();
  if (data.empty()) return {KeyStatus::Failed, "the home folder is not known"};
  const std::string folderPath = data + "/" + kFolder;
  if (create && !MakeFolders(folderPath)) {
    return {KeyStatus::Failed, Problem("the folder " + folderPath + " cannot be made", errno)};
  }
  const Fd folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) {
    if (errno == ENOENT) return {KeyStatus::Absent, "no key file"};
    return {KeyStatus::Failed, Problem("the folder " + folderPath + " cannot be opened", errno)};
  }
  struct stat st {};
  if (fstat(folder.get(), &st) != 0) return {KeyStatus::Failed, Problem(folderPath, errno)};
  // Others may look into the folder, but not put files there.
  const std::string untrusted = UntrustedFolderReason(st, folderPath);
  if (!untrusted.empty()) return {KeyStatus::Failed, untrusted};

  KeyAnswer answer = ReadKey(folder.get(), key);
  if (answer.status == KeyStatus::Absent && create) return CreateKey(folderPath, folder.get(), key);
  return answer;
}

}  // namespace protect_store

namespace {

class KeyFileKeys final : public KeyStore {
 public:
  KeyStoreKind Kind() const override { return KeyStoreKind::KeyFile; }
  std::string Refused() override { return ""; }
  protect_store::KeyAnswer LoadKey(const std::string&, protect_store::Key& key) override {
    return protect_store::KeyFileKey(key, false);
  }
  protect_store::KeyAnswer SealingKey(protect_store::Key& key, std::string& id) override {
    id.clear();
    return protect_store::KeyFileKey(key, true);
  }
  PendingUnlock Unlock(const std::string&, KeyringUnlockDone, std::string& reason) override {
    reason = "the key file has no keyring to unlock";
    return {};
  }
};

}  // namespace

KeyStore& KeyFileStore() {
  static KeyFileKeys store;
  return store;
}
