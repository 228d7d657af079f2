// The program's icon in the system tray: a tool tip with the code on show, a menu with the
// panel's copy, the window and Exit. Made only when the user turns it on, so a start without it
// loads nothing for the tray.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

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

  /// Shows the icon at once. Call only when Available().
  explicit CTrayIcon(Actions actions, QObject* owner = nullptr);
  ~CTrayIcon() override;

  /// True when the desktop has a tray to show an icon in.
  static bool Available();

  /// The tool tip: the program's name over `line`. Does nothing when the text is unchanged.
  void SetLine(const QString& line);
  /// The whole tool tip as last set.
  QString ToolTip() const;

 private:
  Actions actions_;
  std::unique_ptr<QMenu> menu_;
  QSystemTrayIcon* icon_ = nullptr;
  QString line_;
};
