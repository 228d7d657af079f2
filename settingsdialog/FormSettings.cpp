#include "settingsdialog/FormSettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <system_error>
#include <thread>

#include "config/BuildConfig.h"
#include "log/Log.h"
#include "platform/base/Autostart.h"
#include "platform/base/Strings.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/DialogPlacement.h"
#include "platform/desktop/FormFonts.h"
#include "platform/desktop/KeyPreview.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/OpenDialog.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/protect/Protect.h"
#include "settingsdialog/AccountChoice.h"
#include "settingsdialog/QrScan.h"
#include "settingsdialog/QrSecrets.h"
#include "settingsdialog/SecretInput.h"
#include "ui_FormSettings.h"

TfrmSettings* frmSettings = nullptr;

namespace {
// The designed client area.
constexpr int kClientWidth = 387;
constexpr int kClientHeight = 251;

std::string AutostartFile() { return AutostartFileName(VENTRASK_APP_ID); }

// An eye, open or struck through, in `ink` (the field's text colour, so it shows on a dark
// palette as on a light one), for a theme without the usual icons.
QIcon DrawnEye(bool struck, const QColor& ink) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ink, 2.5));
  QPainterPath lid;
  lid.moveTo(3, 16);
  lid.quadTo(16, 3, 29, 16);
  lid.quadTo(16, 29, 3, 16);
  painter.drawPath(lid);
  painter.setBrush(ink);
  painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
  if (struck) painter.drawLine(QPointF(6, 27), QPointF(26, 5));
  painter.end();
  return QIcon(pixmap);
}

QIcon EyeIcon(bool struck, const QColor& ink) {
  const char* const names[2][2] = {{"view-reveal-symbolic", "view-visible"},
                                   {"view-conceal-symbolic", "view-hidden"}};
  for (const char* name : names[struck]) {
    if (QIcon::hasThemeIcon(QLatin1String(name))) return QIcon::fromTheme(QLatin1String(name));
  }
  return DrawnEye(struck, ink);
}

// Wipes the texts read from QR codes: they hold whole addresses, secrets included.
void WipeTexts(std::vector<std::string>& texts) {
  for (std::string& text : texts) WipeSecret(text);
  texts.clear();
}

// The texts of the QR codes in `images`, which are dropped as soon as they have been read. A
// full-screen 4K capture takes 60 to 170 ms (bench/qr), but a 64-megapixel file takes 1.3 s:
// the search runs on a thread of its own while the dialog waits with a busy cursor, drawing
// itself and the main window's timers going on, and taking no input. A search that runs out of
// memory, in the reader or here, gives `failed` and no text: a partial answer could leave out
// the very code the user shows.
QrCodes DecodeAll(std::vector<QImage>& images) {
  QrCodes all;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QEventLoop wait;
  const auto search = [&] {
    try {
      for (QImage& image : images) {
        QrCodes found = ReadQrCodes(image);
        image = QImage();
        all.failed = all.failed || found.failed;
        for (std::string& text : found.texts) {
          if (!all.failed &&
              std::find(all.texts.begin(), all.texts.end(), text) == all.texts.end()) {
            all.texts.push_back(std::move(text));
          } else {
            WipeSecret(text);
          }
        }
        if (all.failed) break;
      }
    } catch (const std::bad_alloc&) {
      // Nothing may leave the thread: std::terminate would end the program.
      all.failed = true;
    }
    if (all.failed) WipeTexts(all.texts);
    QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
  };
  try {
    std::thread worker(search);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
  } catch (const std::system_error&) {
    // No thread to be had: there is no memory for its stack.
    all.failed = true;
  }
  images.clear();
  QApplication::restoreOverrideCursor();
  return all;
}

}  // namespace

