/*
 * Runs a modal Qt dialog for one existing file, unless a test guard has filled the slot in
 * TestAnswer(), in which case no dialog is built.
 */
#include "platform/desktop/OpenDialog.h"

#include <QFileDialog>

namespace {
OpenDialogAnswer& TestAnswer() {
  static OpenDialogAnswer answer;
  return answer;
}
}  // namespace

QString AskOpenFileName(QWidget* owner, const QString& title, const QStringList& filters) {
  if (const auto& answer = TestAnswer()) return answer(owner, filters);
  QFileDialog dialog(owner, title);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  // A cancel and an empty selection both give a null QString, which equals "".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

ScopedOpenDialogForTesting::ScopedOpenDialogForTesting(OpenDialogAnswer answer)
    : ScopedForTesting(TestAnswer(), std::move(answer)) {}
