#include "settingsdialog/SecretInput.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <iterator>

#include "platform/base/Strings.h"

namespace {

// A function, not a constant: the translation is installed after static initialisation.
QString WhatWeMake() {
  return QCoreApplication::translate("SecretInput",
                                     "Ventrask makes SHA-1 codes of 6 digits every 30 seconds.");
}

// Algorithm names a refusal may show; any other value is not echoed.
const char* const kKnownAlgorithms[] = {"SHA1", "SHA224", "SHA256", "SHA384", "SHA512", "MD5"};
// Numbers of digits and seconds worth naming; a value outside these is not a code anyone makes.
constexpr int kMaxDigits = 12;
constexpr int kMaxPeriod = 86400;

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
             text.end());
  return text;
}

SecretInput Refuse(const QString& why) { return {false, {}, why, {}, {}}; }

// The value of a parameter, by name in any case: a parameter that would change the codes must
// not slip through as an unknown name. An empty value counts as absent. Names given twice are
// refused before this is asked.
QString Parameter(const QUrlQuery& query, const QString& name) {
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value.trimmed();
  }
  return {};
}

// A whole decimal number ("06" and "+6" are 6) in 1..max, or 0 for anything else. Checked by
// hand: QString::toInt stops at a NUL and would read "8\0..." as 8.
int Number(const QString& text, int max) {
  qsizetype i = text.startsWith(QLatin1Char('+')) ? 1 : 0;
  if (i == text.size()) return 0;
  int value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
    if (value > max) return 0;
  }
  return value;
}

// The first parameter name given more than once (in any case), or "" when each is given once.
// The name is the address's text: only the caller's list of its own names may be shown.
QString RepeatedName(const QUrlQuery& query) {
  QSet<QString> seen;
  for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
    const QString name = item.first.toLower();
    if (seen.contains(name)) return name;
    seen.insert(name);
  }
  return {};
}

SecretInput Repeated(const QString& name) {
  static const QStringList ours = {QStringLiteral("secret"),    QStringLiteral("issuer"),
                                   QStringLiteral("algorithm"), QStringLiteral("digits"),
                                   QStringLiteral("period"),    QStringLiteral("counter")};
  if (ours.contains(name)) {
    return Refuse(QCoreApplication::translate(
                      "SecretInput",
                      "This address gives \"%1\" more than once, so it is not clear which value "
                      "counts.")
                      .arg(name));
  }
  return Refuse(QCoreApplication::translate(
      "SecretInput",
      "This address gives a parameter more than once, so it is not clear which value counts."));
}

