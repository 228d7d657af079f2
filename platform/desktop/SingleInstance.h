// One running program per settings file. Two windows on one file would each write their own
// state at close, and the one closed last would silently undo the other's changes.
#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <string>

/// The session-bus name that the program running for `settingsFile` holds: `appId` followed by
/// ".i" and 16 hexadecimal digits of the SHA-256 of the file's absolute, normalised path, so
/// that every spelling of one file gives one name and two files give two.
QString InstanceServiceName(const QString& appId, const std::string& settingsFile);

/// The final path of `settingsFile`, as the digest of the names below reads it: absolute, with
/// "." and ".." gone and every link followed, the last one too, whether its target exists yet or
/// not. Two spellings of one file, a link to it among them, give one path.
std::string InstanceFinalPath(const std::string& settingsFile);

/// The lock file that stands for `settingsFile` in the runtime folder:
/// $XDG_RUNTIME_DIR/ventrask-<the same 16 digits>.lock. Empty when XDG_RUNTIME_DIR is unset or
/// names no folder that the XDG rules allow (owned by this user, mode 0700); `why` then says
/// what is wrong with the one it names (empty when it is unset).
std::string InstanceLockFile(const std::string& settingsFile, std::string* why = nullptr);

/// The name in the abstract socket namespace that stands for `settingsFile` (without its leading
/// NUL): "ventrask/<user id>/<the same 16 digits>". It needs no folder and leaves no file behind.
std::string InstanceSocketName(const std::string& settingsFile);

/// Claims the settings file for this process. The first process for a file takes its name in
/// the abstract socket namespace and a lock on its lock file in the runtime folder at once, and
/// its name on the session bus (where it answers org.freedesktop.Application.Activate) on the
/// event loop's first turn, so that the bus costs the window no time; all are held until the
/// process ends. A later start for the same file asks that process to bring its window to the
/// front and is told to end.
class SingleInstance : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  /// `useBus` false: the session bus is left alone (it did not answer at start), and the
  /// socket name and the lock file alone keep a second window out.
  SingleInstance(QString appId, std::string settingsFile, bool useBus = true,
                 QObject* parent = nullptr);
  ~SingleInstance() override;

  /// True when this process is now the one for the settings file. False when another process
  /// has it; that one has then been asked (over the bus, if it is reachable, after waiting up to
  /// 2 s for it to take its name) to come to the front, and this one should end. Prints one line
  /// to standard error in that case, which says that the window came to the front only when the
  /// other process answered so. Call once, after the application object exists. Only when
  /// neither the socket name nor the lock file can be used does the bus name decide, at once.
  bool Claim();

  /// What the log should know about the claim: why one of its locks could not be used. Empty
  /// when all were.
  std::string Note() const { return note_; }

  /// What an Activate request runs in the process that has the file (on its UI thread).
  void SetActivateHandler(std::function<void()> handler);

  /// Makes Claim(), when another process has the file, ask that one to copy its current code
  /// instead of showing its window: `ventrask --copy`. Call before Claim().
  void AskToCopyInstead() { askToCopy_ = true; }

  /// What a copy request runs in the process that has the file (on its UI thread): copies the
  /// code and returns "" or, when there is no code to copy, the reason for the requester.
  void SetCopyHandler(std::function<std::string()> handler);

  /// After a Claim() that returned false: the status the process should end with (0, or 1 when
  /// a copy request failed; its reason is then on standard error).
  int RequestStatus() const { return requestStatus_; }

  /// The object path the instance answers on: the application id with "." replaced by "/".
  QString ObjectPath() const;

 public slots:
  /// The freedesktop Application interface's activation: runs the handler.
  Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
  /// The freedesktop Application interface's named actions: "copy" runs the copy handler and
  /// answers with an error that carries the reason when there is no code. Only this user's
  /// connections are heard; any other action is an error.
  Q_SCRIPTABLE void ActivateAction(const QString& action, const QVariantList& parameter,
                                   const QVariantMap& platformData);

 private:
  enum class Lock { Taken, HeldByAnother, Unusable };
  Lock TakeSocketName();
  Lock TakeLockFile();
  bool AskRunningToActivate();
  // Over the socket name: "" when the code was copied, else why not.
  std::string AskRunningToCopy();
  // Over the session bus, where the socket name cannot be used: the same answer.
  std::string AskRunningToCopyOverBus();
  void AnswerPeer(int peer);
  // A peer of the socket name has sent its request (or its end, for a start that only looked).
  void ReadRequest(int peer);
  QDBusMessage RequestServiceMessage() const;
  // Exports the object that answers Activate; done before the name is asked for.
  bool ExportObject();
  bool TookService(const QDBusMessage& reply);
  bool TakeServiceNow();
  void TakeServiceLater();
  bool WaitForService();
  void ReleaseService();
  void AddNote(const std::string& note);

  QString appId_;
  std::string settingsFile_;
  QString service_;
  bool useBus_;
  int lockFd_ = -1;
  int socketFd_ = -1;
  bool ownsService_ = false;
  std::string note_;
  std::function<void()> onActivate_;
  std::function<std::string()> onCopy_;
  bool askToCopy_ = false;
  int requestStatus_ = 0;
  int peers_ = 0;  // connections to the socket name waiting for their request
};
