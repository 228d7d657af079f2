#include "platform/desktop/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A start that finds the program running waits this long for it to answer; a hung program must
// not hang the second start as well.
constexpr int kActivateTimeoutMs = 3000;

QString PathDigest(const std::string& settingsFile) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(settingsFile, error);
  if (error) path = settingsFile;
  // weakly_canonical resolves links and "..": the same file under two spellings is one file.
  const std::filesystem::path normal = std::filesystem::weakly_canonical(path, error);
  const std::string key = error ? path.lexically_normal().string() : normal.string();
  return QString::fromLatin1(
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256)
          .toHex()
          .left(16));
}

}  // namespace

QString InstanceServiceName(const QString& appId, const std::string& settingsFile) {
  return appId + QStringLiteral(".i") + PathDigest(settingsFile);
}

std::string InstanceLockFile(const std::string& settingsFile) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    return std::string(runtime) + "/ventrask-" + PathDigest(settingsFile).toStdString() + ".lock";
  }
  return settingsFile + ".lock";
}

SingleInstance::SingleInstance(QString appId, std::string settingsFile, QObject* parent)
    : QObject(parent),
      appId_(std::move(appId)),
      settingsFile_(std::move(settingsFile)),
      service_(InstanceServiceName(appId_, settingsFile_)) {}

SingleInstance::~SingleInstance() {
  if (ownsService_) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath());
    bus.unregisterService(service_);
  }
  if (lockFd_ >= 0) close(lockFd_);  // also releases the lock
}

QString SingleInstance::ObjectPath() const {
  return QLatin1Char('/') + QString(appId_).replace(QLatin1Char('.'), QLatin1Char('/'));
}

void SingleInstance::SetActivateHandler(std::function<void()> handler) {
  onActivate_ = std::move(handler);
}

void SingleInstance::Activate(const QVariantMap&) {
  if (onActivate_) onActivate_();
}

bool SingleInstance::Claim() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected() && bus.interface() != nullptr) {
    // Taking the name is atomic on the bus: of two starts at the same moment one gets it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(service_, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
      ownsService_ = bus.registerObject(ObjectPath(), this, QDBusConnection::ExportScriptableSlots);
      if (!ownsService_) bus.unregisterService(service_);
    } else if (bus.interface()->isServiceRegistered(service_)) {
      AskRunningToActivate();
      std::fprintf(stderr,
                   "ventrask: already running for %s; its window was brought to the front\n",
                   settingsFile_.c_str());
      return false;
    }
  }
  // The lock also covers a program started without a session bus or on another one.
  if (!TakeLock()) {
    if (ownsService_) {
      bus.unregisterObject(ObjectPath());
      bus.unregisterService(service_);
      ownsService_ = false;
    }
    std::fprintf(stderr, "ventrask: already running for %s in another session\n",
                 settingsFile_.c_str());
    return false;
  }
  return true;
}

bool SingleInstance::TakeLock() {
  const std::string lockFile = InstanceLockFile(settingsFile_);
  lockFd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file (a folder nobody may write) the bus alone keeps starts apart.
  if (lockFd_ < 0) return true;
  if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  const bool held = errno == EWOULDBLOCK;
  close(lockFd_);
  lockFd_ = -1;
  return !held;
}

void SingleInstance::AskRunningToActivate() {
  QDBusMessage call = QDBusMessage::createMethodCall(service_, ObjectPath(),
                                                     QStringLiteral("org.freedesktop.Application"),
                                                     QStringLiteral("Activate"));
  QVariantMap platformData;
  // The X11 startup notification of this start, for a window manager that ties activation to it.
  if (const char* startup = std::getenv("DESKTOP_STARTUP_ID")) {
    platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromLocal8Bit(startup));
  }
  call << platformData;
  QDBusConnection::sessionBus().call(call, QDBus::Block, kActivateTimeoutMs);
}
