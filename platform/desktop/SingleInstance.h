// One running program per settings file. Two windows on one file would each write their own
// state at close, and the one closed last would silently undo the other's changes.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <string>

/// The session-bus name that the program running for `settingsFile` holds: `appId` followed by
/// ".i" and 16 hexadecimal digits of the SHA-256 of the file's absolute, normalised path, so
/// that every spelling of one file gives one name and two files give two.
QString InstanceServiceName(const QString& appId, const std::string& settingsFile);

/// The lock file that stands for `settingsFile` where no session bus answers:
/// $XDG_RUNTIME_DIR/ventrask-<the same 16 digits>.lock, or `settingsFile` + ".lock" without a
/// runtime folder.
std::string InstanceLockFile(const std::string& settingsFile);

/// Claims the settings file for this process. The first process for a file takes its name on
/// the session bus, where it answers org.freedesktop.Application.Activate, and a lock on the
/// file's lock file, held until the process ends. A later start for the same file asks that
/// process to bring its window to the front and is told to end.
class SingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  SingleInstance(QString appId, std::string settingsFile, QObject* parent = nullptr);
  ~SingleInstance() override;

  /// True when this process is now the one for the settings file. False when another process
  /// has it; that one has then been asked (over the bus, if it is reachable) to come to the
  /// front, and this one should end. Prints one line to standard error in that case. Call once,
  /// after the application object exists.
  bool Claim();

  /// What an Activate request runs in the process that has the file (on its UI thread).
  void SetActivateHandler(std::function<void()> handler);

  /// The object path the instance answers on: the application id with "." replaced by "/".
  QString ObjectPath() const;

 public slots:
  /// The freedesktop Application interface's activation: runs the handler.
  Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

 private:
  bool TakeLock();
  void AskRunningToActivate();

  QString appId_;
  std::string settingsFile_;
  QString service_;
  int lockFd_ = -1;
  bool ownsService_ = false;
  std::function<void()> onActivate_;
};
