// Files as the program touches them: one owner for descriptors, readers that never wait on a
// special file, the one way a file is replaced (atomically, through links where asked, keeping a
// copy of what is not the caller's own), and the folders the program's own files may lie in.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/ScopedForTesting.h"

struct stat;

/// Owns one open file descriptor and closes it when destroyed. Move-only; -1 means none.
class Fd {
 public:
  Fd() noexcept = default;
  explicit Fd(int fd) noexcept : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }
  /// Gives up ownership: returns the descriptor (or -1) and holds none afterwards.
  int release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  /// Closes the descriptor held, if any, and holds `fd` instead. Keeps errno as it was.
  void reset(int fd = -1) noexcept;

 private:
  int fd_ = -1;
};

/// One version of one file: the same device and inode with the same size and modification time.
/// A file replaced by another program (a new inode) or written in place (a new size or time)
/// is another version.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static FileIdentity Of(const struct stat& st);
  friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

/// Opens `path` (relative to the folder `dirFd`, or AT_FDCWD) with `flags` plus O_CLOEXEC and
/// O_NOCTTY, and only if it is a regular file. The open never waits: a FIFO or device at the path
/// is refused (looked at before opening, and checked again on the descriptor), and O_NONBLOCK,
/// used for the open, is cleared on the descriptor before it is returned. With O_CREAT a missing
/// file is created with `mode` (less the umask). Returns the descriptor, or none with `problem`
/// set ("... is not a regular file", or the system's reason) and errno set; `identity`, when
/// given, receives the opened file's identity.
Fd OpenRegularFile(int dirFd, const std::string& path, int flags, mode_t mode, std::string& problem,
                   FileIdentity* identity = nullptr);

enum class ReadStatus {
  Read,        ///< the whole file is in the text
  Missing,     ///< there is no file at the path (or a link names none)
  NotRegular,  ///< a folder, FIFO, device or socket is at the path
  TooLarge,    ///< the file holds more than the limit
  Failed,      ///< the file exists but cannot be opened or read
};

/// Reads the whole regular file at `path` (links followed) into `text`, refusing anything larger
/// than `maxBytes` (also when the file grows while it is read). Never waits on a FIFO or device.
/// `identity` receives the version of the file that was looked at whenever one exists (also for
/// TooLarge, and for Failed when the file could be looked at but not opened); `problem` the
/// reason for anything but Read. `text` is empty unless the status is Read.
ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text,
                           FileIdentity& identity, std::string& problem);

/// How WriteFileAtomically treats what is at the path.
enum class WriteMode {
  /// A symbolic link at the path is followed (to the end of a chain of links, also a link that
  /// names no file yet) and the file it names is replaced; the link stays.
  ThroughLinks,
  /// What is at the path is replaced as it is: a link planted there is replaced by the new file,
  /// never written through.
  AtPath,
  /// The file is made only if nothing is at the path yet (a link there counts as something);
  /// of two writers racing for the same path, the first one wins and the second gets Exists.
  CreateOnly,
};

enum class WriteStatus {
  Written,  ///< the path holds the new bytes
  Exists,   ///< CreateOnly found something at the path; nothing was changed
  Failed,   ///< nothing was changed; `problem` says why
};

/// The rights of the file that a write puts in place.
enum class NewRights {
  /// `mode` less the umask, whatever the replaced file had: a file only its user may read.
  Fixed,
  /// A file that is replaced passes on its permission bits, and its owner and group as far as
  /// the system lets this user give them; a new file gets `mode` less the umask.
  OfReplaced,
};