TfrmSettings::TfrmSettings(QWidget* owner)
    : QDialog(owner), settings(nullptr), ui(std::make_unique<Ui::frmSettings>()) {
  ui->setupUi(this);
  // The .ui names its top widget differently: uic's parameter of that name would shadow the
  // global frmSettings.
  setObjectName("frmSettings");
  // A fixed single border whose only button is the close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The designed size until a showing measures the texts (showEvent).
  setFixedSize(kClientWidth, kClientHeight);
  ui->pages->setCurrentWidget(ui->tsTotp);
  // The open list is a control of its own to a screen reader (the box itself is named by its
  // entry and labelled by its buddy): it is named after the label.
  ui->cmbMaxUiLogLines->view()->setAccessibleName(tr("Visible (buffered) log lines in log window"));

  // Key preview: the dialog sees each typed character before the control that has the focus; an
  // open popup (the combo box's list, the secret edit's own menu) keeps its keys.
  InstallKeyPreview(this, [this](QObject* sender, char& key) { FormKeyPress(sender, key); });
  connect(ui->btnApply, &QPushButton::clicked, this, &TfrmSettings::btnApplyClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSettings::btnCancelClick);
  // toggled, not clicked: the handler also runs when FormShow sets the box.
  connect(ui->chbAlwaysOnTop, &QCheckBox::toggled, this, &TfrmSettings::chbAlwaysOnTopClick);
  // activated, not currentIndexChanged: only a pick by the user may change the stored capacity.
  connect(ui->cmbMaxUiLogLines, &QComboBox::activated, this, &TfrmSettings::cmbMaxUiLogLinesChange);

  // "Scan QR code" opens its menu on a click, Space or Enter (see eventFilter).
  auto* menu = new QMenu(ui->btnScanQr);
  menu->setObjectName(QStringLiteral("mnuScanQr"));
  // A button's menu is a drop-down to the window manager (Qt would leave it a normal window).
  menu->setAttribute(Qt::WA_X11NetWmWindowTypeDropDownMenu);
  actScanScreen = menu->addAction(tr("From the &screen"));
  actScanScreen->setObjectName(QStringLiteral("actScanScreen"));
  actScanFile = menu->addAction(tr("From an &image file…"));
  actScanFile->setObjectName(QStringLiteral("actScanFile"));
  actScanClipboard = menu->addAction(tr("From the &clipboard"));
  actScanClipboard->setObjectName(QStringLiteral("actScanClipboard"));
  ui->btnScanQr->setMenu(menu);
  ui->btnScanQr->installEventFilter(this);
  connect(actScanScreen, &QAction::triggered, this, &TfrmSettings::actScanScreenExecute);
  connect(actScanFile, &QAction::triggered, this, &TfrmSettings::actScanFileExecute);
  connect(actScanClipboard, &QAction::triggered, this, &TfrmSettings::actScanClipboardExecute);

  // The eye at the secret field's right end shows what was typed or read.
  // Its icon comes at the first showing: looking in the icon theme may load image plugins, which
  // the program's start does not need.
  actShowSecret = ui->edTotpPassword->addAction(QIcon(), QLineEdit::TrailingPosition);
  actShowSecret->setObjectName(QStringLiteral("actShowSecret"));
  connect(actShowSecret, &QAction::triggered, this, &TfrmSettings::actShowSecretExecute);
  // The keyboard goes to a line edit inside the key field, which has no label of its own: a
  // screen reader names it after the field's label, as it names every other control.
  if (auto* keyText = ui->kseCopyShortcut->findChild<QLineEdit*>()) {
    keyText->setAccessibleName(ui->lblCopyShortcut->text().remove(QLatin1Char('&')));
  }
  // Backspace alone clears the key, as in the desktops' own shortcut settings: the clear button
  // is out of the keyboard's reach, and Backspace alone would be refused as a shortcut anyway.
  ui->kseCopyShortcut->installEventFilter(this);
  // One key with its modifiers: the shortcut is that key alone, not a sequence of them.
  connect(ui->kseCopyShortcut, &QKeySequenceEdit::editingFinished, this, [this] {
    const QKeySequence keys = ui->kseCopyShortcut->keySequence();
    if (keys.count() > 1) ui->kseCopyShortcut->setKeySequence(QKeySequence(keys[0]));
  });
  connect(ui->kseCopyShortcut, &QKeySequenceEdit::keySequenceChanged, ui->lblCopyShortcutNote,
          [this] {
            if (copyShortcutUnavailable.isEmpty()) ui->lblCopyShortcutNote->clear();
          });
  // Where the secret came from is said only of the secret as it was read.
  connect(ui->edTotpPassword, &QLineEdit::textEdited, ui->lblQrSource, &QLabel::clear);
  connect(ui->chbClearClipboard, &QCheckBox::toggled, ui->spnClearClipboardAfter,
          &QWidget::setEnabled);
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::FormShow() {
  Q_ASSERT(settings);
  tmpSettings = static_cast<const SettingsValues&>(*settings);

  ui->chbAlwaysOnTop->setChecked(tmpSettings.frmMain.AlwaysOnTop);
  ui->chbLogToFile->setChecked(tmpSettings.Logging.LogToFile);
  ui->chbTrayIcon->setChecked(tmpSettings.frmMain.TrayIcon);
  // Not a setting: the entry in the session's autostart folder is the state, whoever changed it.
  ui->chbStartWithSession->setChecked(AutostartStateOf(AutostartFile()) == AutostartState::Ours);
  // Unticked is 0; the box keeps its last number to come back to when ticked again.
  const int32_t clearAfter = tmpSettings.Totp.ClearClipboardAfter;
  ui->chbClearClipboard->setChecked(clearAfter > 0);
  ui->spnClearClipboardAfter->setEnabled(clearAfter > 0);
  if (clearAfter > 0) ui->spnClearClipboardAfter->setValue(clearAfter);
  ui->kseCopyShortcut->setKeySequence(QKeySequence::fromString(
      QString::fromStdString(tmpSettings.frmMain.CopyShortcut), QKeySequence::PortableText));
  ui->kseCopyShortcut->setEnabled(copyShortcutUnavailable.isEmpty());
  ui->lblCopyShortcutNote->setText(copyShortcutUnavailable);

  // The entry shown may be larger than the stored number; the copy keeps the stored number.
  QComboBox* combo = ui->cmbMaxUiLogLines;
  combo->setCurrentIndex(-1);
  int pick = combo->count() - 1;
  for (int i = 0; i < combo->count(); ++i) {
    const auto entry = static_cast<uint32_t>(StrToInt(combo->itemText(i).toStdString()));
    if (entry >= tmpSettings.Logging.MaxUiLogLines) {
      pick = i;
      break;
    }
  }
  combo->setCurrentIndex(pick);

  ui->chbTotpStorePasswordInFile->setChecked(tmpSettings.Totp.StorePasswordInFile);
  ui->edTotpPassword->setText(QString::fromStdString(tmpSettings.Totp.Password));
  ShowSecret(false);
  ui->lblQrSource->clear();
}

void TfrmSettings::FormKeyPress(QObject*, char& Key) {
  if (Key == 27) {
    Key = 0;
    close();
  }
}

void TfrmSettings::btnApplyClick() {
  Q_ASSERT(settings);
  // An address whose codes would differ from ours is refused before anything is taken, so the
  // user can correct it with the dialog as it was.
  const SecretInput secret = ReadSecretInput(ui->edTotpPassword->text().toStdString());
  if (!secret.accepted) {
    ShowMessageBox(this, windowTitle(), secret.refusal, MessageIcon::Warning);
    return;
  }
  if (!ApplyCopyShortcut()) return;
  if (!ApplyAutostart()) return;
  tmpSettings.Logging.LogToFile = ui->chbLogToFile->isChecked();
  tmpSettings.frmMain.TrayIcon = ui->chbTrayIcon->isChecked();
  tmpSettings.Totp.ClearClipboardAfter =
      ui->chbClearClipboard->isChecked() ? ui->spnClearClipboardAfter->value() : 0;
  tmpSettings.Totp.StorePasswordInFile = ui->chbTotpStorePasswordInFile->isChecked();
  // The field still shows the secret the record had at the showing. Left as it was, it stands for
  // whatever the record holds now: a keyring unlocked while the dialog was open has opened the
  // stored secret since, and must not be undone.
  const std::string& taken =
      secret.secret == tmpSettings.Totp.Password ? settings->Totp.Password : secret.secret;
  // Wiped before it is replaced: assigning would free the old buffer with the secret still in it.
  WipeSecret(tmpSettings.Totp.Password);
  tmpSettings.Totp.Password = taken;
  settings->TakeValues(tmpSettings);
  close();
}

bool TfrmSettings::ApplyCopyShortcut() {
  if (!copyShortcutUnavailable.isEmpty()) return true;  // kept as stored, for another session
  const QString key = ui->kseCopyShortcut->keySequence().toString(QKeySequence::PortableText);
  if (bindCopyShortcut) {
    const QString problem = bindCopyShortcut(key);
    if (!problem.isEmpty()) {
      ui->lblCopyShortcutNote->setText(problem);
      ui->pages->setCurrentWidget(ui->tsGeneral);
      ui->kseCopyShortcut->setFocus();
      return false;
    }
  }
  ui->lblCopyShortcutNote->clear();
  tmpSettings.frmMain.CopyShortcut = key.toStdString();
  return true;
}

bool TfrmSettings::ApplyAutostart() {
  const std::string path = AutostartFile();
  const bool on = ui->chbStartWithSession->isChecked();
  // Unticked, an entry the desktop switched off stays as the desktop left it; ticked, the entry
  // is written when it is not ours as this build writes it (off, moved, or an older build's).
  if (!on && AutostartStateOf(path) != AutostartState::Ours) return true;
  std::string problem;
  switch (SetAutostart(path, on, ProgramCommand(), problem)) {
    case AutostartChange::Done:
      CSingleton<CLog>::Instance()->Write(
          on ? "Autostart entry written: %s\n" : "Autostart entry removed: %s\n", path.c_str());
      return true;
    case AutostartChange::Foreign:
      CSingleton<CLog>::Instance()->Write(
          "Autostart: %s is not Ventrask's own entry and was left alone\n", path.c_str());
      return true;
    case AutostartChange::Failed:
      break;
  }
  CSingleton<CLog>::Instance()->Write("Autostart entry not changed: %s\n", problem.c_str());
  ShowMessageBox(this, windowTitle(),
                 (on ? tr("The start with the desktop session could not be set up: %1")
                     : tr("The start with the desktop session could not be turned off: %1"))
                     .arg(QString::fromStdString(problem)),
                 MessageIcon::Warning);
  return false;
}

void TfrmSettings::btnCancelClick() { close(); }

void TfrmSettings::chbAlwaysOnTopClick() {
  tmpSettings.frmMain.AlwaysOnTop = ui->chbAlwaysOnTop->isChecked();
}

void TfrmSettings::cmbMaxUiLogLinesChange() {
  tmpSettings.Logging.MaxUiLogLines =
      static_cast<uint32_t>(StrToInt(ui->cmbMaxUiLogLines->currentText().toStdString()));
}

bool TfrmSettings::eventFilter(QObject* watched, QEvent* event) {
  // A button that is not auto-default ignores Enter, and making it auto-default would make it
  // the dialog's default button, pressed by Enter in the secret field.
  if (watched == ui->btnScanQr && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ui->btnScanQr->showMenu();
      return true;
    }
  }
  if (watched == ui->kseCopyShortcut && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
      ui->kseCopyShortcut->clear();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSettings::changeEvent(QEvent* event) {
  // A drawn eye is in the palette's text colour: a new palette (a dark one) redraws it.
  if (event->type() == QEvent::PaletteChange && actShowSecret != nullptr) {
    ShowSecret(ui->edTotpPassword->echoMode() == QLineEdit::Normal);
  }
  QDialog::changeEvent(event);
}

void TfrmSettings::actShowSecretExecute() {
  ShowSecret(ui->edTotpPassword->echoMode() == QLineEdit::Password);
}

void TfrmSettings::ShowSecret(bool shown) {
  ui->edTotpPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  const QString what = shown ? tr("Hide the secret") : tr("Show the secret");
  actShowSecret->setIcon(EyeIcon(shown, ui->edTotpPassword->palette().color(QPalette::Text)));
  actShowSecret->setText(what);
  actShowSecret->setToolTip(what);
  // The line edit shows the action as a small tool button of its own.
  for (QToolButton* button : ui->edTotpPassword->findChildren<QToolButton*>()) {
    if (button->defaultAction() == actShowSecret) button->setAccessibleName(what);
  }
}

void TfrmSettings::TakeQrSecrets(QrSecrets& found, bool anyCode, const QString& nothing) {
  if (found.accounts.empty()) {
    ShowMessageBox(this, windowTitle(), anyCode ? found.refusal : nothing, MessageIcon::Warning);
    return;
  }
  int pick = 0;
  if (found.accounts.size() > 1) {
    pick = ChooseAccount(this, found);
    if (pick < 0) {
      WipeQrSecrets(found);
      return;
    }
  }
  const QrAccount& account = found.accounts[size_t(pick)];
  ui->edTotpPassword->setText(QString::fromStdString(account.secret));
  QString source = QrSourceText(account);
  if (found.accounts.size() == 1 && found.leftOut > 0) {
    source += QLatin1Char('\n') + LeftOutNote(found.leftOut);
  }
  ui->lblQrSource->setText(source);
  WipeQrSecrets(found);
}

bool TfrmSettings::QrReaderReady() {
  const QString problem = QrReaderProblem();
  if (problem.isEmpty()) return true;
  ShowMessageBox(this, windowTitle(), problem, MessageIcon::Warning);
  return false;
}

void TfrmSettings::actScanScreenExecute() {
  if (!QrReaderReady()) return;
  // Hidden without ending the modal showing: QDialog's own hiding would end exec().
  capturing_ = true;
  const QPoint place = pos();
  const QPointer<QWidget> focused = focusWidget();
  QWidget::setVisible(false);
  // The window system takes the dialog away and the windows below draw themselves again.
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec(QEventLoop::ExcludeUserInputEvents);
  const qint64 since = QDateTime::currentSecsSinceEpoch();
  ScreenCapture capture = CaptureScreens();
  move(place);
  QWidget::setVisible(true);
  capturing_ = false;
  raise();
  activateWindow();
  // The keyboard goes back where it was ("Scan QR code"), not to the first control.
  if (focused) focused->setFocus(Qt::OtherFocusReason);

  if (!capture.portalFile.isEmpty()) {
    QrImage file = LoadQrImageFile(capture.portalFile);
    RemovePortalScreenshot(capture.portalFile, since);
    if (!file.error.isEmpty()) capture.error = file.error;
    capture.screens.push_back(std::move(file.image));
  }
  if (capture.cancelled) return;
  if (!capture.error.isEmpty()) {
    ShowMessageBox(this, windowTitle(), capture.error, MessageIcon::Warning);
    return;
  }
  QrCodes codes = DecodeAll(capture.screens);
  if (codes.failed) {
    ShowMessageBox(this, windowTitle(), QrSearchFailed(tr("The picture of the screen")),
                   MessageIcon::Warning);
    return;
  }
  QrSecrets found = ReadQrSecrets(codes.texts);
  const bool anyCode = !codes.texts.empty();
  WipeTexts(codes.texts);
  TakeQrSecrets(found, anyCode, tr("No QR code was found on the screen."));
}

void TfrmSettings::actScanFileExecute() {
  const QString path =
      AskOpenFileName(this, tr("Open an image with a QR code"),
                      {tr("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"), tr("All files (*)")});
  if (path.isEmpty() || !QrReaderReady()) return;
  QrImage file = LoadQrImageFile(path);
  if (!file.error.isEmpty()) {
    ShowMessageBox(this, windowTitle(), file.error, MessageIcon::Warning);
    return;
  }
  std::vector<QImage> images;
  images.push_back(std::move(file.image));
  QrCodes codes = DecodeAll(images);
  if (codes.failed) {
    ShowMessageBox(this, windowTitle(), QrSearchFailed(file.what), MessageIcon::Warning);
    return;
  }
  QrSecrets found = ReadQrSecrets(codes.texts);
  const bool anyCode = !codes.texts.empty();
  WipeTexts(codes.texts);
  TakeQrSecrets(found, anyCode, tr("No QR code was found in this image."));
}

void TfrmSettings::actScanClipboardExecute() {
  const QString nothing = tr("No QR code was found on the clipboard.");
  bool tooLarge = false;
  QByteArray picture = ClipboardImageData(qsizetype(kQrMaxFileBytes), tooLarge);
  std::vector<std::string> texts;
  if (tooLarge) {
    ShowMessageBox(this, windowTitle(),
                   tr("The picture on the clipboard is too large to look for a QR "
                      "code in (more than %1 MiB).")
                       .arg(kQrMaxFileBytes / (1024 * 1024)),
                   MessageIcon::Warning);
    return;
  }
  if (!picture.isEmpty()) {
    if (!QrReaderReady()) return;
    const QString what = tr("The picture on the clipboard");
    QrImage image = LoadQrImageData(picture, what);
    if (!image.error.isEmpty()) {
      ShowMessageBox(this, windowTitle(), image.error, MessageIcon::Warning);
      return;
    }
    std::vector<QImage> images;
    images.push_back(std::move(image.image));
    QrCodes codes = DecodeAll(images);
    if (codes.failed) {
      ShowMessageBox(this, windowTitle(), QrSearchFailed(what), MessageIcon::Warning);
      return;
    }
    texts = std::move(codes.texts);
  } else {
    std::string text = Trim(ClipboardText());
    const QString start = QString::fromUtf8(text.substr(0, 20));
    if (start.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive) ||
        start.startsWith(QLatin1String("otpauth-migration:"), Qt::CaseInsensitive)) {
      texts.push_back(std::move(text));
    } else {
      WipeSecret(text);
    }
  }
  QrSecrets found = ReadQrSecrets(texts);
  const bool anyCode = !texts.empty();
  WipeTexts(texts);
  TakeQrSecrets(found, anyCode, nothing);
}

void TfrmSettings::showEvent(QShowEvent* event) {
  // A spontaneous show is the window system restoring a minimised dialog: the edits in
  // progress stay; so does the dialog's coming back from a screen capture.
  if (!event->spontaneous() && !capturing_) {
    // Not in the form: the key field's clear button looks up the icon theme's "edit-clear"
    // (reading every theme's index on the way), which cost every start a few milliseconds
    // before its window.
    ui->kseCopyShortcut->setClearButtonEnabled(true);
    FormShow();
    // A fixed frame: the designed client area, or the room the texts need in the desktop's font
    // and the user's language when that is more, within the screen. Measured at each showing:
    // the notes under the controls change.
    setFixedSize(FittedClientSize(this, QSize(kClientWidth, kClientHeight), sizeHint()));
    // A main window that stays on top would otherwise cover the modal dialog, and the program
    // would look hung.
    PlaceOverOpener(this);
    // The first control of the open page takes the keyboard, so the secret can be typed at once.
    // The tab order is the dialog's, not the page's: a page need not sit just before its own
    // controls in the chain, so look along the whole chain for the page's first one.
    if (QWidget* page = ui->pages->currentWidget()) {
      QWidget* first = ui->pages->nextInFocusChain();
      while (first && first != ui->pages &&
             !(page->isAncestorOf(first) && (first->focusPolicy() & Qt::TabFocus))) {
        first = first->nextInFocusChain();
      }
      if (first && first != ui->pages) first->setFocus(Qt::TabFocusReason);
    }
  }
  QDialog::showEvent(event);
}

void TfrmSettings::hideEvent(QHideEvent* event) {
  if (!event->spontaneous() && !capturing_) {
    ui->cmbMaxUiLogLines->hidePopup();
    // The secret has been taken (or dropped) by now; a hidden widget should not keep it until
    // the next showing. setText, unlike clear(), also empties the undo history.
    ui->edTotpPassword->setText(QString());
    // Applied or not, the working copy's secret is done with: the record under edit keeps the
    // one copy the program needs.
    WipeSecret(tmpSettings.Totp.Password);
  }
  QDialog::hideEvent(event);
}
