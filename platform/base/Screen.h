// The size of the primary screen, which bounds the main window's remembered place and size.
// The settings record needs only the numbers; the desktop layer, which knows the real screen,
// supplies them, so the record does not depend on a GUI library.
#pragma once

#include <cstdint>
#include <optional>

/// Width and height of a screen in device-independent pixels.
struct ScreenSize {
  int32_t width;
  int32_t height;
};

/// Where PrimaryScreenSize() gets the real screen from; returns std::nullopt when it knows no
/// screen.
using ScreenSizeSource = std::optional<ScreenSize> (*)();

/// The primary screen in device-independent pixels (what Qt's geometry() reports, so a 200 %
/// scaled 4K screen is 1920 x 1080), as told by the installed source. Without a source, or when
/// it knows no screen, the result is 1024 x 768. Call on the user-interface thread.
ScreenSize PrimaryScreenSize();

/// Installs the source of the real screen (the desktop layer does this while its application
/// object exists); nullptr removes it. Tests pass a size to Settings::Read instead.
void SetPrimaryScreenSource(ScreenSizeSource source);
