// The size of the primary screen, which bounds the main window's remembered place and size.
#pragma once

#include <cstdint>
#include <optional>

/// Width and height of a screen in device-independent pixels.
struct ScreenSize {
  int32_t width;
  int32_t height;
};

/// The primary screen of the running QGuiApplication, in device-independent pixels (what Qt's
/// geometry() reports, so a 200 % scaled 4K screen is 1920 x 1080). Without an application
/// object or without any screen the result is 1024 x 768. Call on the user-interface thread.
ScreenSize PrimaryScreenSize();

/// Makes PrimaryScreenSize() return `size` from now on; std::nullopt goes back to the real
/// screen. For tests and outside checks that need fixed limits.
void SetPrimaryScreenSizeForTesting(std::optional<ScreenSize> size);
