#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/BuildConfig.h"

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Platform plugins that draw on a window system; the others (offscreen, minimal, vnc, linuxfb,
// eglfs) need no display. A list ("wayland;xcb") needs one when its first entry does, and an
// entry may carry options after a colon ("xcb:foo").
bool PlatformNeedsWindowSystem(const std::string& platforms) {
  const std::string first = platforms.substr(0, platforms.find_first_of(";:"));
  return first.empty() || first.starts_with("xcb") || first.starts_with("wayland");
}

}  // namespace

bool NoDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!PlatformNeedsWindowSystem(platform != nullptr ? platform : "")) return false;
  return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

bool PreferX11() {
  if (IsSet("QT_QPA_PLATFORM") || !IsSet("DISPLAY")) return false;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

void ForgetPlatformChoice() { unsetenv("QT_QPA_PLATFORM"); }

bool StartMinimized(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--minimized") return true;
  }
  return false;
}

std::optional<int> HandleCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Shows the current one-time password (TOTP, RFC 6238) of one secret, counts down its\n"
      "validity, refreshes it and copies it to the clipboard. Other arguments are ignored.");
  // Not addHelpOption(): its --help-all lists Qt's own options, which are not ours to document.
  const QCommandLineOption help({"h", "help"}, "Displays this help.");
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addOption(QCommandLineOption(
      "minimized", "Starts with the window minimised, or in the system tray when its icon is on."));
  // Unknown options are not an error: the program ignores its other arguments.
  parser.parse(arguments);

  if (parser.isSet(help) || parser.isSet(version)) {
    // The parser names the program after the application object's first argument.
    int count = 1;
    char* first[] = {argv[0], nullptr};
    QCoreApplication core(count, first);
    QCoreApplication::setApplicationName("ventrask");
    const std::string text =
        parser.isSet(help) ? parser.helpText().toStdString() : "ventrask " VENTRASK_RELEASE "\n";
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (NoDisplay()) {
    std::fputs(
        "ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
        "(start it in a desktop session)\n",
        stderr);
    return 1;
  }
  return std::nullopt;
}
