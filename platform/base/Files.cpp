#include "platform/base/Files.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path
constexpr const char kTempInfix[] = ".tmp.";

FileSystemFeatures& Features() {
  static FileSystemFeatures features;
  return features;
}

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

std::string UntrustedReasonOrEmpty(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    // A folder that is not there holds nothing anyone planted; what would be made in it fails.
    if (errno == ENOENT) return "";
    return "cannot look at the folder " + folder + ": " + Reason(errno);
  }
  return UntrustedFolderReason(st, folder);
}

// The file that a chain of symbolic links at `path` ends in; `path` itself when it is no link.
// A link that names no file yet gives the name it would have. With `trusted`, the folder of every
// name on the way must be one that nobody else controls.
bool FollowLinks(std::string path, bool trusted, std::string& target, std::string& problem) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    if (trusted) {
      const std::string why = UntrustedReasonOrEmpty(Folder(path));
      if (!why.empty()) {
        problem = why;
        return false;
      }
    }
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

// The process's umask, read without setting it (umask() would change it for a moment under
// every other thread that creates a file).
mode_t CurrentUmask() {
  std::string text, problem;
  FileIdentity identity;
  if (ReadRegularFile("/proc/self/status", 1 << 16, text, identity, problem) == ReadStatus::Read) {
    const size_t at = text.find("\nUmask:");
    if (at != std::string::npos) {
      return static_cast<mode_t>(std::strtoul(text.c_str() + at + 7, nullptr, 8) & 0777);
    }
  }
  return 022;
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

// A new file, written and flushed, in the folder of the file it is to replace. It has a name
// there only once Name() gave it one (or from the start where the file system cannot make files
// without one); the destructor removes that name unless Placed() says that it is gone.
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (!name_.empty()) unlinkat(folder_.get(), name_.c_str(), 0);
  }

  // Writes `bytes` to a new file beside `target`, with the rights `rights` asks for (`replaced`:
  // the file that is replaced, if any).
  bool Make(const std::string& target, std::string_view bytes, mode_t mode, NewRights rights,
            const struct stat* replaced, std::string& problem) {
    const std::string folder = Folder(target);
    base_ = BaseName(target);
    // Only a handle for the calls below: a folder that others may not list still takes files.
    folder_.reset(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_) {
      problem = "cannot open the folder " + folder + ": " + Reason(errno);
      return false;
    }
    if (Features().unnamedFiles) {
      file_.reset(openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
      if (!file_ && errno != EOPNOTSUPP && errno != EISDIR) {
        problem = "cannot create a file beside " + target + ": " + Reason(errno);
        return false;
      }
    }
    if (!file_) {
      // A file system without O_TMPFILE (EISDIR: a kernel without it): a named file from the
      // start, which a killed writer leaves behind.
      std::string name = target + kTempInfix + "XXXXXX";
      file_.reset(mkostemp(name.data(), O_CLOEXEC));
      if (!file_) {
        problem = "cannot create a file beside " + target + ": " + Reason(errno);
        return false;
      }
      name_ = BaseName(name);
      // mkostemp makes it 0600 whatever was asked.
      if (fchmod(file_.get(), mode & ~CurrentUmask()) != 0) {
        return Fail("cannot write " + target, problem);
      }
    }
    if (rights == NewRights::OfReplaced && replaced != nullptr) {
      // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
      if ((replaced->st_uid != geteuid() || replaced->st_gid != getegid()) &&
          fchown(file_.get(), replaced->st_uid, replaced->st_gid) != 0) {
        static_cast<void>(fchown(file_.get(), static_cast<uid_t>(-1), replaced->st_gid));
      }
      if (fchmod(file_.get(), replaced->st_mode & 07777) != 0) {
        return Fail("cannot give " + target + " its rights", problem);
      }
    }
    if (!WriteAll(file_.get(), bytes) || fsync(file_.get()) != 0) {
      return Fail("cannot write " + target, problem);
    }
    return true;
  }

  // Gives the file a name in its folder, if it has none yet: the number of this process and a
  // count, taken by linkat only where nothing is (a file of the user's under such a name stays).
  bool Name(std::string& problem) {
    if (!name_.empty()) return true;
    static std::atomic<unsigned> count{0};
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name =
          base_ + kTempInfix + std::to_string(getpid()) + "." + std::to_string(++count);
      if (linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = name;
        return true;
      }
      if (errno != EEXIST) break;
    }
    return Fail("cannot name a new file beside " + base_, problem);
  }

  // Links the file into place under the target's name, which must be free: false with EEXIST
  // in errno when something is there.
  bool LinkAtTarget() {
    const bool linked =
        name_.empty() ? linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(file_.get())).c_str(),
                               folder_.get(), base_.c_str(), AT_SYMLINK_FOLLOW) == 0
                      : linkat(folder_.get(), name_.c_str(), folder_.get(), base_.c_str(), 0) == 0;
    return linked;
  }

  // The name given up: it is now the target's, or another owner's (see ReplaceFileKeepingCopy).
  void Placed() { name_.clear(); }

  // The folder's own entry is what makes a rename last: flushed too, where it can be opened.
  void SyncFolder() const {
    const Fd open(openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (open) fsync(open.get());
  }

  int folder() const { return folder_.get(); }
  int file() const { return file_.get(); }
  const std::string& name() const { return name_; }
  const std::string& base() const { return base_; }

 private:
  bool Fail(const std::string& what, std::string& problem) const {
    problem = what + ": " + Reason(errno);
    return false;
  }

  Fd folder_;
  Fd file_;
  std::string base_;
  std::string name_;
};

