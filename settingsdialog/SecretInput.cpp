#include "settingsdialog/SecretInput.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "platform/base/Strings.h"

namespace {

const QString kWhatWeMake =
    QStringLiteral("Ventrask makes SHA-1 codes of 6 digits every 30 seconds.");

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
             text.end());
  return text;
}

SecretInput Refuse(const QString& why) { return {false, {}, why}; }

// The first value of each parameter, by name in any case: a parameter that would change the codes
// must not slip through as an unknown name. An empty value counts as absent.
QString Parameter(const QUrlQuery& query, const QString& name) {
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value.trimmed();
  }
  return {};
}

// A whole decimal number equal to `wanted` ("06" is 6); anything else is not.
bool IsNumber(const QString& text, int wanted) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok && value == wanted;
}

SecretInput ReadAddress(const QString& text) {
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid()) return Refuse(QStringLiteral("This otpauth address cannot be read."));
  const QString type = url.host();
  if (type.compare(QLatin1String("hotp"), Qt::CaseInsensitive) == 0) {
    return Refuse(
        QStringLiteral("This address asks for counter-based (HOTP) codes; %1").arg(kWhatWeMake));
  }
  if (type.compare(QLatin1String("totp"), Qt::CaseInsensitive) != 0) {
    return Refuse(QStringLiteral("This address is not a TOTP address (otpauth://totp/...); %1")
                      .arg(kWhatWeMake));
  }

  const QUrlQuery query(url);
  QString asked;
  const QString algorithm = Parameter(query, QStringLiteral("algorithm"));
  if (!algorithm.isEmpty() && algorithm.compare(QLatin1String("SHA1"), Qt::CaseInsensitive) != 0) {
    asked += algorithm.toUpper() + QLatin1Char(' ');
  }
  asked += QStringLiteral("codes");
  const QString digits = Parameter(query, QStringLiteral("digits"));
  if (!digits.isEmpty() && !IsNumber(digits, 6)) {
    asked += QStringLiteral(" of %1 digits").arg(digits);
  }
  const QString period = Parameter(query, QStringLiteral("period"));
  if (!period.isEmpty() && !IsNumber(period, 30)) {
    asked += QStringLiteral(" every %1 seconds").arg(period);
  }
  if (asked != QLatin1String("codes")) {
    return Refuse(QStringLiteral("This address asks for %1; %2").arg(asked, kWhatWeMake));
  }

  const std::string secret =
      WithoutBlanks(Parameter(query, QStringLiteral("secret")).toUtf8().toStdString());
  if (secret.empty()) {
    return Refuse(QStringLiteral("This address holds no secret (no \"secret=\" part)."));
  }
  return {true, secret, {}};
}

}  // namespace

SecretInput ReadSecretInput(const std::string& typed) {
  const std::string text = Trim(typed);
  const QString asText = QString::fromUtf8(text);
  if (asText.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive)) return ReadAddress(asText);
  return {true, WithoutBlanks(text), {}};
}
