#include "platform/base/Files.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path
constexpr const char kTempInfix[] = ".tmp.";
constexpr size_t kTempRandom = 6;
constexpr const char kTempSymbols[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Reason(int error) { return std::strerror(error); }

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsOurTempName(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kTempRandom || entry.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    if (std::strchr(kTempSymbols, entry[i]) == nullptr || entry[i] == '\0') return false;
  }
  return true;
}

std::string RandomSuffix() {
  unsigned char bytes[kTempRandom] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Only a name: a clash is caught by O_EXCL and another name is tried.
    static unsigned counter = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                        (static_cast<unsigned long>(getpid()) << 16) ^ ++counter * 2654435761u;
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ul + 1442695040888963407ul;
      b ^= static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kTempSymbols[b % (sizeof kTempSymbols - 1)];
  return suffix;
}

// The file that a chain of symbolic links at `path` ends in; `path` itself when it is no link.
// A link that names no file yet gives the name it would have.
bool ResolveLinks(std::string path, std::string& target, std::string& problem) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = path;
      return true;
    }
    std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), text.data(), text.size());
    if (n < 0 || static_cast<size_t>(n) >= text.size()) {
      problem = "cannot follow the link " + path + ": " + Reason(n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    text.resize(static_cast<size_t>(n));
    path = text.front() == '/' ? text : Folder(path) + "/" + text;
  }
  problem = "cannot follow the link " + path + ": " + Reason(ELOOP);
  return false;
}

// Removes what a writer killed between its temporary file and the rename left behind. A file
// counts as such only if its name is ours for `target`, it is a regular file of this user, and
// no writer still holds it (a running writer keeps its temporary file locked until the rename).
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsOurTempName(name, prefix)) continue;
    struct stat before {};
    if (fstatat(dirFd, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(before.st_mode) || before.st_uid != geteuid()) continue;
    const Fd file(openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file || flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat held {
    }, now{};
    if (fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != geteuid()) {
      continue;
    }
    // Unlinked by name: only while the name still stands for the file that is locked.
    if (fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      unlinkat(dirFd, name.c_str(), 0);
    }
  }
  closedir(dir);
}

// A new temporary file beside `target`, locked for as long as it is open (see RemoveLeftovers).
Fd MakeTempFile(const std::string& target, mode_t mode, std::string& temp, std::string& problem) {
  const std::string base = Folder(target) + "/" + BaseName(target) + kTempInfix;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = base + RandomSuffix();
    Fd file(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file) {
      if (errno == EEXIST) continue;
      problem = "cannot create a file beside " + target + ": " + Reason(errno);
      return {};
    }
    struct stat held {
    }, named{};
    // Between the open and the lock another writer's clean-up may have taken the file for a
    // leftover; then the name no longer stands for it, and a new one is made.
    if (flock(file.get(), LOCK_EX) == 0 && fstat(file.get(), &held) == 0 &&
        lstat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return file;
    }
  }
  problem = "cannot create a file beside " + target + ": " + Reason(EEXIST);
  return {};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void SyncFolder(const std::string& path) {
  const Fd folder(open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) fsync(folder.get());
}

}  // namespace

void Fd::reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) {
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

FileIdentity FileIdentity::Of(const struct stat& st) {
  FileIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = st.st_mtim;
  return id;
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

Fd OpenRegularFile(int dirFd, const std::string& path, int flags, mode_t mode, std::string& problem,
                   FileIdentity* identity) {
  const bool nofollow = (flags & O_NOFOLLOW) != 0;
  struct stat st {};
  // Looked at first, so that a device is not even opened (opening one can have effects of its
  // own); the descriptor is checked again below, which is what counts.
  if (fstatat(dirFd, path.c_str(), &st, nofollow ? AT_SYMLINK_NOFOLLOW : 0) == 0 &&
      !S_ISREG(st.st_mode)) {
    problem = path + " is not a regular file";
    errno = EINVAL;
    return {};
  }
  Fd file(openat(dirFd, path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
  if (!file) {
    problem = path + ": " + Reason(errno);
    return {};
  }
  if (fstat(file.get(), &st) != 0) {
    problem = path + ": " + Reason(errno);
    return {};
  }
  if (!S_ISREG(st.st_mode)) {
    problem = path + " is not a regular file";
    file.reset();
    errno = EINVAL;
    return {};
  }
  if ((flags & O_NONBLOCK) == 0) {
    const int status = fcntl(file.get(), F_GETFL);
    if (status >= 0) fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK);
  }
  if (identity != nullptr) *identity = FileIdentity::Of(st);
  return file;
}

ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text,
                           FileIdentity& identity, std::string& problem) {
  text.clear();
  identity = {};
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    problem = path + ": " + Reason(errno);
    return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  }
  identity = FileIdentity::Of(st);
  if (!S_ISREG(st.st_mode)) {
    problem = path + " is not a regular file";
    return ReadStatus::NotRegular;
  }
  const auto tooLarge = [&] {
    text.clear();
    problem = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return ReadStatus::TooLarge;
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();

  const Fd file = OpenRegularFile(AT_FDCWD, path, O_RDONLY, 0, problem, &identity);
  if (!file) {
    if (errno == ENOENT) return ReadStatus::Missing;
    return errno == EINVAL ? ReadStatus::NotRegular : ReadStatus::Failed;
  }
  if (static_cast<unsigned long long>(identity.size) > maxBytes) return tooLarge();
  text.reserve(static_cast<size_t>(identity.size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = "cannot read " + path + ": " + Reason(errno);
      text.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();  // it grew
    text.append(buffer, static_cast<size_t>(n));
  }
  return ReadStatus::Read;
}

WriteStatus WriteFileAtomically(const std::string& path, std::string_view bytes, WriteMode how,
                                mode_t mode, std::string& problem) {
  std::string target = path;
  if (how == WriteMode::ThroughLinks && !ResolveLinks(path, target, problem)) {
    return WriteStatus::Failed;
  }
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0) {
    if (how == WriteMode::CreateOnly) return WriteStatus::Exists;
    if (!S_ISREG(st.st_mode) && !(how == WriteMode::AtPath && S_ISLNK(st.st_mode))) {
      problem = target + " is not a regular file, so it is not replaced";
      return WriteStatus::Failed;
    }
  }

  RemoveLeftovers(Folder(target), BaseName(target) + kTempInfix);
  std::string temp;
  Fd file = MakeTempFile(target, mode, temp, problem);
  if (!file) return WriteStatus::Failed;
  const auto fail = [&](const std::string& what, int error) {
    unlink(temp.c_str());
    problem = what + ": " + Reason(error);
    return WriteStatus::Failed;
  };
  if (!WriteAll(file.get(), bytes) || fsync(file.get()) != 0) {
    const int error = errno;
    return fail("cannot write " + target, error);
  }

  if (how == WriteMode::CreateOnly) {
    if (link(temp.c_str(), target.c_str()) != 0) {
      const int error = errno;
      unlink(temp.c_str());
      if (error == EEXIST) return WriteStatus::Exists;
      problem = "cannot make " + target + ": " + Reason(error);
      return WriteStatus::Failed;
    }
    unlink(temp.c_str());
  } else if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    return fail("cannot replace " + target, error);
  }
  file.reset();  // the lock goes with the descriptor, once the name is no longer a temporary one
  // The rename itself reaches the disk only with the folder.
  SyncFolder(target);
  return WriteStatus::Written;
}
