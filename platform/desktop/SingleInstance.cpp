#include "platform/desktop/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

// A start that finds the program running waits this long for it to answer; a hung program must
// not hang the second start as well. The same bound holds for each call to the bus itself.
constexpr int kActivateTimeoutMs = 3000;
constexpr int kBusTimeoutMs = 2000;
// Connections to the socket name that may wait for their request at once; more are dropped.
constexpr int kMaxPeers = 8;
// The copy request over the socket name and its answers: "ok", or "no " and the reason.
constexpr std::string_view kCopyRequest = "copy\n";
constexpr size_t kMaxAnswer = 4096;

// RequestName's flag and answers (the values D-Bus itself defines).
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kExists = 3;

QString PathDigest(const std::string& settingsFile) {
  const std::string key = InstanceFinalPath(settingsFile);
  return QString::fromLatin1(
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256)
          .toHex()
          .left(16));
}

QDBusMessage BusCall(const char* method) {
  return QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
}

sockaddr_un AbstractAddress(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t size = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), size);  // sun_path[0] == 0: abstract
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
  return address;
}

// A copy asked of the running program that gave no code: its reason on standard error, for the
// shell or the desktop binding that ran `--copy`. False when the copy was made.
bool SaidNoCodeWasCopied(const std::string& why) {
  if (why.empty()) return false;
  std::fputs(QCoreApplication::translate("SingleInstance", "ventrask: no code was copied: %1\n")
                 .arg(QString::fromStdString(why))
                 .toLocal8Bit()
                 .constData(),
             stderr);
  return true;
}

}  // namespace

std::string InstanceFinalPath(const std::string& settingsFile) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = fs::absolute(settingsFile, error);
  if (error) path = settingsFile;
  // A link is followed by hand: weakly_canonical stops at a link whose target does not exist
  // yet, and the settings file a link names is often written only at the first close.
  for (int links = 0; links < 40; ++links) {
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
      const fs::path whole = fs::weakly_canonical(path, error);
      return (error ? path.lexically_normal() : whole).string();
    }
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    if (error) return path.lexically_normal().string();
    path = folder / name;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : folder / target;
  }
  return path.lexically_normal().string();
}

QString InstanceServiceName(const QString& appId, const std::string& settingsFile) {
  return appId + QStringLiteral(".i") + PathDigest(settingsFile);
}

std::string InstanceLockFile(const std::string& settingsFile, std::string* why) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return {};
  const std::string folder = runtime;
  auto refuse = [&](const std::string& what) {
    if (why != nullptr) *why = "XDG_RUNTIME_DIR " + folder + " " + what;
    return std::string();
  };
  struct stat st {};
  if (folder[0] != '/') return refuse("is not an absolute path");
  if (stat(folder.c_str(), &st) != 0)
    return refuse(std::string("cannot be used: ") + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return refuse("is not a folder");
  if (st.st_uid != getuid()) return refuse("is not owned by this user");
  if ((st.st_mode & 07777) != 0700) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return refuse(std::string("has mode ") + mode + ", not 0700");
  }
  return folder + "/ventrask-" + PathDigest(settingsFile).toStdString() + ".lock";
}

std::string InstanceSocketName(const std::string& settingsFile) {
  return "ventrask/" + std::to_string(getuid()) + "/" + PathDigest(settingsFile).toStdString();
}

SingleInstance::SingleInstance(QString appId, std::string settingsFile, bool useBus,
                               QObject* parent)
    : QObject(parent),
      appId_(std::move(appId)),
      settingsFile_(std::move(settingsFile)),
      service_(InstanceServiceName(appId_, settingsFile_)),
      useBus_(useBus) {}

SingleInstance::~SingleInstance() {
  ReleaseService();
  if (lockFd_ >= 0) close(lockFd_);      // also releases the lock
  if (socketFd_ >= 0) close(socketFd_);  // and the name goes with the socket
}

QString SingleInstance::ObjectPath() const {
  return QLatin1Char('/') + QString(appId_).replace(QLatin1Char('.'), QLatin1Char('/'));
}

void SingleInstance::SetActivateHandler(std::function<void()> handler) {
  onActivate_ = std::move(handler);
}

