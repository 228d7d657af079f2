// Reads arbitrary bytes as an executable that may carry a version record: never a crash or a
// hang, and the answer is either "" or four numbers 0..65535 joined by dots, as the About box
// expects.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "about/FileVersion.h"

namespace {

// "major.minor.patch.tweak", each a decimal 0..65535 without leading zeros.
bool IsVersionText(const std::string& text) {
  size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && (i >= text.size() || text[i++] != '.')) return false;
    const size_t start = i;
    unsigned long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 6) {
      value = value * 10 + static_cast<unsigned long>(text[i++] - '0');
    }
    if (i == start || value > 65535 || (text[start] == '0' && i - start > 1)) return false;
  }
  return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file lives in memory and is reached by an ordinary path, as the program's own file is.
  static const int fd = memfd_create("executable", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
    std::abort();
  }
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);

  const std::string version = GetFileVersion(path);
  if (!version.empty() && !IsVersionText(version)) std::abort();
  return 0;
}
