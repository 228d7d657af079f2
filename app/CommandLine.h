// What the program does before it has an application object: the options a Linux user expects
// of any command, the check that there is a display to open a window on, and the choice of the
// window system.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// The program's own options, read exactly as written: a single-dash word is never a bundle of
/// one-letter options, so Qt's options (`-style fusion`, `-reverse`, `-platform xcb`) are left for
/// the application object. Words that are not options are not looked at.
struct CommandLine {
  bool help = false;       ///< -h, --help
  bool version = false;    ///< -v, --version
  bool minimized = false;  ///< --minimized
  bool copy = false;       ///< --copy: the current code onto the clipboard
  bool print = false;      ///< --print: the current code on standard output
  /// Every other word that starts with "-" and is none of Qt's options, in order.
  std::vector<std::string> unknown;
};

/// Reads `argv[1..argc)`. Qt's options are recognised as the application object reads them
/// (with one or two dashes, a value in the next word where the option takes one, or after "="
/// for -style and -stylesheet) and skipped with their values; "--" ends the options.
CommandLine ReadCommandLine(int argc, char** argv);

/// Reports each unknown option on standard error ("Unknown option --minimised, ignored."); then
/// handles `--help` and `--version`: prints the usage or "ventrask <release>" (the release the
/// package and the manual page name, "0.0.1"; the About box shows the four-part file version of
/// the executable) to standard output and returns 0. `--print` prints the current code (see
/// PrintCode) and returns its status. Without a display to show a window on, prints one line to
/// standard error and returns 1. Otherwise returns nothing and the program starts. Needs no
/// display and no application object.
std::optional<int> HandleCommandLine(const CommandLine& line);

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
