#include "translations/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

// The installed translators live as long as the process, or until the next choice.
std::unique_ptr<QTranslator> own;
std::unique_ptr<QTranslator> qt;

void Remove(std::unique_ptr<QTranslator>& translator) {
  if (translator) QCoreApplication::removeTranslator(translator.get());
  translator.reset();
}

// The translation of one language entry ("pt-BR" tries pt_BR, then pt), or "" when the program
// has none.
QString Match(const QString& language) {
  QString name = language;
  name.replace(u'-', u'_');
  for (;;) {
    if (QFileInfo::exists(QStringLiteral(":/i18n/ventrask_%1.qm").arg(name))) return name;
    const qsizetype cut = name.lastIndexOf(u'_');
    if (cut <= 0) return {};
    name.truncate(cut);
  }
}

}  // namespace

QString InstallTranslations(const QStringList& languages) {
  Remove(own);
  Remove(qt);
  QString chosen;
  for (const QString& language : languages) {
    const QString code = language.section(u'-', 0, 0).section(u'_', 0, 0);
    if (code == QLatin1String("en") || code == QLatin1String("C")) break;
    chosen = Match(language);
    if (!chosen.isEmpty()) break;
  }
  if (chosen.isEmpty()) return {};
  own = std::make_unique<QTranslator>();
  if (!own->load(QStringLiteral(":/i18n/ventrask_%1.qm").arg(chosen))) {
    own.reset();
    return {};
  }
  QCoreApplication::installTranslator(own.get());
  // Qt's own texts are a help, not a need: a system without them keeps Qt's English.
  qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_") + chosen,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
  } else {
    qt.reset();
  }
  return chosen;
}

QString InstallUserTranslations() { return InstallTranslations(QLocale().uiLanguages()); }
