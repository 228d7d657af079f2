// Reads arbitrary bytes as a settings file, a real file on disk: never a crash, always one of the
// three statuses, and the limits hold whatever the file says.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"

namespace {

// The settings file the inputs are written to: a real file in a folder of this process's own, as
// the reader wants it (a /proc/self/fd link would lead it to a memfd's name, which is no file).
struct InputFile {
  InputFile() {
    const char* tmp = std::getenv("TMPDIR");
    folder = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/settings-fuzz.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    path = folder + "/ventrask.json";
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) std::abort();
  }
  ~InputFile() {
    close(fd);
    unlink((path + ".bak").c_str());
    unlink(path.c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
  std::string path;
  int fd = -1;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Protected values are parsed but never opened: the fuzzer stays off D-Bus and the key file.
  // The guard stays in place for the whole run.
  static const ScopedKeyStoresForTesting stores(KeyStoreList{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Removed with the folder when the run ends.
  static const InputFile input;
  // Written over, then cut to length: a file cut to nothing first is flushed to the disk at each
  // close of the reader (ext4's guard for programs that rewrite a file in place), which made every
  // run wait on the disk.
  if (pwrite(input.fd, data, size, 0) != static_cast<ssize_t>(size) ||
      ftruncate(input.fd, static_cast<off_t>(size)) != 0) {
    std::abort();
  }
  const std::string& path = input.path;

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
