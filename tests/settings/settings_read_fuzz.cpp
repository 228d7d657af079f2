// Reads arbitrary bytes as a settings file: never a crash, always one of the three statuses, and
// the limits hold whatever the file says.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Protected values are parsed but never opened: the fuzzer stays off D-Bus and the disk.
  // The guard stays in place for the whole run.
  static const ScopedKeyStoresForTesting stores(KeyStoreList{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("settings", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
    std::abort();
  }
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);

  Settings s;
  const int status = s.Read(path, ScreenSize{1280, 1024});
  if (status < 0 || status > 2) std::abort();
  // A read that stopped early (status 1) may have stopped between a value and its limit, so the
  // limits hold only for a complete read.
  if (status == 0) {
    const auto& m = s.frmMain;
    if (m.AppWidth != 350 && (m.AppWidth < 250 || m.AppWidth > 1300)) std::abort();
    if (m.AppHeight != 300 && (m.AppHeight < 200 || m.AppHeight > 1012)) std::abort();
    if (m.AppPositionX > 1280 - 250 || m.AppPositionY > 992 - 200) std::abort();
    if (s.Logging.MaxFileSize < 0) std::abort();
  }
  return 0;
}
