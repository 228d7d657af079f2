#include "platform/base/Module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "config/BuildConfig.h"
#include "platform/base/Files.h"
#include "platform/base/Paths.h"

namespace {

std::optional<std::string>& FolderForTesting() {
  static std::optional<std::string> folder;
  return folder;
}

std::string Reason(int error) { return std::strerror(error); }

// Reads exactly `size` bytes at `offset`; false on a short file or an error.
bool ReadAt(int fd, void* out, size_t size, off_t offset) {
  auto* bytes = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = pread(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * size);
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

// The open module file `fd` (named `path` in the text) may be loaded: a regular file of the
// user's or root's that nobody else can write. "" when it may, else why not.
std::string UntrustedFileReason(const struct stat& st, const std::string& path) {
  if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
  if (st.st_uid != geteuid() && st.st_uid != 0) {
    return path + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "other users can write " + path + " (mode " + mode + ")";
  }
  return "";
}

}  // namespace

std::string ModuleFolder() {
  if (const std::optional<std::string>& folder = FolderForTesting(); folder.has_value()) {
    return *folder;
  }
#if VENTRASK_PORTABLE
  const std::string exe = ExeName();
  const size_t slash = exe.rfind('/');
  // No executable path (no /proc): no folder that could be trusted either.
  return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
#else
  return VENTRASK_PACKAGE_MODULE_DIR;
#endif
}

std::string ElfBuildId(int fd) {
  Elf64_Ehdr header{};
  if (!ReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr)) {
    return "";
  }
  for (Elf64_Half i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    if (!ReadAt(fd, &segment, sizeof segment,
                static_cast<off_t>(header.e_phoff + uint64_t(i) * sizeof segment))) {
      return "";
    }
    // A note segment is a few dozen bytes; anything large is no module of this program's.
    if (segment.p_type != PT_NOTE || segment.p_filesz > 65536) continue;
    std::vector<unsigned char> notes(segment.p_filesz);
    if (!ReadAt(fd, notes.data(), notes.size(), static_cast<off_t>(segment.p_offset))) return "";
    const size_t align = segment.p_align == 8 ? 8 : 4;
    const auto up = [align](size_t n) { return (n + align - 1) / align * align; };
    size_t at = 0;
    while (notes.size() - at >= sizeof(Elf64_Nhdr)) {
      Elf64_Nhdr note{};
      std::memcpy(&note, notes.data() + at, sizeof note);
      const size_t name = at + sizeof note;
      if (note.n_namesz > notes.size() - name) break;
      const size_t desc = name + up(note.n_namesz);
      if (desc > notes.size() || note.n_descsz > notes.size() - desc) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
          std::memcmp(notes.data() + name, "GNU", 4) == 0 && note.n_descsz > 0) {
        return Hex(notes.data() + desc, note.n_descsz);
      }
      at = desc + up(note.n_descsz);
    }
  }
  return "";
}

void* ModuleSymbol(const char* file, const char* build, const char* symbol, std::string& problem,
                   ModuleFault* fault, std::string* reason) {
  // dlerror()'s text belongs to the thread, but two first loads at once would still race for it.
  static std::mutex loading;
  const std::lock_guard<std::mutex> lock(loading);
  const auto refuse = [&](ModuleFault kind, const std::string& why) -> void* {
    const std::string head = std::string("The program's module ") + file;
    switch (kind) {
      case ModuleFault::Untrusted:
        problem = head + " cannot be used: " + why + ".";
        break;
      case ModuleFault::OtherBuild:
        problem = head +
                  " belongs to another build of Ventrask than this program (the program was "
                  "replaced while it ran: start it again).";
        break;
      case ModuleFault::None:
      case ModuleFault::Missing:
      case ModuleFault::Broken:
        problem = head + " cannot be loaded: " + why + " (reinstall Ventrask).";
        break;
    }
    if (fault != nullptr) *fault = kind;
    if (reason != nullptr) *reason = why;
    return nullptr;
  };
  const std::string folder = ModuleFolder();
  if (folder.empty() || folder.front() != '/') {
    return refuse(ModuleFault::Missing, "the program's folder is unknown");
  }
  const std::string path = (folder == "/" ? "" : folder) + "/" + file;

  // The folder first, then the file in that very folder: no name on the way is looked up twice.
  const Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st {};
  if (!dir || fstat(dir.get(), &st) != 0) {
    return refuse(ModuleFault::Missing, folder + ": " + Reason(errno));
  }
  if (std::string why = UntrustedFolderReason(st, folder); !why.empty()) {
    return refuse(ModuleFault::Untrusted, why);
  }
  // O_NOFOLLOW: a link at the name is refused, wherever it points. O_NONBLOCK: a FIFO planted
  // there must not hold the open; what is not a regular file is refused below anyway.
  Fd fd(openat(dir.get(), file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    const int error = errno;
    if (error == ELOOP) return refuse(ModuleFault::Untrusted, path + " is a symbolic link");
    return refuse(ModuleFault::Missing, path + ": " + Reason(error));
  }
  if (fstat(fd.get(), &st) != 0) return refuse(ModuleFault::Missing, path + ": " + Reason(errno));
  if (std::string why = UntrustedFileReason(st, path); !why.empty()) {
    return refuse(ModuleFault::Untrusted, why);
  }
  // A program still running after an upgrade would otherwise call into another build's module
  // through its own idea of it; the release number alone does not tell two builds apart.
  if (ElfBuildId(fd.get()) != build) return refuse(ModuleFault::OtherBuild, path);

  // The loader knows a module by every name it was opened with, and a module of the program's
  // has no soname: were a descriptor's number used again after the loader saw its
  // /proc/self/fd/N, the next file opened under that number would be taken for this module. So
  // a loaded module keeps its descriptor until exit, as it stays loaded, and the same file asked
  // for again is handed back without a second open by the loader.
  struct Loaded {
    dev_t device;
    ino_t inode;
    void* handle;
  };
  static std::vector<Loaded> loaded;
  void* handle = nullptr;
  for (const Loaded& one : loaded) {
    if (one.device == st.st_dev && one.inode == st.st_ino) handle = one.handle;
  }
  if (handle == nullptr) {
    // RTLD_NOW: a module whose libraries are missing or too old fails here, with the loader's
    // reason, not later at a call. RTLD_LOCAL: its libraries' names stay out of everything
    // else's lookups. The loader opens the descriptor's file again through /proc, so the file
    // checked above is the file loaded, whatever happens to the name meanwhile.
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    handle = dlopen(self.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      return refuse(ModuleFault::Broken, why != nullptr ? why : "unknown reason");
    }
    loaded.push_back({st.st_dev, st.st_ino, handle});
    fd.release();
  }
  dlerror();
  void* address = dlsym(handle, symbol);
  if (address == nullptr) {
    // The module stays loaded: another symbol of it may still be asked for.
    const char* why = dlerror();
    return refuse(ModuleFault::Broken, std::string(symbol) + " is missing: " +
                                           (why != nullptr ? why : "unknown reason"));
  }
  return address;
}

ScopedModuleFolderForTesting::ScopedModuleFolderForTesting(std::optional<std::string> folder)
    : ScopedForTesting(FolderForTesting(), std::move(folder)) {}