// What the codes asked for are, in words of our own: "SHA256 codes of 8 digits every 60
// seconds", with the parameters whose values mean nothing to us named as unsupported. Empty when
// the address asks for exactly our codes.
QString AskedCodes(const QUrlQuery& query) {
  QString algorithmName;
  QStringList unsupported;
  const QString algorithm = Parameter(query, QStringLiteral("algorithm"));
  if (!algorithm.isEmpty() && algorithm.compare(QLatin1String("SHA1"), Qt::CaseInsensitive) != 0) {
    const auto known = std::find_if(
        std::begin(kKnownAlgorithms), std::end(kKnownAlgorithms), [&](const char* name) {
          return algorithm.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
    if (known != std::end(kKnownAlgorithms)) {
      algorithmName = QLatin1String(*known);
    } else {
      unsupported << QStringLiteral("algorithm");
    }
  }
  QString asked = algorithmName.isEmpty()
                      ? QCoreApplication::translate("SecretInput", "codes")
                      : QCoreApplication::translate("SecretInput", "%1 codes").arg(algorithmName);
  const QString digitsText = Parameter(query, QStringLiteral("digits"));
  if (!digitsText.isEmpty()) {
    const int digits = Number(digitsText, kMaxDigits);
    if (digits == 0) {
      unsupported << QStringLiteral("digits");
    } else if (digits != 6) {
      asked += digits == 1
                   ? QCoreApplication::translate("SecretInput", " of 1 digit")
                   : QCoreApplication::translate("SecretInput", " of %1 digits").arg(digits);
    }
  }
  const QString periodText = Parameter(query, QStringLiteral("period"));
  if (!periodText.isEmpty()) {
    const int period = Number(periodText, kMaxPeriod);
    if (period == 0) {
      unsupported << QStringLiteral("period");
    } else if (period != 30) {
      asked += period == 1
                   ? QCoreApplication::translate("SecretInput", " every second")
                   : QCoreApplication::translate("SecretInput", " every %1 seconds").arg(period);
    }
  }
  if (!unsupported.isEmpty()) {
    const QString last = unsupported.takeLast();
    const QString names = unsupported.isEmpty()
                              ? last
                              : QCoreApplication::translate("SecretInput", "%1 and %2")
                                    .arg(unsupported.join(", "), last);
    asked +=
        QCoreApplication::translate("SecretInput", " with an unsupported value for %1").arg(names);
  }
  return asked == QLatin1String("codes") ? QString() : asked;
}

SecretInput ReadAddress(const QString& text) {
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid())
    return Refuse(
        QCoreApplication::translate("SecretInput", "This otpauth address cannot be read."));
  const QString type = url.host();
  if (type.compare(QLatin1String("hotp"), Qt::CaseInsensitive) == 0) {
    return Refuse(QCoreApplication::translate(
                      "SecretInput", "This address asks for counter-based (HOTP) codes; %1")
                      .arg(WhatWeMake()));
  }
  if (type.compare(QLatin1String("totp"), Qt::CaseInsensitive) != 0) {
    return Refuse(QCoreApplication::translate(
                      "SecretInput", "This address is not a TOTP address (otpauth://totp/...); %1")
                      .arg(WhatWeMake()));
  }

  const QUrlQuery query(url);
  if (const QString name = RepeatedName(query); !name.isEmpty()) return Repeated(name);
  if (const QString asked = AskedCodes(query); !asked.isEmpty()) {
    return Refuse(QCoreApplication::translate("SecretInput", "This address asks for %1; %2")
                      .arg(asked, WhatWeMake()));
  }

  const std::string secret =
      WithoutBlanks(Parameter(query, QStringLiteral("secret")).toUtf8().toStdString());
  if (secret.empty()) {
    return Refuse(QCoreApplication::translate(
        "SecretInput", "This address holds no secret (no \"secret=\" part)."));
  }

  // The label is "Issuer:account" or just the account; the issuer parameter names the service
  // when the label does not.
  QString label = url.path(QUrl::FullyDecoded);
  if (label.startsWith(QLatin1Char('/'))) label.remove(0, 1);
  QString issuer = Parameter(query, QStringLiteral("issuer"));
  QString account = label.trimmed();
  if (const qsizetype colon = label.indexOf(QLatin1Char(':')); colon >= 0) {
    if (issuer.isEmpty()) issuer = label.left(colon).trimmed();
    account = label.mid(colon + 1).trimmed();
  }
  return {true, secret, {}, issuer, account};
}

}  // namespace

SecretInput ReadSecretInput(const std::string& typed) {
  const std::string text = Trim(typed);
  const QString asText = QString::fromUtf8(text);
  if (asText.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive)) return ReadAddress(asText);
  // A phone export may hold several accounts: the field would take its text as a secret.
  if (asText.startsWith(QLatin1String("otpauth-migration:"), Qt::CaseInsensitive)) {
    return Refuse(QCoreApplication::translate(
        "SecretInput",
        "This is a phone authenticator's export (otpauth-migration://). Copy it and choose Scan "
        "QR code > From the clipboard to take one of its accounts."));
  }
  return {true, WithoutBlanks(text), {}, {}, {}};
}

QString ShortPlainText(const QString& text, qsizetype max) {
  QString line;
  for (const QChar c : text.left(max * 2 + 2)) {
    const QChar::Category category = c.category();
    const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format ||
                           category == QChar::Separator_Line ||
                           category == QChar::Separator_Paragraph;
    line += invisible ? QChar(u' ') : c;
  }
  line = line.trimmed();
  if (line.size() > max) line = line.left(max - 1).trimmed() + QChar(u'…');
  return line;
}

namespace {

// The base32 symbols of `text` in upper case; every other character goes.
QString Base32Symbols(const QString& text) {
  QString symbols;
  for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
    const char16_t u = c.toUpper().unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'2' && u <= u'7')) symbols += QChar(u);
  }
  return symbols;
}

}  // namespace

bool HoldsSecret(const QString& text, const std::string& secret) {
  const QString symbols = Base32Symbols(QString::fromUtf8(secret));
  return symbols.size() >= 4 && Base32Symbols(text).contains(symbols);
}

QString ShownName(const QString& name, const std::string& secret, qsizetype max) {
  return HoldsSecret(name, secret) ? QString() : ShortPlainText(name, max);
}