void SingleInstance::SetCopyHandler(std::function<std::string()> handler) {
  onCopy_ = std::move(handler);
}

void SingleInstance::Activate(const QVariantMap&) {
  if (onActivate_) onActivate_();
}

void SingleInstance::ActivateAction(const QString& action, const QVariantList&,
                                    const QVariantMap&) {
  // The session bus is the user's own, but the check costs one question to it: a request that
  // the socket name would refuse is refused here too.
  const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
  if (!uid.isValid() || uid.value() != getuid()) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not a process of this user"));
    return;
  }
  if (action != QLatin1String("copy")) {
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such action: ") + action);
    return;
  }
  const std::string why = onCopy_ ? onCopy_() : std::string("the program is still starting");
  if (!why.empty()) sendErrorReply(QDBusError::Failed, QString::fromStdString(why));
}

std::string SingleInstance::AskRunningToCopyOverBus() {
  if (!useBus_ || !QDBusConnection::sessionBus().isConnected()) {
    return "the program running for it cannot be reached (" + note_ + ")";
  }
  if (!WaitForService()) return "the running program does not answer on the session bus";
  QDBusMessage call = QDBusMessage::createMethodCall(service_, ObjectPath(),
                                                     QStringLiteral("org.freedesktop.Application"),
                                                     QStringLiteral("ActivateAction"));
  call << QStringLiteral("copy") << QVariantList() << QVariantMap();
  const QDBusMessage reply =
      QDBusConnection::sessionBus().call(call, QDBus::Block, kActivateTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return {};
  if (reply.errorName() == QDBusError::errorString(QDBusError::Failed)) {
    return reply.errorMessage().toStdString();
  }
  return "the running program did not take the request (" + reply.errorMessage().toStdString() +
         ")";
}

void SingleInstance::AddNote(const std::string& note) {
  note_ += (note_.empty() ? "" : "; ") + note;
}

void SingleInstance::ReleaseService() {
  if (!ownsService_) return;
  ownsService_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(ObjectPath());
  // Sent, not awaited: the bus drops the name with the connection anyway, and an end must not
  // wait on a bus that has stopped answering.
  QDBusMessage release = BusCall("ReleaseName");
  release << service_;
  bus.send(release);
}

bool SingleInstance::Claim() {
  // The socket name and the lock file decide at once and cost no round trip; the bus name, by
  // which a later start reaches this process, is taken once the window is up.
  const Lock socketName = TakeSocketName();
  const Lock lockFile = TakeLockFile();
  if (socketName == Lock::HeldByAnother || lockFile == Lock::HeldByAnother) {
    if (socketFd_ >= 0) close(socketFd_);
    if (lockFd_ >= 0) close(lockFd_);
    socketFd_ = lockFd_ = -1;
    if (askToCopy_) {
      const std::string why =
          socketName == Lock::HeldByAnother ? AskRunningToCopy() : AskRunningToCopyOverBus();
      if (SaidNoCodeWasCopied(why)) requestStatus_ = 1;
      return false;
    }
    const char* what = "in another session";
    if (useBus_ && QDBusConnection::sessionBus().isConnected()) {
      what = WaitForService() && AskRunningToActivate()
                 ? "; its window was brought to the front"
                 : "; it did not answer the request to show its window";
    }
    std::fprintf(stderr, "ventrask: already running for %s%s%s\n", settingsFile_.c_str(),
                 what[0] == ';' ? "" : " ", what);
    return false;
  }
  if (!useBus_) {
    if (socketName == Lock::Unusable && lockFile == Lock::Unusable) {
      AddNote("nothing keeps a second window off this settings file");
    }
    return true;
  }
  if (socketName == Lock::Unusable && lockFile == Lock::Unusable) {
    // The bus name is the only guard left: it decides now.
    return TakeServiceNow();
  }
  QTimer::singleShot(0, this, &SingleInstance::TakeServiceLater);
  return true;
}

QDBusMessage SingleInstance::RequestServiceMessage() const {
  QDBusMessage request = BusCall("RequestName");
  request << service_ << kDoNotQueue;
  return request;
}

bool SingleInstance::ExportObject() {
  // Before the name is asked for: a later start that sees the name may call at once, and a call
  // that came before the object would be answered "no such object" (the window never came).
  return QDBusConnection::sessionBus().registerObject(ObjectPath(), this,
                                                      QDBusConnection::ExportScriptableSlots);
}

bool SingleInstance::TookService(const QDBusMessage& reply) {
  const uint answer = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                          ? reply.arguments().constFirst().toUInt()
                          : 0;
  if (answer == kPrimaryOwner) {
    ownsService_ = true;
    return true;
  }
  QDBusConnection::sessionBus().unregisterObject(ObjectPath());
  if (answer != kExists) {
    AddNote("the session bus did not give the program's name (" +
            reply.errorMessage().toStdString() + ")");
  }
  return answer != kExists;
}

bool SingleInstance::TakeServiceNow() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    AddNote("nothing keeps a second window off this settings file");
    return true;
  }
  // An object that cannot be exported leaves no way to be reached: the name is not taken.
  if (!ExportObject()) return true;
  // Taking the name is atomic on the bus: of two starts at the same moment one gets it.
  if (TookService(bus.call(RequestServiceMessage(), QDBus::Block, kBusTimeoutMs))) return true;
  if (askToCopy_) {
    const std::string why = AskRunningToCopyOverBus();
    if (SaidNoCodeWasCopied(why)) requestStatus_ = 1;
    return false;
  }
  std::fprintf(stderr, "ventrask: already running for %s%s\n", settingsFile_.c_str(),
               AskRunningToActivate() ? "; its window was brought to the front"
                                      : "; it did not answer the request to show its window");
  return false;
}