// Calls `lookup` (getpwuid_r or getgrgid_r) with a buffer that grows until the entry fits.
template <class Entry, class Lookup>
bool LookUp(Lookup lookup, Entry& entry, std::vector<char>& buffer) {
  buffer.resize(16384);
  for (;;) {
    Entry* found = nullptr;
    const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return error == 0 && found != nullptr;
  }
}

// Whether an account other than `owner` has `group` as its primary group. Such a user is in the
// group without being listed in it, so a group write bit lets them write. Every account the name
// service lists is looked at; one that cannot be walked to its end counts as such a user.
bool OthersHavePrimaryGroup(uid_t owner, gid_t group) {
  // The walk moves one cursor for the whole process.
  static std::mutex walking;
  const std::lock_guard lock(walking);
  std::vector<char> buffer(16384);
  passwd entry{};
  bool others = false;
  setpwent();
  for (;;) {
    passwd* found = nullptr;
    const int error = getpwent_r(&entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);  // the same entry comes again, into the larger buffer
      continue;
    }
    if (error == ENOENT) break;  // the end of the list
    if (error != 0 || found == nullptr) {
      others = true;
      break;
    }
    if (found->pw_gid == group && found->pw_uid != owner) {
      others = true;
      break;
    }
  }
  endpwent();
  return others;
}

