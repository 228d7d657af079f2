#include "settingsdialog/AccountChoice.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settingsdialog/SecretInput.h"

namespace {

// The names as the label under the secret field shows them, by the same rule.
QString Row(const QrAccount& account) {
  const QString issuer = ShownName(account.issuer, account.secret, 40);
  const QString name = ShownName(account.account, account.secret, 40);
  if (!issuer.isEmpty() && !name.isEmpty()) return QStringLiteral("%1 (%2)").arg(issuer, name);
  if (!issuer.isEmpty() || !name.isEmpty()) return issuer.isEmpty() ? name : issuer;
  return QCoreApplication::translate("AccountChoice", "(an account without a name)");
}

}  // namespace

int ChooseAccount(QWidget* owner, const QrSecrets& found) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("dlgChooseAccount"));
  dialog.setWindowTitle(QCoreApplication::translate("AccountChoice", "Choose the account"));
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(
      QCoreApplication::translate("AccountChoice", "&Accounts in the QR code:"), &dialog);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("lstAccounts"));
  list->setAccessibleName(QCoreApplication::translate("AccountChoice", "Accounts in the QR code"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  label->setBuddy(list);
  for (const QrAccount& account : found.accounts) list->addItem(Row(account));
  list->setCurrentRow(0);
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 24);
  layout->addWidget(list);
  if (found.leftOut > 0) {
    auto* note = new QLabel(LeftOutNote(found.leftOut), &dialog);
    note->setObjectName(QStringLiteral("lblLeftOut"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted) return -1;
  return list->currentRow();
}
