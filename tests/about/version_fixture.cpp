// A small program carrying a version record of its own, built by the tests with numbers (or
// damage) that the real program never has.
#include <cstdint>

#include "about/FileVersion.h"

namespace {

#if defined(FIXTURE_SHORT_RECORD)
// The signature alone: a section too short to hold the version numbers.
[[maybe_unused]] const uint32_t kRecord[1]
    __attribute__((section(".ventrask_version"), used, retain)) = {kVersionSignature};
#else
constexpr FixedFileInfo Record() {
  FixedFileInfo record =
      MakeFixedFileInfo(FIXTURE_MAJOR, FIXTURE_MINOR, FIXTURE_PATCH, FIXTURE_TWEAK);
#if defined(FIXTURE_SIGNATURE)
  record.dwSignature = FIXTURE_SIGNATURE;
#endif
  return record;
}
[[maybe_unused]] const FixedFileInfo kRecord
    __attribute__((section(".ventrask_version"), used, retain)) = Record();
#endif

}  // namespace

int main() { return 0; }
