#include "platform/base/Screen.h"

namespace {

ScreenSizeSource source = nullptr;
std::optional<ScreenSize> fixedSize;

}  // namespace

ScreenSize PrimaryScreenSize() {
  if (fixedSize) return *fixedSize;
  if (source != nullptr) {
    if (const std::optional<ScreenSize> size = source()) return *size;
  }
  return {1024, 768};
}

void SetPrimaryScreenSource(ScreenSizeSource newSource) { source = newSource; }

ScopedPrimaryScreenSizeForTesting::ScopedPrimaryScreenSizeForTesting(std::optional<ScreenSize> size)
    : ScopedForTesting(fixedSize, size) {}
