// The main window: the one-time password panel, the menu bar, and the program's life from
// loading the settings to saving them.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPalette>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "otp/refresh.h"

class CStartupLog;
class CTrayHost;
class CTrayIcon;
class GlobalShortcut;
class CodeClipboard;
class ClockWarning;
class StatusLine;
class SecretUnlock;
class QTimer;
namespace Ui {
class frmMain;
}

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* owner = nullptr);
  ~TfrmMain() override;

  // Form events. Sender is the object that raised the event and is not used.
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void FormCloseQuery(QObject* Sender, bool& CanClose);
  void FormDestroy(QObject* Sender);

  // One-time password panel: each handler hands its event to the refresh rule and shows the
  // outcome.
  void btnGenerateClick(QObject* Sender);
  void btnCopyToClipboardClick(QObject* Sender);
  void tmrRefreshOtpTimer(QObject* Sender);

  // Menu actions.
  void actShowLogExecute(QObject* Sender);
  void actShowSettingsExecute(QObject* Sender);
  void actShowAboutExecute(QObject* Sender);

  /// The status bar's one line of text.
  QString StatusText() const;

  /// Brings the program to the front for a later start that found it running: the main window
  /// comes back from the task bar, and it (or the dialog open over it) is raised and gets the
  /// keyboard.
  void BringToFront();

  /// Started with --minimized: the first showing leaves the window minimised, or hidden in the
  /// tray when the tray icon is on. Call before the window is first shown.
  void StartMinimized();

  /// Copies the current code as the copy button does, for a request from outside the window
  /// (`ventrask --copy`, the copy shortcut): the window is neither shown nor raised. Returns ""
  /// when a code is on the clipboard, else why there is none (the status line's text, or the
  /// warning's); the warning box for a secret that is not base32 comes after the return, so the
  /// requester hears at once.
  std::string CopyOnRequest();

  /// The copy of `ventrask --copy` in the program it started: as CopyOnRequest, but a secret the
  /// start found locked in the keyring is waited for (its unlock runs after the first showing),
  /// so the code of the secret the user unlocks is copied. `answered` gets the reason, or "".
  void CopyAtStart(std::function<void(const std::string& why)> answered);

  /// The tray icon while it is shown; null when it is off or the desktop has no tray.
  CTrayIcon* TrayIcon() const { return tray_.get(); }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetStatusText(const QString& text);
  void ApplyStayOnTop(bool onTop);
  void KeepFramePlace(QPoint place);
  static void PointLogAtFile(bool logToFile);
  // The tray icon as the settings say; a desktop without a tray keeps the option unused.
  void ApplyTrayIcon(bool on);
  void TrayHostChanged(bool present);
  // Back from the tray or the task bar, raised and with the keyboard.
  void ShowFromTray();
  void ToggleFromTray();

  std::unique_ptr<Ui::frmMain> ui;
  StatusLine* statusText_ = nullptr;
  std::unique_ptr<ClockWarning> clockWarning_;
  QTimer* tmrRefreshOtp = nullptr;

  // The panel's code, status line and refresh rule; the handlers show what it holds.
  void ShowPanel();
  QString PanelStatusText() const;
  void FitStatusBar();
  void ShowOutcome(COtpRefresh::Outcome outcome);
  void ShowWarning();
  // Grabs the copy shortcut (portable text, "" for none); "" when bound, else the line for the
  // settings dialog's General page, which the log gets too.
  QString BindCopyShortcut(const QString& key);
  // The copy of the button and of every request: the current code onto the clipboard.
  COtpRefresh::Outcome CopyCode();
  COtpRefresh refresh_;
  QPalette codePalette_;  // the code field's own colours, for a valid code
  bool codeGreyed_ = false;

  // The log's receiver from the create handler to the first showing.
  std::unique_ptr<CStartupLog> startupLog_;
  bool shownBefore_ = false;
  bool reapplyingFlags_ = false;  // a re-show to change the stay-on-top flag is not a showing

  std::unique_ptr<CTrayHost> trayHost_;  // while the option is on
  std::unique_ptr<CTrayIcon> tray_;
  std::unique_ptr<GlobalShortcut> copyShortcut_;
  bool trayMissingLogged_ = false;
  bool trayRefusedLogged_ = false;
  // Shown from the tray and not yet active: a minimised state the window system reports now is
  // the old minimise coming back (the window mapped iconic), not the user's, and is undone.
  bool backFromTray_ = false;
  bool hideAtFirstShow_ = false;
  // The stored place of a window that started minimised, kept for its first return.
  std::optional<QPoint> framePlace_;
  bool startIconic_ = false;
  // Started minimised with no tray yet: the window goes to the tray when one comes, unless the
  // user has brought it back meanwhile.
  bool waitingForTray_ = false;
  CodeClipboard* clipboard_ = nullptr;
  // The keyring unlock for a secret the read kept locked: its outcome reaches appSettings only
  // while the window exists.
  std::unique_ptr<SecretUnlock> secretUnlock_;
  // A start's copy that waits for that unlock.
  std::function<void(const std::string& why)> copyAfterUnlock_;
  void RunCopyAfterUnlock();
};

extern TfrmMain* frmMain;

/// The program's icon in 16, 32, 48 and 128 pixels, for the application and its windows.
QIcon ProgramIcon();
