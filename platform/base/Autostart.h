// The program's entry in the desktop session's autostart folder (XDG Autostart): written when
// the user asks to start with the session, removed when they no longer do. Only a file that
// carries our marker key is ever replaced or removed.
#pragma once

#include <string>

/// The entry's path: `$XDG_CONFIG_HOME/autostart/<desktopId>.desktop`, the variable falling
/// back to `$HOME/.config` when it is unset, empty or not absolute.
std::string AutostartFileName(const std::string& desktopId);

/// The command that starts this program again: the absolute path of the running executable
/// beside which its files live, or the command name "ventrask" for the system package, whose
/// program is on the PATH.
std::string ProgramCommand();

/// `argument` as the Exec key of a desktop entry holds one argument, escaped for the value's
/// string rules too: quoted when it has a reserved character. Empty when it cannot be written
/// (ExecArgumentProblem says why).
std::string ExecArgument(const std::string& argument);

/// Why `argument` cannot stand in an Exec key that every session starts; "" when it can: a
/// control character (a line break would start a key of its own), a `%` (GLib and GNOME's
/// session refuse the `%%` escape a desktop entry would carry, so the entry would never start), or
/// bytes that are not UTF-8 (the whole file must be).
std::string ExecArgumentProblem(const std::string& argument);

/// The whole text of our entry, starting `command` with --minimized after the desktop's panel
/// (the keys GNOME, KDE and LXQt read for that), switched on; empty when the command cannot be
/// written in an Exec key.
std::string AutostartEntry(const std::string& command);

enum class AutostartState {
  Absent,   ///< nothing at the path
  Ours,     ///< a regular file with our marker key in its [Desktop Entry] group, switched on
  OursOff,  ///< ours, switched off by the desktop (`Hidden=true`,
            ///< `X-GNOME-Autostart-enabled=false`)
  Foreign,  ///< anything else: another program's or the user's file, one we cannot read, or
            ///< one in a folder others could write (or reached through a link in one)
};

/// What is at `path`, looked at without waiting (a FIFO there is foreign, never opened). The
/// path's folder, and each folder a link at the name leads through, must pass the folder-trust
/// rule (UntrustedFolderReason); otherwise the entry is Foreign.
AutostartState AutostartStateOf(const std::string& path);

enum class AutostartChange {
  Done,     ///< the path now holds our entry (`on`) or nothing of ours (`!on`)
  Foreign,  ///< a file that is not ours is at the path; it was left alone
  Failed,   ///< the entry could not be written or removed; `problem` says why
};

/// Writes our entry for `command` at `path` (`on`), replacing an entry of ours in one step, the
/// folder made with mode 0700 when missing; an entry of ours that is switched on and already
/// holds exactly that text is left as it is. Or removes our entry (`!on`; nothing there is
/// Done). A folder on the way that fails the folder-trust rule gives Failed with the reason.
AutostartChange SetAutostart(const std::string& path, bool on, const std::string& command,
                             std::string& problem);
