// Files as the program touches them: one owner for descriptors, readers that never wait on a
// special file, and the one way a file is replaced (atomically, through links where asked).
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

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

/// Puts `bytes` at `path` in one step: they are written to a temporary file in the folder of the
/// file that is replaced (`<name>.tmp.XXXXXX`, mode `mode` less the umask), flushed to the disk,
/// then renamed over the old file (or, for CreateOnly, linked into place), and the folder is
/// flushed too. At every moment the path holds either the whole old file or the whole new one.
/// Only a regular file (or nothing) is ever replaced: a folder, FIFO, device or socket at the
/// path, or at the end of its links, gives Failed and is left alone. Temporary files of ours that
/// a killed writer left beside the file (regular, owned by this user, named after the file, and
/// not held by a writer that is still running) are removed first.
WriteStatus WriteFileAtomically(const std::string& path, std::string_view bytes, WriteMode how,
                                mode_t mode, std::string& problem);
