// The About dialog: title, file version, build time, licence notices and the maker's address.
#pragma once

#include <QDialog>
#include <memory>

class QObject;
class QShowEvent;

namespace Ui {
class frmAbout;
}

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  /// Builds the dialog and fills its labels once: the version from the executable's version
  /// record (empty when it has none), the build time, and the application's display name. The
  /// memo gets the licence notices at the first showing.
  explicit TfrmAbout(QWidget* owner = nullptr);
  ~TfrmAbout() override;

  /// Opens the address shown in lblInfo2; the dialog stays open and failures go unreported.
  void lblInfo2Click(QObject* sender);
  /// Sees every typed character before the focused control: Escape (27) closes the dialog with
  /// the cancel result and is consumed (set to 0); other characters pass on unchanged.
  void FormKeyPress(QObject* Sender, char& Key);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FitToTexts();
  bool arranged_ = false;  // the first showing has filled the memo and sized the dialog

  std::unique_ptr<Ui::frmAbout> ui;
};

extern TfrmAbout* frmAbout;
