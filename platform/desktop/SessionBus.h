// Whether the session bus answers, asked before anything else connects to it. Qt's plugins, GLib
// and the one-instance claim all connect without a time limit, so a bus daemon that is stopped,
// or a socket that accepts and never answers, would keep the window away for good.
#pragma once

#include <chrono>
#include <string>
#include <vector>

/// One place a bus address names: a socket file or a name in the abstract socket namespace.
struct BusSocket {
  bool abstract = false;
  std::string name;  // a path, or the abstract name without its leading NUL

  bool operator==(const BusSocket&) const = default;
};

/// The unix sockets of a D-Bus address list (`unix:path=...`, `unix:abstract=...`,
/// `unix:runtime=yes`, separated by ';', values percent-decoded), in the order a client tries
/// them. `probeable` is false when the list also names another transport (tcp, launchd...),
/// which is not looked at here; `runtimeDir` stands for $XDG_RUNTIME_DIR.
struct BusAddress {
  std::vector<BusSocket> sockets;
  bool probeable = true;
};
BusAddress ParseBusAddress(const std::string& address, const std::string& runtimeDir);

/// What CheckSessionBus found.
struct SessionBusCheck {
  /// A bus answered the handshake and Hello within the bound: clients may connect to it.
  bool usable = false;
  /// Why the bus is not used, for the log; empty when it is usable or when there is none.
  std::string why;
};

/// Connects to the session bus that DBUS_SESSION_BUS_ADDRESS names (without it, the
/// $XDG_RUNTIME_DIR/bus that the client libraries fall back to), authenticates and says Hello,
/// all within `bound`. An address of another transport counts as usable, unasked.
SessionBusCheck CheckSessionBus(std::chrono::milliseconds bound);

/// The start-up step: CheckSessionBus within 2 s, and when a bus is named but does not answer,
/// points DBUS_SESSION_BUS_ADDRESS at a socket that cannot exist, so that every client in the
/// process (Qt, GLib, libsecret) fails at once instead of waiting. The replacement is this
/// process's alone: a program started from here is given the user's address
/// (UserSessionBusAddress), since its bus may well answer by then, and it was never ours to take
/// away. Call before the application object exists, while the process has one thread.
SessionBusCheck UseSessionBusOnlyIfItAnswers();

/// What the user's environment said of the session bus, for the programs this one starts.
struct UserBusAddress {
  /// UseSessionBusOnlyIfItAnswers replaced DBUS_SESSION_BUS_ADDRESS in this process: a program
  /// started from here needs `address` put back into its environment.
  bool replaced = false;
  /// The user's DBUS_SESSION_BUS_ADDRESS; empty when it was unset (the client libraries then
  /// fall back to $XDG_RUNTIME_DIR/bus), which a child must then find unset too.
  std::string address;
  bool wasSet = false;
};
UserBusAddress UserSessionBusAddress();
