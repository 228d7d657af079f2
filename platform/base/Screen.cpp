/*
 * Keeps one source pointer for the whole process and asks it afresh on each call, remembering no
 * size.
 */
#include "platform/base/Screen.h"

namespace {

ScreenSizeSource source = nullptr;

}  // namespace

ScreenSize PrimaryScreenSize() {
  if (source != nullptr) {
    if (const std::optional<ScreenSize> size = source()) return *size;
  }
  return {1024, 768};
}

void SetPrimaryScreenSource(ScreenSizeSource newSource) { source = newSource; }
