// The modal settings dialog: edits a private copy of the options and hands it back on Apply.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "settings/Settings.h"

class QAction;
struct QrSecrets;

namespace Ui {
class frmSettings;
}

class TfrmSettings : public QDialog {
  Q_OBJECT

 public:
  /// Builds the dialog hidden, with no record attached and the TOTP page active.
  explicit TfrmSettings(QWidget* owner = nullptr);
  ~TfrmSettings() override;

  /// The record under edit; the caller sets it before every showing. Not owned.
  Settings* settings;
  /// The working copy of the options (the values alone, never the record's memory of its file
  /// and keyring), refilled from `*settings` at every showing; its secret is wiped when the
  /// dialog hides.
  SettingsValues tmpSettings;

  /// Binds the copy shortcut (the portable text of a key sequence, "" for none) at Apply, before
  /// anything is applied; returns "" when it is bound, else the line the General page shows, and
  /// the Apply stops there. Set by the main window; empty: the key is stored unbound.
  std::function<QString(const QString& key)> bindCopyShortcut;
  /// What the General page says under the shortcut field when no key can be bound here at all
  /// (a native Wayland session); "" when keys can be bound.
  QString copyShortcutUnavailable;

  /// Fills the working copy and the controls from `*settings`. Runs at every showing.
  void FormShow();
  /// Sees every typed character first, whichever control has the focus (not while a popup such
  /// as the combo box's list is open: Esc then closes the popup). Esc (27) closes the dialog as
  /// Cancel does and is consumed (`Key` becomes 0); any other character is left alone.
  void FormKeyPress(QObject* Sender, char& Key);
  /// Takes the remaining controls into the working copy, hands its values to `*settings`
  /// (Settings::TakeValues) and closes the dialog. The secret is the field read by
  /// ReadSecretInput, taken only when it differs from the one shown at the showing: otherwise
  /// the record keeps the secret it has now, which a keyring unlocked meanwhile may have
  /// opened. When ReadSecretInput refuses
  /// it, a warning box says why and the dialog stays open with nothing taken. The start with the
  /// session box writes or removes the autostart entry here; when that fails, likewise.
  void btnApplyClick();
  /// Closes the dialog; `*settings` is untouched.
  void btnCancelClick();
  /// The working copy's always-on-top switch follows the check box.
  void chbAlwaysOnTopClick();
  /// The working copy's log-window capacity becomes the entry the user picked.
  void cmbMaxUiLogLinesChange();

  /// The entries of the "Scan QR code" menu. Each reads QR codes and puts the secret of the one
  /// usable account (or of the one the user picks in "Choose the account") into the secret
  /// field, with the label under it naming where it came from; nothing is applied until Apply.
  /// When nothing usable is found, a warning box says why and the field stays as it was.
  /// From the screen: the dialog hides itself while the whole desktop is captured.
  void actScanScreenExecute();
  /// From an image file chosen in a file dialog (PNG, JPEG, BMP, GIF, WebP, or any file).
  void actScanFileExecute();
  /// From the clipboard: its picture, or its text when that is an otpauth:// or
  /// otpauth-migration:// address.
  void actScanClipboardExecute();
  /// Shows the secret field's text, or masks it again.
  void actShowSecretExecute();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The start with the session as the box says; false, after a warning box, when the entry
  // could not be changed.
  bool ApplyAutostart();
  bool ApplyCopyShortcut();
  // Whether QR codes can be read; if not, says so in a message box.
  bool QrReaderReady();
  // Takes the one account of `found` or the user's choice among several into the field;
  // `nothing` is the sentence for no QR code at all. Wipes `found`.
  void TakeQrSecrets(QrSecrets& found, bool anyCode, const QString& nothing);
  void ShowSecret(bool shown);

  std::unique_ptr<Ui::frmSettings> ui;
  QAction* actScanScreen;
  QAction* actScanFile;
  QAction* actScanClipboard;
  QAction* actShowSecret = nullptr;
  // While the screen is captured the dialog is hidden without ending its modal showing: showing
  // and hiding then neither refill nor wipe anything.
  bool capturing_ = false;
};

/// The one settings dialog, created at program start as the second form.
extern TfrmSettings* frmSettings;
