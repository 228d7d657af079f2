#include "log/Log.h"

#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "platform/base/Files.h"

namespace {

// The lock and the file belong to the class, not to a CLog object. Both are constant-initialised
// (no static-order problem: they are ready before any constructor runs) and the lock has nothing
// to destroy, so a line written from another static object's destructor, or from a thread still
// running at exit, finds them intact.
static_assert(std::is_trivially_destructible_v<Mutex>,
              "the log lock must stay usable while static objects are destroyed");
constinit Mutex logLock;
constinit std::FILE* logFile = nullptr;

// The open file's stdio buffer. Handing stdio our own buffer keeps even the first line after
// SetFile free of heap allocation. One file at a time uses it; it lives as long as the process, so
// the C library can still flush into it at exit.
char fileBuffer[BUFSIZ];

constexpr std::size_t kLineBuffer = 2048;
constexpr std::size_t kMaxLine = 2046;

// Where to cut `line`, whose formatted text runs past kMaxLine bytes (so line[kMaxLine] is part of
// it): at kMaxLine, or earlier if that would split a UTF-8 character. Bytes that do not form a
// character are cut where they fall.
std::size_t CutLength(const char* line) {
  auto byte = [line](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  auto continuation = [&byte](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  if (!continuation(kMaxLine)) return kMaxLine;
  std::size_t start = kMaxLine;
  // A character has at most three continuation bytes after its lead byte.
  for (int back = 0; back < 3 && continuation(start); ++back) --start;
  const unsigned lead = byte(start);
  std::size_t size = 0;  // not a lead byte
  if (lead >= 0xC0 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    size = 4;
  }
  return start + size > kMaxLine ? start : kMaxLine;
}

}  // namespace

LogReceiverSlot& LogReceiverSlot::operator=(const LogClosure& receiver) {
  ScopedLock<Mutex> lock(logLock);
  receiver_ = receiver;
  return *this;
}

void LogReceiverSlot::Unbind(const void* owner) {
  ScopedLock<Mutex> lock(logLock);
  if (receiver_.BoundTo(owner)) receiver_ = LogClosure();
}

CLog::CLog() = default;

CLog::~CLog() = default;

int CLog::SetFile(std::string name) {
  std::string refused;
  {
    ScopedLock<Mutex> lock(logLock);
    fileName = std::move(name);
    if (logFile != nullptr) {
      std::fclose(logFile);
      logFile = nullptr;
    }
    if (fileName.empty()) return -1;
    // Not in a folder that someone else can write in or owns, and not through a link planted
    // in one: lines would go to a file of their choosing. The file is opened where the links
    // were followed, never through a link put there since.
    std::string target;
    std::string problem;
    std::FILE* file = nullptr;
    if (!FollowTrustedLinks(fileName, target, problem)) {
      refused = fileName + " is not used: " + problem;
    } else {
      // Append, reading allowed ("at+" elsewhere: text mode is the only mode here), and never to
      // anything but a regular file: a FIFO at the name would block every later line, under the
      // log lock, once its pipe is full. A new file is the user's only, like the settings file;
      // the descriptor does not leak into programs this one starts, such as the browser.
      Fd fd = OpenRegularFile(AT_FDCWD, target, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW, 0600,
                              problem);
      file = fd ? fdopen(fd.get(), "a+") : nullptr;
      if (file != nullptr) fd.release();  // the stream owns it now
    }
    if (file != nullptr) {
      std::setvbuf(file, fileBuffer, _IOFBF, sizeof fileBuffer);
      logFile = file;
      return 0;
    }
    fileName.clear();
  }
  // Outside the lock, which Write takes.
  if (!refused.empty()) Write("Log: %s\n", refused.c_str());
  return -1;
}

void CLog::Write(const char* format, ...) {
  ScopedLock<Mutex> lock(logLock);
  char line[kLineBuffer];
  std::va_list args;
  va_start(args, format);
  const int formatted = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::size_t length = formatted < 0 ? 0 : static_cast<std::size_t>(formatted);
  if (length > kMaxLine) length = CutLength(line);
  line[length] = '\0';
  if (logFile != nullptr && length > 0) std::fwrite(line, 1, length, logFile);
  if (callbackLog.receiver_) callbackLog.receiver_(line);
}
