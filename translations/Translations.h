// The user's language for the program's texts and for Qt's own (standard buttons, file dialogs).
#pragma once

#include <QString>
#include <QStringList>

/// Installs, into the application object, the translation of the first language of `languages`
/// (the form of QLocale::uiLanguages(): "de-DE", "pt-BR", "en") that the program has: its own
/// texts, and Qt's qtbase translation of that language when the system has one. An English entry
/// ends the search, as does the end of the list: the program then speaks English, the language
/// of its source texts. A translation installed by an earlier call is removed first.
/// Returns the translation's name ("de", "pt_BR"), or "" for English.
QString InstallTranslations(const QStringList& languages);

/// InstallTranslations for the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
QString InstallUserTranslations();
