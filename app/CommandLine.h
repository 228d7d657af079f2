// What the program does before it has an application object: the options a Linux user expects
// of any command, the check that there is a display to open a window on, and the choice of the
// window system.
#pragma once

#include <optional>

/// Handles `--help` (`-h`) and `--version` (`-v`): prints the usage or "ventrask <release>" (the
/// release the package and the manual page name, "0.0.1"; the About box shows the four-part file
/// version of the executable) to standard output and returns 0. Without a display to show a
/// window on, prints one line to standard error and returns 1. Otherwise returns nothing and the
/// program starts; every other argument but `--minimized` is ignored. Needs no display and no
/// application object.
std::optional<int> HandleCommandLine(int argc, char** argv);

/// True when the arguments hold `--minimized`: the window starts minimised (in the tray when the
/// tray icon is on), as the start at login asks.
bool StartMinimized(int argc, char** argv);

/// True when Qt's platform (QT_QPA_PLATFORM, or the default when it is unset or empty) needs a
/// window system and neither DISPLAY nor WAYLAND_DISPLAY names one.
bool NoDisplay();

/// Where X11 and Wayland are both there and the user has not chosen a platform, the program
/// runs on X11 (XWayland): a Wayland window cannot learn or choose its place, nor stay on top.
/// Returns true when it set QT_QPA_PLATFORM for the application object about to be created;
/// the caller removes it again with ForgetPlatformChoice() once that object exists, so that
/// programs started from this one choose for themselves.
bool PreferX11();
void ForgetPlatformChoice();
