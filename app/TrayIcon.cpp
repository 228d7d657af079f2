#include "app/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/FormMain.h"

CTrayIcon::CTrayIcon(Actions actions, QObject* owner)
    : QObject(owner), actions_(std::move(actions)), menu_(std::make_unique<QMenu>()) {
  menu_->setObjectName("trayMenu");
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
  icon_->setToolTip(line.isEmpty() ? QStringLiteral("Ventrask")
                                   : QStringLiteral("Ventrask\n") + line);
}

QString CTrayIcon::ToolTip() const { return icon_->toolTip(); }
