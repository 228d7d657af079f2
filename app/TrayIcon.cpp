#include "app/TrayIcon.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/FormMain.h"
#include "platform/desktop/X11Window.h"

namespace {
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// The bus answered at start; a watcher that does not answer within this long has no tray for us.
constexpr int kWatcherTimeoutMs = 1000;

bool StatusNotifierHostRegistered(const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kWatcherTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}
}  // namespace

CTrayIcon::CTrayIcon(Actions actions, QObject* owner)
    : QObject(owner), actions_(std::move(actions)), menu_(std::make_unique<QMenu>()) {
  menu_->setObjectName("trayMenu");
  // The code on show, for trays that show no tool tip (GNOME's among them).
  codeEntry_ = menu_->addAction(QStringLiteral("Ventrask"));
  codeEntry_->setObjectName("trayCode");
  codeEntry_->setEnabled(false);
  connect(menu_->addAction(tr("Copy OTP to clipboard")), &QAction::triggered, this,
          [this] { actions_.copy(); });
  connect(menu_->addAction(tr("Show Ventrask")), &QAction::triggered, this,
          [this] { actions_.show(); });
  menu_->addSeparator();
  connect(menu_->addAction(tr("Exit")), &QAction::triggered, this, [this] { actions_.exit(); });

  icon_ = new QSystemTrayIcon(ProgramIcon(), this);
  icon_->setObjectName("trayIcon");
  icon_->setContextMenu(menu_.get());
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // The menu has its own button; a double click is two clicks' worth of toggling otherwise.
    if (why == QSystemTrayIcon::Trigger) actions_.activate();
  });
  icon_->setToolTip(QStringLiteral("Ventrask"));
  icon_->show();
}

CTrayIcon::~CTrayIcon() {
  // The icon goes before its menu: it must not show a menu that is being destroyed.
  delete icon_;
  icon_ = nullptr;
}

bool CTrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void CTrayIcon::SetLine(const QString& line) {
  if (line == line_) return;
  line_ = line;
  // Kept current at every change, not only when the menu opens: not every tray says when it
  // opens the menu, and a stale code there would be a wrong one.
  codeEntry_->setText(line.isEmpty() ? QStringLiteral("Ventrask") : line);
  icon_->setToolTip(line.isEmpty() ? QStringLiteral("Ventrask")
                                   : QStringLiteral("Ventrask\n") + line);
}

QString CTrayIcon::ToolTip() const { return icon_->toolTip(); }

CTrayHost::CTrayHost(QObject* owner, int pollMs, int polls) : QObject(owner), pollsLeft_(polls) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    watcher_ = new QDBusServiceWatcher(kWatcherService, bus,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { Look(); });
    // A panel's watcher may take its name a moment before its host registers.
    bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(Look()));
  }
  poll_ = new QTimer(this);
  poll_->setInterval(pollMs);
  connect(poll_, &QTimer::timeout, this, [this] {
    if (--pollsLeft_ <= 0) poll_->stop();
    Look();
  });
  present_ = StatusNotifierHostRegistered(bus) || X11SystemTrayPresent();
  if (!present_ && pollsLeft_ > 0) poll_->start();
}

CTrayHost::~CTrayHost() = default;

void CTrayHost::Look() {
  const bool present =
      StatusNotifierHostRegistered(QDBusConnection::sessionBus()) || X11SystemTrayPresent();
  if (present) poll_->stop();
  if (present == present_) return;
  present_ = present;
  emit changed(present);
}