/// Puts `bytes` at `path` in one step: they are written to a file without a name in the folder
/// of the file that is replaced (O_TMPFILE), flushed to the disk, then given a name there and
/// renamed over the old file (or, for CreateOnly, linked into place under the path itself), and
/// the folder is flushed too. At every moment the path holds either the whole old file or the
/// whole new one, and a writer killed before the rename leaves nothing behind (only between the
/// naming and the rename, two calls in a row, is there a complete new file under a name of its
/// own, `<name>.tmp.<pid>.<n>`). A file system that cannot make files without a name gets a
/// named one from the start (`<name>.tmp.XXXXXX`, mkostemp). Nothing else beside the file is
/// ever touched. Only a regular file (or nothing) is ever replaced: a folder, FIFO, device or
/// socket at the path, or at the end of its links, gives Failed and is left alone.
WriteStatus WriteFileAtomically(const std::string& path, std::string_view bytes, WriteMode how,
                                mode_t mode, std::string& problem,
                                NewRights rights = NewRights::Fixed);

/// What ReplaceFileKeepingCopy did with the file it replaced.
enum class Replaced {
  Nothing,  ///< there was no file: the new one is the first
  Own,      ///< the file replaced was the version the caller called its own; it is gone
  Kept,     ///< the file replaced is kept under the backup name
};

/// The answer of ReplaceFileKeepingCopy besides its status.
struct ReplaceOutcome {
  Replaced replaced = Replaced::Nothing;
  FileIdentity old;      ///< the file replaced, unless `replaced` is Nothing
  FileIdentity written;  ///< the new file, after Written: the caller's own version from now on
};

/// Puts `bytes` at the file that `path` names (links followed, the links staying), as
/// WriteFileAtomically with WriteMode::ThroughLinks and NewRights::Fixed does, and keeps the
/// file it replaces as `backup` (a regular file at that name, or a link, is replaced; a link is
/// never written through) unless that file is the version `own`: the one the caller read whole
/// or wrote itself. So a file that the caller did not take over, or that another program wrote
/// since, is never lost. The file kept is the very one replaced: the new file and the old one
/// change places in one step (renameat2 RENAME_EXCHANGE), then the old one is removed or moved
/// to `backup` (copied where it cannot be moved, onto another file system). Where the system
/// cannot exchange two files, the old file is looked at and copied first, then replaced.
/// Gives Failed, with the old file in place, when the copy cannot be kept, and also when
/// `backup` is a folder, FIFO, device or socket.
WriteStatus ReplaceFileKeepingCopy(const std::string& path, std::string_view bytes, mode_t mode,
                                   const std::optional<FileIdentity>& own,
                                   const std::string& backup, ReplaceOutcome& outcome,
                                   std::string& problem);

/// Why the folder that `st` describes, named `folder` in the text, may not hold a file the
/// program trusts (its settings, its log, its key): the folder must be owned by this user or by
/// root, and no one else may write in it (no write bit for others, sticky or not, nor for its
/// group unless that group is the owner's private group: their primary group, named after them,
/// with no other member), since whoever can write there can plant a link or a file of their
/// own. "" when it may.
std::string UntrustedFolderReason(const struct stat& st, const std::string& folder);

/// Follows `path` to the file a chain of links there ends in (`target`; `path` itself when it
/// is no link, and also when nothing is there yet), the way the program's own files are
/// followed: the folder holding each name on the way (the path's own folder, then that of each
/// link's target) must pass UntrustedFolderReason, so that a link someone else planted is never
/// followed, nor a file used that lies in a folder someone else controls. A folder that does
/// not exist holds nothing to distrust. Gives false with `problem` naming the folder and why.
bool FollowTrustedLinks(const std::string& path, std::string& target, std::string& problem);

/// Makes the file system features that the writers use by choice look missing while the guard
/// lives, so that the ways taken on file systems without them (FAT, some network file systems)
/// are tested on any machine.
struct FileSystemFeatures {
  bool unnamedFiles = true;  ///< O_TMPFILE
  bool exchange = true;      ///< renameat2 with RENAME_EXCHANGE and RENAME_NOREPLACE
};
class ScopedFileSystemFeaturesForTesting : public ScopedForTesting<FileSystemFeatures> {
 public:
  explicit ScopedFileSystemFeaturesForTesting(FileSystemFeatures features);
};
