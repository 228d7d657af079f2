#include "platform/desktop/SessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Where a bus that does not answer is pointed instead: /dev/null is no folder, so connecting
// fails at once, and nothing can ever be created there. An empty variable would not do: the
// client libraries would fall back to $XDG_RUNTIME_DIR/bus, which is where a systemd user bus
// listens, the very bus that did not answer.
constexpr char kNoBus[] = "unix:path=/dev/null/no-session-bus";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The D-Bus address escaping: %XX stands for any byte.
std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const int high = i + 2 < value.size() ? HexDigit(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
    if (value[i] == '%' && high >= 0 && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Reads until `enough` says the bytes so far are a whole answer; false on a timeout, an error or
// the peer closing first.
template <class Enough>
bool ReceiveUntil(int fd, std::string& bytes, Clock::time_point deadline, Enough enough) {
  char buffer[512];
  while (!enough(bytes)) {
    if (bytes.size() > 4096) return false;  // no bus says this much before Hello's answer
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLIN, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The bus's own Hello call, which every connection makes first, marshalled little-endian.
std::string HelloMessage() {
  std::string m = {'l', 1 /* method call */, 0, 1 /* protocol version */};
  auto u32 = [&m](uint32_t v) {
    for (int i = 0; i < 4; ++i) m += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto align = [&m](size_t n) {
    while (m.size() % n != 0) m += '\0';
  };
  u32(0);  // body length
  u32(1);  // serial
  const size_t lengthAt = m.size();
  u32(0);  // header fields' length, filled in below
  const size_t fieldsStart = m.size();
  auto field = [&](char code, char type, const std::string& value) {
    align(8);
    m += code;
    m += '\1';
    m += type;
    m += '\0';
    u32(static_cast<uint32_t>(value.size()));
    m += value;
    m += '\0';
  };
  field(1, 'o', "/org/freedesktop/DBus");
  field(6, 's', "org.freedesktop.DBus");
  field(2, 's', "org.freedesktop.DBus");
  field(3, 's', "Hello");
  const uint32_t length = static_cast<uint32_t>(m.size() - fieldsStart);
  for (int i = 0; i < 4; ++i) m[lengthAt + i] = static_cast<char>((length >> (8 * i)) & 0xff);
  align(8);
  return m;
}

enum class Outcome { NotThere, Answered, Silent, Refused };

// One socket: connect, authenticate as this user (EXTERNAL), and say Hello. NotThere when
// nothing listens, so the next address is tried as a client would.
Outcome Probe(const BusSocket& socketName, Clock::time_point deadline, std::string& detail) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = socketName.abstract ? 1 : 0;
  if (socketName.name.empty() || socketName.name.size() + offset >= sizeof address.sun_path) {
    return Outcome::NotThere;
  }
  std::memcpy(address.sun_path + offset, socketName.name.data(), socketName.name.size());
  const socklen_t length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + socketName.name.size() +
                             (socketName.abstract ? 0 : 1));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Outcome::NotThere;
  Outcome outcome = Outcome::Silent;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    if (error == EAGAIN) {
      detail = "its listening queue is full";  // a daemon that stopped accepting
    } else if (error != EINPROGRESS) {
      close(fd);
      return Outcome::NotThere;
    } else if (!WaitFor(fd, POLLOUT, deadline)) {
      detail = "no connection";
    }
  }
  if (detail.empty()) {
    // The user id as decimal digits, hex-encoded, is what EXTERNAL authenticates with.
    char uid[16];
    std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(getuid()));
    std::string auth(1, '\0');
    auth += "AUTH EXTERNAL ";
    for (const char* c = uid; *c != '\0'; ++c) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
      auth += hex;
    }
    // BEGIN and Hello go with the authentication, as clients that pipeline do: one round trip
    // is all a healthy bus costs.
    auth += "\r\nBEGIN\r\n" + HelloMessage();
    std::string answer;
    // The OK line, then the fixed 16 bytes of a message header, whose second byte is its type.
    const auto whole = [](const std::string& b) {
      const size_t end = b.find("\r\n");
      return end != std::string::npos && (b.rfind("OK ", 0) != 0 || b.size() >= end + 2 + 16);
    };
    if (!SendAll(fd, auth, deadline) || !ReceiveUntil(fd, answer, deadline, whole)) {
      detail = answer.empty() ? "no answer to the authentication" : "no answer to Hello";
    } else if (answer.rfind("OK ", 0) != 0) {
      outcome = Outcome::Refused;
      detail = "the authentication was refused";
    } else if (answer[answer.find("\r\n") + 2 + 1] == 2) {  // method return
      outcome = Outcome::Answered;
    } else {
      outcome = Outcome::Refused;
      detail = "Hello was refused";
    }
  }
  close(fd);
  return outcome;
}

