// The real primary screen, as Qt reports it.
#pragma once

#include <optional>

#include "platform/base/ScopedForTesting.h"
#include "platform/base/Screen.h"

/// The primary screen of the running QGuiApplication in device-independent pixels;
/// std::nullopt without a QGuiApplication (a plain QCoreApplication has no screens), without a
/// screen, or for an empty geometry. The source that TApplication installs for
/// PrimaryScreenSize(); call on the user-interface thread.
std::optional<ScreenSize> DesktopPrimaryScreenSize();

/// False on a window system that neither tells a window where it is nor lets it choose (Wayland):
/// there a window's reported place is not its place on the screen. True on X11 and wherever no
/// window system is involved (offscreen). Call on the user-interface thread.
bool WindowPlaceKnown();

/// Makes WindowPlaceKnown() return `known` while it exists; the previous answer comes back on
/// destruction.
class ScopedWindowPlaceKnownForTesting : public ScopedForTesting<std::optional<bool>> {
 public:
  explicit ScopedWindowPlaceKnownForTesting(bool known);
};
