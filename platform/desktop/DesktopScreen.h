// The real primary screen, as Qt reports it.
#pragma once

#include <optional>

#include "Screen.h"

/// The primary screen of the running QGuiApplication in device-independent pixels;
/// std::nullopt without a QGuiApplication (a plain QCoreApplication has no screens), without a
/// screen, or for an empty geometry. The source that TApplication installs for
/// PrimaryScreenSize(); call on the user-interface thread.
std::optional<ScreenSize> DesktopPrimaryScreenSize();
