// The version record of an executable and the reading of it back from a file.
//
// Linux executables carry no version resource, so the build places a record laid out like the
// fixed part of one (signature 0xFEEF04BD, file and product version as two 32-bit halves) in an
// ELF section of its own. `readelf -x .ventrask_version ventrask` shows it.
#pragma once

#include <cstdint>
#include <string>

/// Name of the ELF section that holds the version record.
inline constexpr char kVersionSectionName[] = ".ventrask_version";

/// Value of FixedFileInfo::dwSignature; a section that does not start with it is no record.
inline constexpr uint32_t kVersionSignature = 0xFEEF04BD;

/// The fixed file information: thirteen 32-bit words in the byte order of the file.
struct FixedFileInfo {
  uint32_t dwSignature;
  uint32_t dwStrucVersion;
  uint32_t dwFileVersionMS;  ///< major << 16 | minor
  uint32_t dwFileVersionLS;  ///< patch << 16 | tweak
  uint32_t dwProductVersionMS;
  uint32_t dwProductVersionLS;
  uint32_t dwFileFlagsMask;
  uint32_t dwFileFlags;
  uint32_t dwFileOS;
  uint32_t dwFileType;
  uint32_t dwFileSubtype;
  uint32_t dwFileDateMS;
  uint32_t dwFileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

/// A record for an application whose file and product version are major.minor.patch.tweak.
constexpr FixedFileInfo MakeFixedFileInfo(uint16_t major, uint16_t minor, uint16_t patch,
                                          uint16_t tweak) {
  const uint32_t ms = uint32_t{major} << 16 | minor;
  const uint32_t ls = uint32_t{patch} << 16 | tweak;
  return FixedFileInfo{kVersionSignature,
                       0x00010000,
                       ms,
                       ls,
                       ms,
                       ls,
                       0x3F,  // every defined flag is meaningful, none is set
                       0,
                       0,  // no particular operating system: the file is an ELF executable
                       1,  // an application
                       0,
                       0,
                       0};
}

/// The file version of the executable or shared object at `path`, as four decimal numbers
/// without leading zeros, "major.minor.patch.tweak" (each 0..65535), read from its version
/// record. "" when the version cannot be read: no such file, not a regular file, not ELF,
/// truncated or damaged, no record section, or a section too short or without the signature.
/// Never throws and never blocks on special files.
std::string GetFileVersion(const std::string& path);
