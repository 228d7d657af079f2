#include "settingsdialog/QrSecrets.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "otp/base32.h"
#include "otp/migration.h"
#include "platform/protect/Protect.h"
#include "settingsdialog/SecretInput.h"

namespace {

// Names as long as these fit the label and the list of accounts.
constexpr qsizetype kShownName = 40;

void Add(QrSecrets& found, QrAccount account) {
  // Only the secret decides what is a duplicate, so the names that came first stay. An account
  // that is not kept has its secret wiped here, since `account` is this function's own copy.
  const auto same = [&](const QrAccount& other) { return other.secret == account.secret; };
  if (account.secret.empty() || std::any_of(found.accounts.begin(), found.accounts.end(), same)) {
    WipeSecret(account.secret);
    return;
  }
  found.accounts.push_back(std::move(account));
}

// The accounts of a phone export, or false when its payload cannot be read.
bool ReadExport(const QString& text, QrSecrets& found) {
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid() || url.host().compare(QLatin1String("offline"), Qt::CaseInsensitive) != 0) {
    return false;
  }
  const QUrlQuery query(url);
  const QList<QString> values =
      query.allQueryItemValues(QStringLiteral("data"), QUrl::FullyDecoded);
  // No `data` value, or more than one, makes the export unreadable.
  if (values.size() != 1) return false;
  // Standard base64, though some tools write the URL alphabet or leave the "+" as a space.
  QByteArray data = values.front().trimmed().toLatin1().replace(' ', '+');
  // Without the abort flag, characters outside the alphabet would be skipped: a "-" or "_" would
  // give wrong bytes here instead of leading to the second attempt.
  auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) {
    decoded = QByteArray::fromBase64Encoding(
        data, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  }
  data.fill('\0');
  if (!decoded) return false;
  QByteArray payload = std::move(*decoded);
  std::vector<MigrationEntry> entries;
  const bool read = ReadMigrationPayload(reinterpret_cast<const uint8_t*>(payload.constData()),
                                         size_t(payload.size()), entries);
  payload.fill('\0');
  // Every failure returns before the loop below, so an unreadable export adds nothing to `found`.
  if (!read) return false;
  for (const MigrationEntry& entry : entries) {
    if (!entry.IsSha1SixDigitTotp() || entry.secret.empty()) {
      ++found.leftOut;
      continue;
    }
    QrAccount account;
    // The entry holds raw bytes; the account keeps them as base32 text.
    account.secret =
        base32_encode(reinterpret_cast<const uint8_t*>(entry.secret.data()), entry.secret.size());
    account.issuer = QString::fromStdString(entry.issuer).trimmed();
    account.account = QString::fromStdString(entry.name).trimmed();
    // The name is often "Issuer:account", as in an address's label.
    if (!account.issuer.isEmpty() &&
        account.account.startsWith(account.issuer + QLatin1Char(':'))) {
      // With issuer "Acme", the name "Acme:bob" becomes "bob".
      account.account = account.account.mid(account.issuer.size() + 1).trimmed();
    }
    Add(found, std::move(account));
  }
  WipeMigrationEntries(entries);
  return true;
}

}  // namespace

QrSecrets ReadQrSecrets(const std::vector<std::string>& texts) {
  QrSecrets found;
  QString addressRefusal;
  bool unreadableExport = false;
  for (const std::string& raw : texts) {
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.startsWith(QLatin1String("otpauth-migration:"), Qt::CaseInsensitive)) {
      if (!ReadExport(text, found)) unreadableExport = true;
    } else if (text.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive)) {
      SecretInput input = ReadSecretInput(raw);
      if (input.accepted) {
        Add(found, {std::move(input.secret), input.issuer, input.account});
      } else if (addressRefusal.isEmpty()) {
        addressRefusal = input.refusal;
      }
    }
  }
  if (found.accounts.empty()) {
    if (!addressRefusal.isEmpty()) {
      found.refusal = addressRefusal;
    } else if (found.leftOut > 0) {
      found.refusal = QCoreApplication::translate(
          "QrSecrets",
          "No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits "
          "every 30 seconds).");
    } else if (unreadableExport) {
      found.refusal = QCoreApplication::translate(
          "QrSecrets", "This QR code holds an export that cannot be read.");
    } else {
      found.refusal =
          QCoreApplication::translate("QrSecrets", "This QR code holds no authenticator secret.");
    }
  }
  return found;
}

void WipeQrSecrets(QrSecrets& found) {
  // Clearing the list alone would free the secrets' memory without overwriting it.
  for (QrAccount& account : found.accounts) WipeSecret(account.secret);
  found.accounts.clear();
}

QString LeftOutNote(int leftOut) {
  if (leftOut <= 0) return {};
  if (leftOut == 1) {
    return QCoreApplication::translate(
        "QrSecrets",
        "1 account of the export was left out: Ventrask makes only SHA-1 codes of 6 digits every "
        "30 seconds.");
  }
  return QCoreApplication::translate(
             "QrSecrets",
             "%1 accounts of the export were left out: Ventrask makes only SHA-1 codes of 6 digits "
             "every 30 seconds.")
      .arg(leftOut);
}

QString QrSourceText(const QrAccount& account) {
  const QString issuer = ShownName(account.issuer, account.secret, kShownName);
  const QString name = ShownName(account.account, account.secret, kShownName);
  if (!issuer.isEmpty() && !name.isEmpty() && issuer != name) {
    return QCoreApplication::translate("QrSecrets", "Read from the QR code: %1 (%2)")
        .arg(issuer, name);
  }
  const QString one = issuer.isEmpty() ? name : issuer;
  if (one.isEmpty()) return QCoreApplication::translate("QrSecrets", "Read from the QR code.");
  return QCoreApplication::translate("QrSecrets", "Read from the QR code: %1").arg(one);
}
