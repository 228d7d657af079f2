/*
 * Runs a modal Qt save dialog and converts between UTF-8 and QString at its edges; an answer held
 * in TestAnswer() replaces the dialog.
 */
#include "platform/desktop/SaveDialog.h"

#include <QFileDialog>

namespace {
SaveDialogAnswer& TestAnswer() {
  static SaveDialogAnswer answer;
  return answer;
}
}  // namespace

std::string AskSaveFileName(QWidget* owner, const std::string& fileName, const QStringList& filters,
                            const QString& defaultSuffix) {
  // The answer sees neither the filters nor defaultSuffix, so its path is returned without a
  // suffix added.
  if (const auto& answer = TestAnswer()) return answer(owner, fileName);
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile admits a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.selectFile(QString::fromStdString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst().toStdString();
}

ScopedSaveDialogForTesting::ScopedSaveDialogForTesting(SaveDialogAnswer answer)
    : ScopedForTesting(TestAnswer(), std::move(answer)) {}
