#include "app/FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "about/FormAbout.h"
#include "app/ClockWarning.h"
#include "app/StatusLine.h"
#include "app/TrayIcon.h"
#include "config/BuildConfig.h"
#include "log/Log.h"
#include "log/StartupLog.h"
#include "logwindow/LogUnit.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/DesktopScreen.h"
#include "platform/desktop/FormFonts.h"
#include "platform/desktop/GlibEvents.h"
#include "platform/desktop/GlobalShortcut.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/X11Window.h"
#include "settings/SecretUnlock.h"
#include "settings/Settings.h"
#include "settingsdialog/FormSettings.h"
#include "ui_FormMain.h"

TfrmMain* frmMain = nullptr;

// The icons are compiled into this static library; nothing else would pull them into the program.
static void InitResources() { Q_INIT_RESOURCE(ventrask); }

QIcon ProgramIcon() {
  InitResources();
  QIcon icon;
  for (int size : {16, 32, 48, 128}) {
    icon.addFile(QStringLiteral(":/icons/ventrask-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

namespace {
constexpr int kRefreshIntervalMs = 300;
// The designed client area under the menu bar, status bar included.
constexpr int kClientWidth = 295;
constexpr int kClientHeight = 161;
constexpr int kStatusBarHeight = 19;
// The status bar's room above and below its line of text.
constexpr int kStatusBarChrome = 5;
// QLineEdit's own room on each side of its text (its horizontal margin and cursor).
constexpr int kLineEditSideRoom = 4;

// The width a line edit needs to show a whole code in its font, as QLineEdit::sizeHint measures.
int CodeFieldWidth(const QLineEdit* field) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.lineWidth =
      field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QMargins margins = field->textMargins();
  const int text = field->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                   2 * kLineEditSideRoom + margins.left() + margins.right();
  return field->style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, field->height()), field)
      .width();
}

}  // namespace

TfrmMain::TfrmMain(QWidget* owner)
    : QMainWindow(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmMain>()),
      secretUnlock_(std::make_unique<SecretUnlock>()) {
  InitResources();
  ui->setupUi(this);
  // Named in the .ui otherwise: uic's setupUi parameter would shadow the global reference.
  setObjectName("frmMain");

  // The code and its label at the designed 20 points to the form's 8: two and a half times the
  // desktop's UI font, the code in its fixed-width font.
  ui->Label1->setFont(DesignedUiFont(20));
  QFont codeFont = DesignedFixedFont(20);
  codeFont.setBold(true);
  ui->edOtp->setFont(codeFont);
  // The field holds six digits, not the line edit's usual seventeen characters: it needs their
  // room, and takes what the row leaves it.
  ui->edOtp->setSizePolicy(QSizePolicy::Ignored, ui->edOtp->sizePolicy().verticalPolicy());
  ui->edOtp->setMinimumWidth(std::max(ui->edOtp->minimumWidth(), CodeFieldWidth(ui->edOtp)));
  // A fixed frame the user cannot resize: the designed client area, or the room the texts need
  // with the desktop's fonts and the user's language when that is more, within the screen.
  ui->clientArea->setMinimumSize(kClientWidth, kClientHeight - kStatusBarHeight);
  statusText_ = new StatusLine(ui->StatusBar, "StatusBarText");
  FitStatusBar();
  // The line belongs to the panel: a permanent widget, which no temporary message covers, and
  // menu status tips are not shown at all (see event()), so the count stays while a menu is open.
  ui->StatusBar->addPermanentWidget(statusText_, 1);
  clockWarning_ = std::make_unique<ClockWarning>(ui->StatusBar);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const int bars = ui->MainMenu->sizeHint().height() + ui->StatusBar->sizeHint().height();
    ui->clientArea->setMaximumSize(screen->availableGeometry().size() - QSize(0, bars));
  }

  QPalette palette = ui->edOtp->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  ui->edOtp->setPalette(palette);
  codePalette_ = palette;
  ui->miView->menuAction()->setVisible(false);
  // The short hint of an entry is its tool tip, the long one its status tip.
  ui->miFile->setToolTipsVisible(true);
  setTabOrder(ui->btnGenerate, ui->edOtp);
  setTabOrder(ui->edOtp, ui->btnCopyToClipboard);
  setTabOrder(ui->btnCopyToClipboard, ui->chbRefreshAutomatically);
  ui->btnGenerate->setFocus();

  clipboard_ = new CodeClipboard(this);
  // The log says that the code went, never which code.
  connect(clipboard_, &CodeClipboard::cleared, this, [] {
    CSingleton<CLog>::Instance()->Write("The copied OTP was cleared from the clipboard\n");
  });

  tmrRefreshOtp = new QTimer(this);
  tmrRefreshOtp->setObjectName("tmrRefreshOtp");
  tmrRefreshOtp->setInterval(kRefreshIntervalMs);
  connect(tmrRefreshOtp, &QTimer::timeout, this, [this] { tmrRefreshOtpTimer(tmrRefreshOtp); });
  tmrRefreshOtp->start();

  connect(ui->btnGenerate, &QPushButton::clicked, this,
          [this] { btnGenerateClick(ui->btnGenerate); });
  connect(ui->btnCopyToClipboard, &QPushButton::clicked, this,
          [this] { btnCopyToClipboardClick(ui->btnCopyToClipboard); });
  connect(ui->chbRefreshAutomatically, &QCheckBox::toggled, this, [this](bool checked) {
    if (checked) refresh_.AutomaticTicked();
  });
  connect(ui->FileExit, &QAction::triggered, this, &QWidget::close);
  // The platform's quit key; a platform without one (offscreen, minimal) gets the desktop's own.
  const QKeySequence quit(QKeySequence::Quit);
  ui->FileExit->setShortcut(quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit);
  // Ctrl+C anywhere in the window copies as the button does, unless the code field holds a
  // selection: that one the field copies itself (see eventFilter).
  auto* copyKey = new QAction(this);
  copyKey->setObjectName("actCopyCode");
  copyKey->setShortcut(QKeySequence::Copy);
  copyKey->setShortcutContext(Qt::WindowShortcut);
  addAction(copyKey);
  connect(copyKey, &QAction::triggered, this, [this] { btnCopyToClipboardClick(nullptr); });
  ui->edOtp->installEventFilter(this);
  connect(ui->actShowLog, &QAction::triggered, this, [this] { actShowLogExecute(ui->actShowLog); });
  connect(ui->actShowSettings, &QAction::triggered, this,
          [this] { actShowSettingsExecute(ui->actShowSettings); });
  connect(ui->actShowAbout, &QAction::triggered, this,
          [this] { actShowAboutExecute(ui->actShowAbout); });
  // Logging off asks the window, like a close, to save its state; the session may end the
  // process without a close.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
    bool canClose = true;
    FormCloseQuery(this, canClose);
  });
}