std::string Describe(const BusSocket& s) { return (s.abstract ? "@" : "") + s.name; }

// Set once, before the process has a second thread.
UserBusAddress& UserAddress() {
  static UserBusAddress user;
  return user;
}

}  // namespace

BusAddress ParseBusAddress(const std::string& address, const std::string& runtimeDir) {
  BusAddress result;
  for (const std::string& entry : Split(address, ';')) {
    if (entry.empty()) continue;
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || entry.compare(0, colon, "unix") != 0) {
      result.probeable = false;
      continue;
    }
    bool named = false;
    for (const std::string& pair : Split(entry.substr(colon + 1), ',')) {
      const size_t equals = pair.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = pair.substr(0, equals);
      const std::string value = Unescape(pair.substr(equals + 1));
      if (key == "path" || key == "abstract") {
        result.sockets.push_back({key == "abstract", value});
        named = true;
      } else if (key == "runtime" && value == "yes" && !runtimeDir.empty()) {
        result.sockets.push_back({false, runtimeDir + "/bus"});
        named = true;
      }
    }
    // unix:dir= and unix:tmpdir= are for a server to listen on; a client cannot use them.
    if (!named) result.probeable = false;
  }
  return result;
}

SessionBusCheck CheckSessionBus(std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtimeDir = runtime != nullptr && runtime[0] == '/' ? runtime : "";
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  BusAddress address;
  if (named != nullptr && named[0] != '\0') {
    address = ParseBusAddress(named, runtimeDir);
  } else {
    struct stat st {};
    const std::string fallback = runtimeDir + "/bus";
    if (runtimeDir.empty() || stat(fallback.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
      return {};  // no bus at all: nothing waits on one
    }
    address.sockets.push_back({false, fallback});
  }
  for (const BusSocket& socketName : address.sockets) {
    std::string detail;
    switch (Probe(socketName, deadline, detail)) {
      case Outcome::NotThere:
        continue;
      case Outcome::Answered:
        return {true, ""};
      case Outcome::Silent:
        return {false, "the session bus at " + Describe(socketName) + " does not answer (" +
                           detail + " within " + std::to_string(bound.count()) + " ms)"};
      case Outcome::Refused:
        return {false,
                "the session bus at " + Describe(socketName) + " cannot be used (" + detail + ")"};
    }
  }
  // Another transport, which a client may still reach; it is not second-guessed here.
  if (!address.probeable) return {true, ""};
  return {false, "no session bus listens at the address in DBUS_SESSION_BUS_ADDRESS"};
}

SessionBusCheck UseSessionBusOnlyIfItAnswers() {
  UserBusAddress& user = UserAddress();
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Asked again after a replacement, the environment holds this process's address, not the
  // user's.
  if (!user.replaced || named == nullptr || std::strcmp(named, kNoBus) != 0) {
    user = {false, named != nullptr ? named : "", named != nullptr};
  }
  SessionBusCheck check = CheckSessionBus(std::chrono::milliseconds(2000));
  if (!check.usable && !check.why.empty()) {
    user.replaced = true;
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    std::fprintf(stderr, "ventrask: %s; running without it\n", check.why.c_str());
  }
  return check;
}

UserBusAddress UserSessionBusAddress() { return UserAddress(); }