void SingleInstance::TakeServiceLater() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !ExportObject()) return;
  auto* watcher =
      new QDBusPendingCallWatcher(bus.asyncCall(RequestServiceMessage(), kBusTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    // The locks say this process is the one for the file; a holder of the name out of their
    // reach (another network namespace with its own runtime folder) keeps later starts.
    if (!TookService(call->reply())) {
      std::fprintf(stderr,
                   "ventrask: another process holds the session bus name for %s; a later start "
                   "cannot bring this window to the front\n",
                   settingsFile_.c_str());
    }
  });
}

bool SingleInstance::WaitForService() {
  // The running program takes its bus name only once its window is up: a start right after it
  // gives it a moment.
  QDBusConnection bus = QDBusConnection::sessionBus();
  const auto registered = [&bus, this] {
    QDBusMessage ask = BusCall("NameHasOwner");
    ask << service_;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, kBusTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
  };
  QDBusServiceWatcher watcher(service_, bus, QDBusServiceWatcher::WatchForRegistration);
  QEventLoop loop;
  connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
  if (registered()) return true;
  QTimer::singleShot(kBusTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return registered();
}

SingleInstance::Lock SingleInstance::TakeSocketName() {
  const std::string name = InstanceSocketName(settingsFile_);
  socklen_t length = 0;
  const sockaddr_un address = AbstractAddress(name, length);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Lock::Unusable;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
    socketFd_ = fd;
    // A later start connects to see who holds the name, and a copy request sends its line.
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] {
      for (int peer; (peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
        AnswerPeer(peer);
    });
    return Lock::Taken;
  }
  const int error = errno;
  close(fd);
  if (error != EADDRINUSE) return Lock::Unusable;
  // Any local user can take any abstract name: only one of this user's own processes counts.
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return Lock::Unusable;
  ucred peer{};
  socklen_t size = sizeof peer;
  const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  const bool known = connected && getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
  close(probe);
  if (known && peer.uid == getuid()) return Lock::HeldByAnother;
  AddNote(
      "the socket name @" + name + " is taken by " +
      (known ? "user " + std::to_string(peer.uid) : std::string("a process that does not answer")));
  return Lock::Unusable;
}