TfrmMain::~TfrmMain() {
  // At exit too: the code must not outlive the program in a clipboard manager's keeping.
  clipboard_->ClearNow();
  tray_.reset();
  trayHost_.reset();
  FormDestroy(this);
}

void TfrmMain::FormCreate(QObject*) {
  // Until the file just read names the log file and the log window takes the lines, they are
  // kept: the read's own lines (a damaged file, a secret that cannot be opened) matter most.
  startupLog_ = std::make_unique<CStartupLog>(CSingleton<CLog>::Instance());
  const std::string settingsFile = SettingsFileName();
  appSettings.Read(settingsFile);
  // The frame is fixed, so the stored size is not applied; only the place is.
  move(appSettings.frmMain.AppPositionX, appSettings.frmMain.AppPositionY);
  ApplyStayOnTop(appSettings.frmMain.AlwaysOnTop);
  if (appSettings.frmMain.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  PointLogAtFile(appSettings.Logging.LogToFile);
  startupLog_->FileChosen();
  // With a secret known, the first tick shows its code: nothing to press after a start.
  ui->chbRefreshAutomatically->setChecked(appSettings.Totp.RefreshAutomatically);
  clipboard_->SetClearAfter(appSettings.Totp.ClearClipboardAfter);
  ApplyTrayIcon(appSettings.frmMain.TrayIcon);
  copyShortcut_ = std::make_unique<GlobalShortcut>(QStringLiteral(VENTRASK_DESKTOP_FILE_NAME));
  // From whatever program has the keyboard: the window is neither shown nor raised.
  connect(copyShortcut_.get(), &GlobalShortcut::activated, this, [this] { CopyOnRequest(); });
  connect(copyShortcut_.get(), &GlobalShortcut::failed, this, [](const QString& why) {
    CSingleton<CLog>::Instance()->Write("Copy shortcut: %s\n", why.toUtf8().constData());
  });
  if (!appSettings.frmMain.CopyShortcut.empty()) {
    BindCopyShortcut(QString::fromStdString(appSettings.frmMain.CopyShortcut));
  }
  // The daily start: the window's first frame already holds the code and its count, not an
  // empty field until the first tick. A secret still locked in the keyring waits for its unlock.
  if (ui->chbRefreshAutomatically->isChecked() && !appSettings.Totp.Password.empty()) {
    const COtpRefresh::Outcome outcome = refresh_.Tick(appSettings.Totp.Password, Now(), true);
    ShowPanel();
    // A secret that is not base32 is said once the window is up, as the first tick would.
    if (outcome != COtpRefresh::Outcome::Shown) {
      QTimer::singleShot(0, this, [this, outcome] { ShowOutcome(outcome); });
    }
  }
  // A packaged program's files are not beside it, where a user of a copy would look.
  if (CurrentFileLayout() == FileLayout::UserFolders) {
    CSingleton<CLog>::Instance()->Write("Settings file: %s\n", settingsFile.c_str());
  }
  clockWarning_->Tick();
}

void TfrmMain::FormShow(QObject*) {
  const bool first = !shownBefore_;
  if (first) {
    shownBefore_ = true;
    frmLog->uiCapacity = appSettings.Logging.MaxUiLogLines;
    if (startupLog_) startupLog_->HandOver(LogClosure::Bind<&TfrmLog::OnLog>(frmLog));
    frmLog->BindToLog();
    startupLog_.reset();
  }
  CSingleton<CLog>::Instance()->Write("Application started\n");
  if (first && appSettings.KeptSecretIsLocked()) {
    // Only once the window is up: the keyring may prompt, and nothing here waits for the answer.
    QTimer::singleShot(0, this, [this] {
      DispatchGlibMainContext(this);
      if (!secretUnlock_->Start(appSettings, [this](bool) { RunCopyAfterUnlock(); })) {
        RunCopyAfterUnlock();
      }
    });
  }
}

void TfrmMain::FormCloseQuery(QObject*, bool& CanClose) {
  const std::string settingsFile = SettingsFileName();
  appSettings.Totp.RefreshAutomatically = ui->chbRefreshAutomatically->isChecked();
  appSettings.frmMain.Maximized = isMaximized();
  if (!appSettings.frmMain.Maximized) {
    const QRect frame = frameGeometry();
    appSettings.frmMain.AppWidth = frame.width();
    appSettings.frmMain.AppHeight = frame.height();
    // Under Wayland the window never learns where it is (its frame reports 0, 0): the place
    // read at start is kept as it was.
    if (WindowPlaceKnown()) {
      appSettings.frmMain.AppPositionY = frame.y();
      appSettings.frmMain.AppPositionX = frame.x();
    }
  }
  // A failed write is not shown: the close goes ahead. Write logs the reason.
  appSettings.Write(settingsFile);
  CanClose = true;
}

void TfrmMain::FormDestroy(QObject*) {
  startupLog_.reset();  // it is the log's receiver until the first showing
  CSingleton<CLog>::Destroy();
}

void TfrmMain::btnGenerateClick(QObject*) {
  ShowOutcome(refresh_.Generate(appSettings.Totp.Password, Now()));
}

void TfrmMain::btnCopyToClipboardClick(QObject*) {
  const COtpRefresh::Outcome outcome = CopyCode();
  if (outcome == COtpRefresh::Outcome::Warn) ShowWarning();
}

COtpRefresh::Outcome TfrmMain::CopyCode() {
  // An expired code, or one of another step or secret, is no use to paste: the current one is
  // made first, as the generate button would.
  const COtpRefresh::Outcome outcome = refresh_.Copy(appSettings.Totp.Password, Now());
  ShowPanel();
  // Kept out of clipboard managers' history, and taken off the clipboard after a while; with no
  // code, the clipboard gets the empty field's text, as a copy of the field would.
  clipboard_->Copy(refresh_.Code());
  return outcome;
}

void TfrmMain::CopyAtStart(std::function<void(const std::string& why)> answered) {
  if (appSettings.KeptSecretIsLocked() || secretUnlock_->Pending()) {
    copyAfterUnlock_ = std::move(answered);
    return;
  }
  answered(CopyOnRequest());
}

void TfrmMain::RunCopyAfterUnlock() {
  if (!copyAfterUnlock_) return;
  const auto answered = std::exchange(copyAfterUnlock_, {});
  answered(CopyOnRequest());
}

std::string TfrmMain::CopyOnRequest() {
  const COtpRefresh::Outcome outcome = CopyCode();
  if (outcome == COtpRefresh::Outcome::Warn) {
    QTimer::singleShot(0, this, [this] { ShowWarning(); });
  }
  if (!refresh_.Code().empty()) return {};
  // No code: an empty secret and a missing HMAC module say why on the status line; any other
  // failure is a secret that is not base32 (whose box may be open already).
  const std::string& status = refresh_.Status();
  if (status.starts_with("The code cannot")) return status;
  // In the program's language: the requester prints it as it is.
  if (appSettings.Totp.Password.empty())
    return tr("No password set - open settings!").toStdString();
  return tr("Failed to decode password as base32.").toStdString();
}

void TfrmMain::tmrRefreshOtpTimer(QObject*) {
  clockWarning_->Tick();
  ShowOutcome(
      refresh_.Tick(appSettings.Totp.Password, Now(), ui->chbRefreshAutomatically->isChecked()));
}

void TfrmMain::ShowPanel() {
  const QString code = QString::fromStdString(refresh_.Code());
  if (ui->edOtp->text() != code) ui->edOtp->setText(code);
  const QString status = PanelStatusText();
  SetStatusText(status);
  // A dead code looks dead: greyed as a disabled field's text, so a glance tells it from a valid
  // one. The field stays enabled: its text can still be selected.
  const bool outdated = refresh_.StatusLine() == COtpRefresh::Line::Outdated;
  if (outdated != codeGreyed_) {
    codeGreyed_ = outdated;
    QPalette palette = codePalette_;
    if (codeGreyed_) {
      const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
      palette.setColor(QPalette::Active, QPalette::Text, grey);
      palette.setColor(QPalette::Inactive, QPalette::Text, grey);
    }
    ui->edOtp->setPalette(palette);
  }
  if (tray_) {
    tray_->SetLine(code.isEmpty() || status.isEmpty() ? code + status : code + " - " + status);
  }
}

QString TfrmMain::PanelStatusText() const {
  // %n gives each language its plural forms; the English source keeps "second(s)".
  const int seconds = static_cast<int>(std::min<int64_t>(refresh_.StatusSeconds(), INT_MAX));
  switch (refresh_.StatusLine()) {
    case COtpRefresh::Line::Empty:
      return {};
    case COtpRefresh::Line::NoPassword:
      return tr("No password set - open settings!");
    case COtpRefresh::Line::Valid:
      return tr("OTP valid for %n second(s)", nullptr, seconds);
    case COtpRefresh::Line::Outdated:
      return tr("OTP outdated %n second(s) ago", nullptr, seconds);
  }
  return {};
}

void TfrmMain::ShowOutcome(COtpRefresh::Outcome outcome) {
  ShowPanel();
  if (outcome == COtpRefresh::Outcome::Warn) ShowWarning();
}

void TfrmMain::ShowWarning() {
  // Ticks go on under the modal box; the panel asks for no second box until this one closes.
  ShowMessageBox(this, windowTitle(), tr("Failed to decode password as base32."),
                 MessageIcon::Warning);
  refresh_.WarningClosed();
}

QString TfrmMain::BindCopyShortcut(const QString& key) {
  const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
  if (sequence == copyShortcut_->Key() && !sequence.isEmpty()) return {};
  QString problem;
  switch (copyShortcut_->Bind(sequence)) {
    case GlobalShortcut::Result::Bound:
      return {};
    case GlobalShortcut::Result::Taken:
      problem = tr("This shortcut is taken by another program.");
      break;
    case GlobalShortcut::Result::Unsupported:
      problem = tr("This desktop lets no program grab a key of its own.");
      break;
    case GlobalShortcut::Result::Invalid:
      problem = tr("This key cannot be grabbed on this keyboard.");
      break;
    case GlobalShortcut::Result::Bare:
      problem =
          tr("Choose a key with Ctrl, Alt or Super, or a function key: a key alone would be "
             "taken from every program.");
      break;
  }
  CSingleton<CLog>::Instance()->Write("Copy shortcut %s: %s\n", key.toUtf8().constData(),
                                      problem.toUtf8().constData());
  return problem;
}

void TfrmMain::actShowLogExecute(QObject*) {
  if (!frmLog->isVisible()) frmLog->show();
  frmLog->raise();
  frmLog->activateWindow();
}

void TfrmMain::actShowSettingsExecute(QObject*) {
  frmSettings->settings = &appSettings;
  frmSettings->bindCopyShortcut = [this](const QString& key) { return BindCopyShortcut(key); };
  frmSettings->copyShortcutUnavailable =
      GlobalShortcut::Available()
          ? QString()
          : tr("This desktop lets no program grab a key of its own: bind the command "
               "\"ventrask --copy\" to a key in the desktop's keyboard settings instead.");
  frmSettings->exec();
  // A code made from a secret that Apply has replaced must not stay on show.
  refresh_.SecretApplied(appSettings.Totp.Password);
  ShowPanel();
  ApplyStayOnTop(appSettings.frmMain.AlwaysOnTop);
  PointLogAtFile(appSettings.Logging.LogToFile);
  frmLog->uiCapacity = appSettings.Logging.MaxUiLogLines;
  clipboard_->SetClearAfter(appSettings.Totp.ClearClipboardAfter);
  ApplyTrayIcon(appSettings.frmMain.TrayIcon);
  // With the automatic refresh on, the applied secret's code and its count show at once.
  if (ui->chbRefreshAutomatically->isChecked()) tmrRefreshOtpTimer(nullptr);
}

void TfrmMain::actShowAboutExecute(QObject*) { frmAbout->exec(); }

void TfrmMain::BringToFront() {
  if (!isVisible()) ShowFromTray();
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  QWidget* target = QApplication::activeModalWidget();
  if (target == nullptr) target = this;
  target->raise();
  // On X11 this asks the window manager through _NET_ACTIVE_WINDOW, which it honours.
  target->activateWindow();
}

void TfrmMain::StartMinimized() {
  // On X11 the window manager is told to map the window iconic; Qt learns the state from it. A
  // minimised state set in Qt beforehand would have Qt map the window normal at its first
  // placement.
  startIconic_ = MapIconicAtFirstShow(this);
  if (!startIconic_) setWindowState(windowState() | Qt::WindowMinimized);
  hideAtFirstShow_ = tray_ != nullptr;
  waitingForTray_ = tray_ == nullptr;
}

void TfrmMain::ApplyTrayIcon(bool on) {
  if (!on) {
    trayHost_.reset();
    tray_.reset();
    // A window in the tray would otherwise be out of reach.
    if (!isVisible() && shownBefore_) ShowFromTray();
    return;
  }
  if (!trayHost_) {
    // The panel often starts after the session's programs, and may restart: the icon comes and
    // goes with the tray.
    trayHost_ = std::make_unique<CTrayHost>();
    connect(trayHost_.get(), &CTrayHost::changed, this, &TfrmMain::TrayHostChanged);
  }
  TrayHostChanged(trayHost_->Present());
}

void TfrmMain::TrayHostChanged(bool present) {
  CLog* log = CSingleton<CLog>::Instance();
  if (!present && !tray_ && !trayMissingLogged_) {
    trayMissingLogged_ = true;
    log->Write("No system tray on this desktop yet: the tray icon comes when one does\n");
  }
  if (present == (tray_ != nullptr)) return;
  if (!present) {
    tray_.reset();
    log->Write("The system tray went away: the tray icon comes back with it\n");
    // The window in the tray stays within reach: minimised, on the task bar, and back in the
    // tray when the tray comes back (a panel restart) unless the user has taken it out.
    if (shownBefore_ && !isVisible()) {
      waitingForTray_ = true;
      MapIconicAtFirstShow(this);
      show();
    }
    return;
  }
  // Qt's own look comes only now: it keeps its first answer for the rest of the run.
  if (!CTrayIcon::Available()) {
    if (!trayRefusedLogged_) {
      trayRefusedLogged_ = true;
      log->Write("The system tray does not take the icon: the tray icon is not shown\n");
    }
    return;
  }
  tray_ = std::make_unique<CTrayIcon>(CTrayIcon::Actions{
      .copy = [this] { btnCopyToClipboardClick(nullptr); },
      .show = [this] { ShowFromTray(); },
      .exit = [this] { close(); },
      .activate = [this] { ToggleFromTray(); },
  });
  if (trayMissingLogged_) log->Write("A system tray is there now: the tray icon is shown\n");
  trayMissingLogged_ = false;
  // With the window in the tray, closing the last other window (the log) must not end the run;
  // only the main window's close does.
  QApplication::setQuitOnLastWindowClosed(false);
  ShowPanel();
  // Started minimised and not brought back yet: the window goes to the tray now.
  if (waitingForTray_) {
    if (!shownBefore_) {
      hideAtFirstShow_ = true;
    } else if (isVisible() && isMinimized()) {
      hide();
    }
  }
}

void TfrmMain::ShowFromTray() {
  if (!isVisible()) {
    backFromTray_ = true;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
  } else if (isMinimized()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
  }
  raise();
  activateWindow();
}

void TfrmMain::ToggleFromTray() {
  // Back from the tray after a minimise by the window manager, Qt's widget layer may not have
  // marked the window active again although it has the keyboard; the window system's focus
  // window tells.
  const bool active = isActiveWindow() || (windowHandle() != nullptr &&
                                           QGuiApplication::focusWindow() == windowHandle());
  if (isVisible() && !isMinimized() && active) {
    backFromTray_ = false;
    showMinimized();
  } else {
    ShowFromTray();
  }
}

QString TfrmMain::StatusText() const { return statusText_->Text(); }

void TfrmMain::SetStatusText(const QString& text) { statusText_->SetText(text); }

void TfrmMain::ApplyStayOnTop(bool onTop) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  // Changing a window flag hides a shown window; showing it again is not a new showing.
  if (visible) {
    reapplyingFlags_ = true;
    show();
    reapplyingFlags_ = false;
  }
}

