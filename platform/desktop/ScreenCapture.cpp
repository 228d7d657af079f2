#include "platform/desktop/ScreenCapture.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

ScreenCaptureAnswer& TestAnswer() {
  static ScreenCaptureAnswer answer;
  return answer;
}

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Receives the portal request's one Response signal.
class PortalAnswer : public QObject {
  Q_OBJECT

 public:
  bool answered = false;
  uint response = 2;
  QVariantMap results;

 signals:
  void done();

 public slots:
  // Keeps the first answer only; done() then quits the loop in ViaPortal. The slot is connected by
  // text, so its name and parameter types must match the SLOT() there.
  void Response(uint code, const QVariantMap& values) {
    if (answered) return;
    answered = true;
    response = code;
    results = values;
    emit done();
  }
};

ScreenCapture ViaPortal(int timeoutMs) {
  ScreenCapture capture;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    capture.error = QCoreApplication::translate(
        "ScreenCapture", "The screen cannot be captured: there is no session bus.");
    return capture;
  }
  // The request's path is known before the call, so its answer cannot come before we listen.
  const QString token =
      QStringLiteral("ventrask%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString requestPath = QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);
  PortalAnswer answer;
  QEventLoop loop;
  QObject::connect(&answer, &PortalAnswer::done, &loop, &QEventLoop::quit);
  // Bound to the portal's name: a signal from any other peer on the bus is not delivered.
  bus.connect(kPortal, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
              QStringLiteral("Response"), &answer, SLOT(Response(uint, QVariantMap)));

  QDBusMessage call = QDBusMessage::createMethodCall(
      kPortal, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
      QStringLiteral("Screenshot"));
  QVariantMap options;
  options.insert(QStringLiteral("handle_token"), token);
  options.insert(QStringLiteral("interactive"), false);
  options.insert(QStringLiteral("modal"), true);
  call << QString() << options;
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
  QString callError;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
    QDBusPendingReply<QDBusObjectPath> reply = watcher;
    if (reply.isError()) {
      callError = reply.error().name();
      loop.quit();
    }
  });
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  bound.start(timeoutMs);
  // Keys and clicks wait: the dialog is hidden meanwhile, and the main window must not reopen it.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  bus.disconnect(kPortal, requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                 QStringLiteral("Response"), &answer, SLOT(Response(uint, QVariantMap)));

  if (!callError.isEmpty()) {
    // The error's name is the bus's; its message may be anybody's, so it is not shown.
    capture.error = QCoreApplication::translate(
                        "ScreenCapture",
                        "The screen cannot be captured: the desktop's screenshot portal "
                        "answered %1.")
                        .arg(callError.left(80));
  } else if (!answer.answered) {
    capture.error = QCoreApplication::translate(
        "ScreenCapture",
        "The screen cannot be captured: the desktop's screenshot portal did not answer.");
  } else if (answer.response == 1) {
    capture.cancelled = true;
  } else if (answer.response != 0) {
    capture.error = QCoreApplication::translate(
        "ScreenCapture", "The screen cannot be captured: the desktop's screenshot portal refused.");
  } else {
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (uri.isLocalFile()) {
      capture.portalFile = uri.toLocalFile();
    } else {
      capture.error = QCoreApplication::translate(
          "ScreenCapture",
          "The screen cannot be captured: the desktop's screenshot portal gave no local file.");
    }
  }
  return capture;
}

// A Wayland session, whatever Qt's platform.
bool InWaylandSession() {
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE")
                 .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ||
         QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

ScreenCapture CaptureScreens(int portalTimeoutMs) {
  if (const auto& answer = TestAnswer()) return answer();
  // The session decides, not Qt's platform: on XWayland (where the program runs in a Wayland
  // session unless told otherwise) the X root window holds the X programs' windows only, and
  // none of the desktop's own.
  if (InWaylandSession()) return ViaPortal(portalTimeoutMs);
  ScreenCapture capture;
  for (QScreen* screen : QGuiApplication::screens()) {
    QImage image = screen->grabWindow(0).toImage();
    if (!image.isNull()) capture.screens.push_back(std::move(image));
  }
  if (capture.screens.empty()) {
    capture.error = QCoreApplication::translate("ScreenCapture",
                                                "The screen cannot be captured on this desktop.");
  }
  return capture;
}

void RemovePortalScreenshot(const QString& path, qint64 since) {
  const QByteArray name = path.toLocal8Bit();
  struct stat st {};
  // lstat looks at a link itself, not its target, so a link fails the regular-file test below.
  // With since = 1000, a file last written at 999 passes the time test and one at 998 stays.
  if (lstat(name.constData(), &st) != 0) return;
  // A second of slack: some file systems keep whole seconds only.
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
      st.st_mtime < since - 1) {
    return;
  }
  unlink(name.constData());
}

ScopedScreenCaptureForTesting::ScopedScreenCaptureForTesting(ScreenCaptureAnswer answer)
    : ScopedForTesting(TestAnswer(), std::move(answer)) {}

#include "ScreenCapture.moc"