void SingleInstance::AnswerPeer(int peer) {
  // Any local user can connect to an abstract name: only this user's own processes are heard.
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != getuid() ||
      peers_ >= kMaxPeers) {
    close(peer);
    return;
  }
  ++peers_;
  auto* notifier = new QSocketNotifier(peer, QSocketNotifier::Read, this);
  auto* deadline = new QTimer(notifier);
  deadline->setSingleShot(true);
  // A peer that never sends its request nor its end is dropped after the requester's own bound.
  auto finish = [this, notifier, deadline, peer] {
    deadline->stop();
    notifier->setEnabled(false);
    notifier->deleteLater();
    close(peer);
    --peers_;
  };
  connect(deadline, &QTimer::timeout, notifier, finish);
  connect(notifier, &QSocketNotifier::activated, notifier, [this, peer, finish] {
    char request[16];
    const ssize_t got = recv(peer, request, sizeof request, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got > 0 && std::string_view(request, static_cast<size_t>(got)) == kCopyRequest) {
      const std::string why = onCopy_ ? onCopy_() : std::string("the program is still starting");
      std::string answer = why.empty() ? "ok\n" : "no " + why + "\n";
      if (answer.size() > kMaxAnswer) answer = answer.substr(0, kMaxAnswer - 1) + "\n";
      // The requester may have given up; its end must not end this process (SIGPIPE).
      (void)!send(peer, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    finish();
  });
  deadline->start(kActivateTimeoutMs);
}

std::string SingleInstance::AskRunningToCopy() {
  const std::string name = InstanceSocketName(settingsFile_);
  socklen_t length = 0;
  const sockaddr_un address = AbstractAddress(name, length);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string("no socket: ") + std::strerror(errno);
  // A program that hangs must not hang the request as well.
  const timeval bound{kActivateTimeoutMs / 1000, (kActivateTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  std::string answer;
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    answer = std::string("the running program cannot be reached: ") + std::strerror(errno);
  } else if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
    // The name changed hands since it was looked at: the code goes to nobody else.
    answer = "the socket name @" + name + " is held by another user";
  } else if (send(fd, kCopyRequest.data(), kCopyRequest.size(), MSG_NOSIGNAL) !=
             static_cast<ssize_t>(kCopyRequest.size())) {
    answer = std::string("the request cannot be sent: ") + std::strerror(errno);
  } else {
    std::string reply;
    char buffer[512];
    ssize_t got = 0;
    while (reply.find('\n') == std::string::npos && reply.size() < kMaxAnswer &&
           (got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
      reply.append(buffer, static_cast<size_t>(got));
    }
    reply = reply.substr(0, reply.find('\n'));
    if (reply == "ok") {
      answer.clear();
    } else if (reply.starts_with("no ")) {
      answer = reply.substr(3);
    } else {
      answer = got < 0 ? "the running program did not answer in time"
                       : "the running program did not take the request (a program of an older "
                         "release? start it again)";
    }
  }
  close(fd);
  return answer;
}

SingleInstance::Lock SingleInstance::TakeLockFile() {
  std::string why;
  const std::string lockFile = InstanceLockFile(settingsFile_, &why);
  if (lockFile.empty()) {
    if (!why.empty()) AddNote(why + ": no lock file there");
    return Lock::Unusable;
  }
  // O_NOFOLLOW: a link in its place must not make the program create or lock another file.
  const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    AddNote("the lock file " + lockFile + " cannot be opened: " + std::strerror(errno));
    return Lock::Unusable;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    AddNote("the lock file " + lockFile + " is not a file of this user");
    return Lock::Unusable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return Lock::Taken;
  }
  const bool held = errno == EWOULDBLOCK;
  close(fd);
  return held ? Lock::HeldByAnother : Lock::Unusable;
}

bool SingleInstance::AskRunningToActivate() {
  QDBusMessage call = QDBusMessage::createMethodCall(service_, ObjectPath(),
                                                     QStringLiteral("org.freedesktop.Application"),
                                                     QStringLiteral("Activate"));
  QVariantMap platformData;
  // The X11 startup notification of this start, for a window manager that ties activation to it.
  if (const char* startup = std::getenv("DESKTOP_STARTUP_ID")) {
    platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromLocal8Bit(startup));
  }
  call << platformData;
  return QDBusConnection::sessionBus().call(call, QDBus::Block, kActivateTimeoutMs).type() ==
         QDBusMessage::ReplyMessage;
}