void TfrmMain::PointLogAtFile(bool logToFile) {
  CSingleton<CLog>::Instance()->SetFile(logToFile ? LogFileName() : "");
}

void TfrmMain::FitStatusBar() {
  // The bar's own layout tells the window of no later change of the line's room: it is as high
  // as the line's font needs, from the start and again at each showing (a style sheet's font
  // comes with the polish of the first one).
  ui->StatusBar->setMinimumHeight(
      std::max(kStatusBarHeight, statusText_->fontMetrics().height() + kStatusBarChrome));
}

void TfrmMain::showEvent(QShowEvent* event) {
  FitStatusBar();
  QMainWindow::showEvent(event);
  if (!shownBefore_) {
    // A window that starts iconic is placed when it first comes back: a move now would ask the
    // window manager to map it.
    if (startIconic_ || isMinimized()) {
      framePlace_ = pos();
    } else {
      KeepFramePlace(pos());
    }
  }
  // Restoring from the task bar is the window system's show, not the program's.
  // Coming back from the tray is a showing like the first: its start line is written again.
  if (!event->spontaneous() && !reapplyingFlags_) FormShow(this);
  if (hideAtFirstShow_) {
    // Started for the tray: the first showing has run (log window wired, start logged), and
    // the minimised window goes to the tray.
    hideAtFirstShow_ = false;
    QTimer::singleShot(0, this, [this] {
      if (tray_) hide();
    });
  }
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimised with the tray icon shown, the window leaves the task bar for the tray. Not from
  // inside the state change: hiding there would confuse the window system's own bookkeeping.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) backFromTray_ = false;
  if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible()) {
    waitingForTray_ = false;
    if (framePlace_) KeepFramePlace(*std::exchange(framePlace_, std::nullopt));
  }
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_) {
    // The X11 plugin may map a window that was minimised before it went to the tray as iconic
    // again (its window-manager hints keep the minimised state when it already counts the window
    // as restored); that minimise is undone instead of sending the window back to the tray.
    const bool stale = backFromTray_;
    QTimer::singleShot(0, this, [this, stale] {
      if (!isMinimized() || !tray_ || !isVisible()) return;
      if (stale) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
      } else {
        hide();
      }
    });
  }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The code field takes Ctrl+C for itself; with nothing selected in it, the window's copy of
  // the current code gets the key instead.
  if (watched == ui->edOtp && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
      !ui->edOtp->hasSelectedText()) {
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::KeepFramePlace(QPoint place) {
  // The stored place is the frame's, which is what the close records. Before the first mapping
  // an X11 window manager may put the client area there instead, and the window would creep by
  // the frame's size at every run; once the frame is known, a move places the frame.
  auto* poll = new QTimer(this);
  poll->setInterval(50);
  auto polls = std::make_shared<int>(0);
  connect(poll, &QTimer::timeout, this, [this, poll, polls, place] {
    const bool frameKnown = frameGeometry() != geometry();
    if (frameKnown && frameGeometry().topLeft() != place && !isMaximized() && !isMinimized()) {
      move(place);
    }
    if (frameKnown || ++*polls >= 40) poll->deleteLater();
  });
  poll->start();
}

bool TfrmMain::event(QEvent* event) {
  // A menu entry's long hint would replace the count on the status line; its short hint shows
  // as a tool tip instead.
  if (event->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(this, canClose);
  if (canClose) {
    event->accept();
  } else {
    event->ignore();
  }
}
