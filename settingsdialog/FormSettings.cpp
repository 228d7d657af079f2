#include "settingsdialog/FormSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "config/BuildConfig.h"
#include "log/Log.h"
#include "platform/base/Autostart.h"
#include "platform/base/Strings.h"
#include "platform/desktop/DialogPlacement.h"
#include "platform/desktop/KeyPreview.h"
#include "platform/desktop/MessageBox.h"
#include "platform/protect/Protect.h"
#include "settingsdialog/SecretInput.h"
#include "ui_FormSettings.h"

TfrmSettings* frmSettings = nullptr;

namespace {
std::string AutostartFile() { return AutostartFileName(VENTRASK_APP_ID); }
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
  setFixedSize(size());
  ui->pages->setCurrentWidget(ui->tsTotp);
  // The open list is a control of its own to a screen reader (the box itself is named by its
  // entry and labelled by its buddy): it is named after the label.
  ui->cmbMaxUiLogLines->view()->setAccessibleName(
      QStringLiteral("Visible (buffered) log lines in log window"));

  // Key preview: the dialog sees each typed character before the control that has the focus; an
  // open popup (the combo box's list, the secret edit's own menu) keeps its keys.
  InstallKeyPreview(this, [this](QObject* sender, char& key) { FormKeyPress(sender, key); });
  connect(ui->btnApply, &QPushButton::clicked, this, &TfrmSettings::btnApplyClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSettings::btnCancelClick);
  // toggled, not clicked: the handler also runs when FormShow sets the box.
  connect(ui->chbAlwaysOnTop, &QCheckBox::toggled, this, &TfrmSettings::chbAlwaysOnTopClick);
  // activated, not currentIndexChanged: only a pick by the user may change the stored capacity.
  connect(ui->cmbMaxUiLogLines, &QComboBox::activated, this, &TfrmSettings::cmbMaxUiLogLinesChange);
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::FormShow() {
  Q_ASSERT(settings);
  tmpSettings = *settings;

  ui->chbAlwaysOnTop->setChecked(tmpSettings.frmMain.AlwaysOnTop);
  ui->chbLogToFile->setChecked(tmpSettings.Logging.LogToFile);
  ui->chbTrayIcon->setChecked(tmpSettings.frmMain.TrayIcon);
  // Not a setting: the entry in the session's autostart folder is the state, whoever changed it.
  ui->chbStartWithSession->setChecked(AutostartStateOf(AutostartFile()) == AutostartState::Ours);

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
  if (!ApplyAutostart()) return;
  tmpSettings.Logging.LogToFile = ui->chbLogToFile->isChecked();
  tmpSettings.frmMain.TrayIcon = ui->chbTrayIcon->isChecked();
  tmpSettings.Totp.StorePasswordInFile = ui->chbTotpStorePasswordInFile->isChecked();
  // Wiped before it is replaced: assigning would free the old buffer with the secret still in it.
  WipeSecret(tmpSettings.Totp.Password);
  tmpSettings.Totp.Password = secret.secret;
  *settings = tmpSettings;
  close();
}

bool TfrmSettings::ApplyAutostart() {
  const std::string path = AutostartFile();
  const bool on = ui->chbStartWithSession->isChecked();
  // Written at every Apply while ticked, so the entry follows a program that has moved.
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
                 QString::fromStdString("The start with the desktop session could not be " +
                                        std::string(on ? "set up" : "turned off") + ": " + problem),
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

void TfrmSettings::showEvent(QShowEvent* event) {
  // A spontaneous show is the window system restoring a minimised dialog: the edits in
  // progress stay.
  if (!event->spontaneous()) {
    // A main window that stays on top would otherwise cover the modal dialog, and the program
    // would look hung.
    PlaceOverOpener(this);
    FormShow();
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
  if (!event->spontaneous()) {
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
