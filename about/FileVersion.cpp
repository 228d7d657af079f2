#include "about/FileVersion.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/BuildConfig.h"
#include "platform/base/Files.h"

namespace {

// The fixed part is what the About box reads. The string table after it (name, NUL, value, NUL,
// ..., ending with an empty name) is for people and packaging tools looking at the file.
#define VENTRASK_VERSION_STRINGS                                              \
  "CompanyName\0The Ventrask developers\0FileVersion\0" VENTRASK_FILE_VERSION \
  "\0"                                                                        \
  "ProductVersion\0" VENTRASK_FILE_VERSION "\0"

struct VersionRecord {
  FixedFileInfo fixed;
  char strings[sizeof(VENTRASK_VERSION_STRINGS)];
};

// This object file is always linked into the program, since the About box calls GetFileVersion.
// "used" keeps the compiler from dropping the unreferenced record; "retain" (SHF_GNU_RETAIN)
// keeps the linker's --gc-sections from dropping the section.
[[maybe_unused]] const VersionRecord kVersionRecord
    __attribute__((section(".ventrask_version"), used, retain)) = {
        MakeFixedFileInfo(VENTRASK_VERSION_MAJOR, VENTRASK_VERSION_MINOR, VENTRASK_VERSION_PATCH,
                          VENTRASK_VERSION_TWEAK),
        VENTRASK_VERSION_STRINGS};

class ElfHandle {
 public:
  explicit ElfHandle(Elf* elf) : elf_(elf) {}
  ~ElfHandle() {
    if (elf_) elf_end(elf_);
  }
  ElfHandle(const ElfHandle&) = delete;
  ElfHandle& operator=(const ElfHandle&) = delete;
  Elf* get() const { return elf_; }

 private:
  Elf* elf_;
};

uint32_t Word(const unsigned char* p, bool bigEndian) {
  if (bigEndian) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

}  // namespace

std::string GetFileVersion(const std::string& path) {
  if (elf_version(EV_CURRENT) == EV_NONE) return {};

  // A FIFO or device in place of the file would otherwise hold the About box for ever.
  std::string problem;
  const Fd fd = OpenRegularFile(AT_FDCWD, path, O_RDONLY, 0, problem);
  if (!fd) return {};

  // ELF_C_READ reads through the descriptor instead of mapping the file, so a file that shrinks
  // while it is read gives an error rather than SIGBUS.
  const ElfHandle elf(elf_begin(fd.get(), ELF_C_READ, nullptr));
  if (!elf.get() || elf_kind(elf.get()) != ELF_K_ELF) return {};  // elf_begin accepts any file

  const char* ident = elf_getident(elf.get(), nullptr);
  if (!ident) return {};
  const bool bigEndian = ident[EI_DATA] == ELFDATA2MSB;

  size_t names = 0;
  if (elf_getshdrstrndx(elf.get(), &names) != 0) return {};

  for (Elf_Scn* scn = elf_nextscn(elf.get(), nullptr); scn; scn = elf_nextscn(elf.get(), scn)) {
    GElf_Shdr shdr;
    if (!gelf_getshdr(scn, &shdr)) return {};
    const char* name = elf_strptr(elf.get(), names, shdr.sh_name);
    if (!name || std::strcmp(name, kVersionSectionName) != 0) continue;

    if (shdr.sh_type != SHT_PROGBITS) return {};
    // The bytes as they stand in the file; libelf checks that they lie within it.
    const Elf_Data* data = elf_rawdata(scn, nullptr);
    if (!data || !data->d_buf || data->d_size < sizeof(FixedFileInfo)) return {};
    const auto* bytes = static_cast<const unsigned char*>(data->d_buf);
    const auto field = [&](size_t offset) { return Word(bytes + offset, bigEndian); };

    if (field(offsetof(FixedFileInfo, dwSignature)) != kVersionSignature) return {};
    const uint32_t ms = field(offsetof(FixedFileInfo, dwFileVersionMS));
    const uint32_t ls = field(offsetof(FixedFileInfo, dwFileVersionLS));
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFFu, ls >> 16, ls & 0xFFFFu);
    return text;
  }
  return {};
}