// Whether `group` is the private group of the user `owner`: their primary group, named after
// them, with no one else in it, listed or by their own primary group. Debian and Ubuntu give every
// user one, and a umask of 002 with it, so that every folder such a user makes is group-writable
// without anyone else gaining.
bool IsPrivateGroupOf(uid_t owner, gid_t group) {
  passwd user{};
  ::group entry{};
  std::vector<char> userBuffer, groupBuffer;
  if (!LookUp([owner](passwd* e, char* b, size_t n,
                      passwd** f) { return getpwuid_r(owner, e, b, n, f); },
              user, userBuffer) ||
      !LookUp([group](::group* e, char* b, size_t n,
                      ::group** f) { return getgrgid_r(group, e, b, n, f); },
              entry, groupBuffer)) {
    return false;
  }
  if (user.pw_gid != group || std::strcmp(entry.gr_name, user.pw_name) != 0) return false;
  for (char** member = entry.gr_mem; *member != nullptr; ++member) {
    if (std::strcmp(*member, user.pw_name) != 0) return false;
  }
  return !OthersHavePrimaryGroup(owner, group);
}

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Puts `old` (a regular file in `folder`, just taken out of the target's place) at `backup`:
// moved there, or copied where it cannot be moved (another file system).
bool KeepAs(int folder, const std::string& folderPath, const std::string& old,
            const std::string& backup, std::string& problem) {
  if (renameat(folder, old.c_str(), AT_FDCWD, backup.c_str()) == 0) return true;
  if (errno != EXDEV) {
    problem = "cannot keep a copy as " + backup + ": " + Reason(errno);
    return false;
  }
  std::string text;
  FileIdentity copied;
  if (ReadRegularFile(folderPath + "/" + old, SIZE_MAX, text, copied, problem) !=
          ReadStatus::Read ||
      WriteFileAtomically(backup, text, WriteMode::AtPath, 0600, problem) != WriteStatus::Written) {
    problem = "cannot keep a copy as " + backup + " (" + problem + ")";
    return false;
  }
  unlinkat(folder, old.c_str(), 0);
  return true;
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
                                mode_t mode, std::string& problem, NewRights rights) {
  std::string target = path;
  if (how == WriteMode::ThroughLinks && !FollowLinks(path, false, target, problem)) {
    return WriteStatus::Failed;
  }
  struct stat st {};
  const bool found = lstat(target.c_str(), &st) == 0;
  if (found) {
    if (how == WriteMode::CreateOnly) return WriteStatus::Exists;
    if (!S_ISREG(st.st_mode) && !(how == WriteMode::AtPath && S_ISLNK(st.st_mode))) {
      problem = target + " is not a regular file, so it is not replaced";
      return WriteStatus::Failed;
    }
  }

  NewFile file;
  if (!file.Make(target, bytes, mode, rights, found && S_ISREG(st.st_mode) ? &st : nullptr,
                 problem)) {
    return WriteStatus::Failed;
  }
  if (how == WriteMode::CreateOnly) {
    if (!file.LinkAtTarget()) {
      if (errno == EEXIST) return WriteStatus::Exists;
      problem = "cannot make " + target + ": " + Reason(errno);
      return WriteStatus::Failed;
    }
  } else {
    if (!file.Name(problem)) return WriteStatus::Failed;
    if (renameat(file.folder(), file.name().c_str(), file.folder(), file.base().c_str()) != 0) {
      problem = "cannot replace " + target + ": " + Reason(errno);
      return WriteStatus::Failed;
    }
    file.Placed();
  }
  file.SyncFolder();
  return WriteStatus::Written;
}

WriteStatus ReplaceFileKeepingCopy(const std::string& path, std::string_view bytes, mode_t mode,
                                   const std::optional<FileIdentity>& own,
                                   const std::string& backup, ReplaceOutcome& outcome,
                                   std::string& problem) {
  outcome = {};
  std::string target;
  if (!FollowLinks(path, false, target, problem)) return WriteStatus::Failed;
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    problem = target + " is not a regular file, so it is not replaced";
    return WriteStatus::Failed;
  }
  if (lstat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    problem = backup + " is not a regular file, so it is not replaced";
    return WriteStatus::Failed;
  }

  NewFile file;
  if (!file.Make(target, bytes, mode, NewRights::Fixed, nullptr, problem) || !file.Name(problem)) {
    return WriteStatus::Failed;
  }
  if (fstat(file.file(), &st) != 0) {
    problem = "cannot write " + target + ": " + Reason(errno);
    return WriteStatus::Failed;
  }
  outcome.written = FileIdentity::Of(st);
  const int dir = file.folder();
  const char* base = file.base().c_str();
  const auto isOwn = [&own](const FileIdentity& old) { return own.has_value() && old == *own; };

  bool exchange = Features().exchange;
  for (int attempt = 0; exchange && attempt < 10; ++attempt) {
    if (renameat2(dir, file.name().c_str(), dir, base, RENAME_NOREPLACE) == 0) {
      file.Placed();
      file.SyncFolder();
      return WriteStatus::Written;
    }
    if (errno == EEXIST && renameat2(dir, file.name().c_str(), dir, base, RENAME_EXCHANGE) == 0) {
      // The old file now holds our name: looked at there, it is exactly the file replaced.
      struct stat old {};
      const bool regular =
          fstatat(dir, file.name().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
      if (regular) {
        outcome.old = FileIdentity::Of(old);
        if (isOwn(outcome.old)) {
          outcome.replaced = Replaced::Own;
          unlinkat(dir, file.name().c_str(), 0);
          file.Placed();
          file.SyncFolder();
          return WriteStatus::Written;
        }
        if (KeepAs(dir, Folder(target), file.name(), backup, problem)) {
          outcome.replaced = Replaced::Kept;
          file.Placed();
          file.SyncFolder();
          return WriteStatus::Written;
        }
      } else {
        problem = target + " is not a regular file, so it is not replaced";
      }
      // Back as it was; our name holds the new file again and goes with it.
      if (renameat2(dir, file.name().c_str(), dir, base, RENAME_EXCHANGE) != 0) {
        problem += "; the file replaced is left as " + Folder(target) + "/" + file.name();
        file.Placed();
      }
      outcome = {};
      return WriteStatus::Failed;
    }
    if (Unsupported(errno)) {
      exchange = false;
      break;
    }
    if (errno != ENOENT && errno != EEXIST) {
      problem = "cannot replace " + target + ": " + Reason(errno);
      return WriteStatus::Failed;
    }
    // The file came or went between the two calls: once more.
  }
  if (exchange) {
    problem = "cannot replace " + target + ": it keeps changing";
    return WriteStatus::Failed;
  }

  // Without an exchange the file is looked at, and copied when it is not our own, before the
  // rename: another program's write in between is not kept.
  std::string text;
  FileIdentity seen;
  switch (ReadRegularFile(target, SIZE_MAX, text, seen, problem)) {
    case ReadStatus::Missing:
      break;
    case ReadStatus::Read:
      outcome.old = seen;
      if (isOwn(seen)) {
        outcome.replaced = Replaced::Own;
        break;
      }
      if (WriteFileAtomically(backup, text, WriteMode::AtPath, 0600, problem) !=
          WriteStatus::Written) {
        problem = "cannot keep a copy as " + backup + " (" + problem + ")";
        outcome = {};
        return WriteStatus::Failed;
      }
      outcome.replaced = Replaced::Kept;
      break;
    default:
      problem = "cannot read " + target + " to keep a copy of it (" + problem + ")";
      outcome = {};
      return WriteStatus::Failed;
  }
  if (renameat(dir, file.name().c_str(), dir, base) != 0) {
    problem = "cannot replace " + target + ": " + Reason(errno);
    outcome = {};
    return WriteStatus::Failed;
  }
  file.Placed();
  file.SyncFolder();
  return WriteStatus::Written;
}

std::string UntrustedFolderReason(const struct stat& st, const std::string& folder) {
  if (st.st_uid != geteuid() && st.st_uid != 0) {
    return "the folder " + folder + " belongs to another user (uid " + std::to_string(st.st_uid) +
           ")";
  }
  const bool groupMayWrite = (st.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOf(st.st_uid, st.st_gid);
  if ((st.st_mode & S_IWOTH) != 0 || groupMayWrite) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "other users can write in the folder " + folder + " (mode " + mode + ")";
  }
  return "";
}

bool FollowTrustedLinks(const std::string& path, std::string& target, std::string& problem) {
  return FollowLinks(path, true, target, problem);
}

ScopedFileSystemFeaturesForTesting::ScopedFileSystemFeaturesForTesting(FileSystemFeatures features)
    : ScopedForTesting(Features(), features) {}
