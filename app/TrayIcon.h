// The program's icon in the system tray: a tool tip and a first menu entry with the code on show,
// a menu with the panel's copy, the window and Exit; and the watch for a tray that comes or goes.
// Made only when the user turns it on, so a start without it loads nothing for the tray.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;
class QTimer;

class CTrayIcon : public QObject {
  Q_OBJECT

 public:
  /// What the icon's menu and its activation do; each is called on the user-interface thread.
  struct Actions {
    std::function<void()> copy;      ///< "Copy OTP to clipboard"
    std::function<void()> show;      ///< "Show Ventrask"
    std::function<void()> exit;      ///< "Exit"
    std::function<void()> activate;  ///< a click on the icon
  };

  /// Shows the icon at once. Call only when CTrayHost says a tray is there, and Available().
  explicit CTrayIcon(Actions actions, QObject* owner = nullptr);
  ~CTrayIcon() override;

  /// True when Qt finds a tray to show an icon in. Qt keeps its first answer about the
  /// StatusNotifier tray for the rest of the run: ask only once CTrayHost::Present() is true.
  static bool Available();

  /// The tool tip (the program's name over `line`) and the menu's first entry (`line`, or the
  /// program's name when it is empty). Does nothing when the text is unchanged.
  void SetLine(const QString& line);
  /// The whole tool tip as last set.
  QString ToolTip() const;
  /// The icon's menu, as a tray shows it.
  QMenu* Menu() const { return menu_.get(); }

 private:
  Actions actions_;
  std::unique_ptr<QMenu> menu_;
  QAction* codeEntry_ = nullptr;
  QSystemTrayIcon* icon_ = nullptr;
  QString line_;
};

/// Whether the desktop has a tray, and word when that changes: a StatusNotifierWatcher on the
/// session bus with a host registered (a panel's tray), or on X11 an owner of the system tray
/// selection. A panel often starts after the programs of the session, and may restart.
class CTrayHost : public QObject {
  Q_OBJECT

 public:
  /// Looks at once (Present() holds the answer), then watches: the watcher's bus name and its
  /// host's registration as they change, and, for trays that say nothing on the bus, a look
  /// every `pollMs` milliseconds until a tray is found or `polls` looks have been made.
  explicit CTrayHost(QObject* owner = nullptr, int pollMs = 5000, int polls = 24);
  ~CTrayHost() override;

  bool Present() const { return present_; }

 signals:
  /// The answer of Present() changed.
  void changed(bool present);

 private slots:
  // A slot by name: QDBusConnection::connect takes no other kind.
  void Look();

 private:
  QDBusServiceWatcher* watcher_ = nullptr;
  QTimer* poll_ = nullptr;
  int pollsLeft_ = 0;
  bool present_ = false;
};
