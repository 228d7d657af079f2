/*
 * Works out, from argv and the environment alone, whether the program should start at all and on
 * which window system. ReadCommandLine sorts the words into a CommandLine without printing
 * anything; HandleCommandLine then reports, prints or refuses, and its empty result means that
 * startup goes on. The display checks share no state but the process environment, which PreferX11
 * changes and ForgetPlatformChoice restores to having no platform set.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/PrintCode.h"
#include "config/BuildConfig.h"

namespace {

// An empty variable counts as unset, so DISPLAY="" names no display.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Platform plugins that draw on a window system; the others (offscreen, minimal, vnc, linuxfb,
// eglfs) need no display. A list ("wayland;xcb") needs one when its first entry does, and an
// entry may carry options after a colon ("xcb:foo").
bool PlatformNeedsWindowSystem(const std::string& platforms) {
  // Without a separator find_first_of gives npos and substr keeps the whole text; "wayland;xcb"
  // gives "wayland", "xcb:foo" gives "xcb".
  const std::string first = platforms.substr(0, platforms.find_first_of(";:"));
  // An empty first entry stands for the default platform. Matching by prefix also takes in longer
  // names such as "wayland-egl".
  return first.empty() || first.starts_with("xcb") || first.starts_with("wayland");
}

// The options that QCoreApplication, QGuiApplication, QApplication and the X11 plugin take out of
// the command line, named without their dash, as they read them: a value always comes in the
// next word, whatever it looks like.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {
    "platform",     "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowtitle", "qwindowicon",        "geometry",      "title",   "icon",
    "style",        "stylesheet",         "session",       "display", "name"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse",     "widgetcount", "sync",
                                                      "testability", "nograb",      "dograb"};
// Also written with their value after "=".
constexpr std::array<std::string_view, 3> kQtOptionsWithEquals = {"style", "stylesheet",
                                                                  "qmljsdebugger"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

std::string UsageText() {
  const QString text = QCoreApplication::translate(
      "CommandLine",
      "Usage: %1 [options]\n"
      "Shows the current one-time password (TOTP, RFC 6238) of one secret, counts down its\n"
      "validity, refreshes it and copies it to the clipboard. Arguments that are not options "
      "are\nignored.\n"
      "\n"
      "Options:\n"
      "  -h, --help     Displays this help.\n"
      "  -v, --version  Displays version information.\n"
      "  --minimized    Starts with the window minimised, or in the system tray when its "
      "icon is on.\n"
      "  --copy         Copies the current code to the clipboard, as \"Copy OTP to "
      "clipboard\" does,\n"
      "                 in the program already running for the settings file (its window "
      "is not\n"
      "                 raised), or in one started minimised for it. Exit status 0 when "
      "the code\n"
      "                 was copied; 1 when no code can be made (no secret, or one that is "
      "not\n"
      "                 base32) or there is no display, with the reason on standard error.\n"
      "  --print        Prints the current code on standard output; needs no display. Exit "
      "status\n"
      "                 0 when it was printed; 1 when there is no secret stored, it is not "
      "base32,\n"
      "                 it cannot be opened now (a locked keyring is not unlocked) or the "
      "settings\n"
      "                 file cannot be read, with the reason on standard error.\n"
      "\n"
      "Qt's own options (-style, -stylesheet, -reverse, -platform, -display, -session ...) "
      "are\npassed to Qt.\n");
  return text.arg(QStringLiteral("ventrask")).toStdString();
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word(argv[i]);
    // Words after "--" are not even checked for being unknown.
    if (word == "--") break;
    // Skips plain arguments, the empty word and a lone "-".
    if (word.size() < 2 || word[0] != '-') continue;
    if (word == "-h" || word == "--help") {
      line.help = true;
    } else if (word == "-v" || word == "--version") {
      line.version = true;
    } else if (word == "--minimized") {
      line.minimized = true;
    } else if (word == "--copy") {
      line.copy = true;
    } else if (word == "--print") {
      line.print = true;
    } else {
      // Qt reads "--style" as "-style".
      const std::string_view name = word.substr(word.starts_with("--") ? 2 : 1);
      // For "--style=fusion" name is "style=fusion" and key is "style"; without "=" find gives
      // npos and key equals name.
      const std::string_view key = name.substr(0, name.find('='));
      // The whole name must match, so "-platform=xcb" does not get here and ends up among the
      // unknown words. The value is skipped unread: in "-title --copy" the second word is a title
      // and does not set copy. When the option is the last word, i just passes argc and the loop
      // ends.
      if (OneOf(kQtOptionsWithValue, name)) {
        ++i;
      } else if (!OneOf(kQtFlags, name) &&
                 !(key.size() < name.size() && OneOf(kQtOptionsWithEquals, key))) {
        // Stores a copy of the word as typed, dashes and any "=value" included, for the message.
        line.unknown.emplace_back(word);
      }
    }
  }
  return line;
}

bool NoDisplay() {
  // Read directly rather than through IsSet because the value itself is needed; null becomes ""
  // since a std::string cannot be built from it.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!PlatformNeedsWindowSystem(platform != nullptr ? platform : "")) return false;
  return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

bool PreferX11() {
  if (IsSet("QT_QPA_PLATFORM") || !IsSet("DISPLAY")) return false;
  // Overwriting (1) matters: the variable may exist but be empty, and setenv would otherwise leave
  // it so.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

// Removes the variable whoever set it, so call it only after PreferX11 returned true; otherwise
// the user's own choice is lost.
void ForgetPlatformChoice() { unsetenv("QT_QPA_PLATFORM"); }

// The order decides which option wins: help over version, both over print, and all three before
// the display check, so they work on a console. The minimized and copy flags are left to the
// caller.
std::optional<int> HandleCommandLine(const CommandLine& line) {
  for (const std::string& word : line.unknown) {
    const std::string text =
        QCoreApplication::translate("CommandLine", "Unknown option %1, ignored.\n")
            .arg(QString::fromLocal8Bit(word.c_str()))
            .toStdString();
    std::fputs(text.c_str(), stderr);
  }
  if (line.help || line.version) {
    const std::string text = line.help ? UsageText() : "ventrask " VENTRASK_RELEASE "\n";
    std::fputs(text.c_str(), stdout);
    // Output to a file or pipe is buffered, so a failure such as a full disk may show only at the
    // flush; it becomes exit status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (line.print) return PrintCode();
  if (NoDisplay()) {
    const std::string text =
        QCoreApplication::translate(
            "CommandLine",
            "ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
            "(start it in a desktop session)\n")
            .toStdString();
    std::fputs(text.c_str(), stderr);
    return 1;
  }
  return std::nullopt;
}
