// The language the program speaks: which translation the user's language list picks, that
// English stays the source texts exactly, and that plurals and Qt's own texts follow the choice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "translations/Translations.h"

namespace {

// The tests pass a language list to InstallTranslations and check either the name it returns or
// the texts that Translate() then finds. The translators sit in the application object, which must
// exist first, and each call replaces those of the call before, so table rows can follow one
// another. TearDown passes an empty list, which leaves the next test with English.
struct Pick {
  const char* name;
  QStringList languages;
  const char* chosen;
};

class TranslationsTest : public testing::Test {
 protected:
  void TearDown() override { InstallTranslations({}); }
};

// A text without a translation comes back as the source. With n at -1, no plural form is chosen
// and a %n stays in the text.
QString Translate(const char* context, const char* text, int n = -1) {
  return QCoreApplication::translate(context, text, nullptr, n);
}

TEST_F(TranslationsTest, PicksTheFirstLanguageOfTheUsersListThatItHas) {
  // An entry is shortened from the right until a translation matches: "es-MX" tries es_MX, then
  // es. "pt-PT" tries pt_PT and pt, and never reaches pt_BR.
  const Pick picks[] = {
      {"a language with its country", {"de-DE", "de"}, "de"},
      {"Brazilian Portuguese", {"pt-BR"}, "pt_BR"},
      {"another Portuguese is not Brazil's", {"pt-PT", "pt"}, ""},
      {"a language it lacks falls to the next", {"nl-NL", "fr-FR"}, "fr"},
      {"a country it lacks still has the language", {"es-MX"}, "es"},
      {"English first means English", {"en-US", "de-DE"}, ""},
      {"English later still ends the search", {"sv-SE", "en-GB", "it-IT"}, ""},
      {"the C locale", {"C"}, ""},
      {"nothing at all", {}, ""},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.name);
    EXPECT_EQ(InstallTranslations(pick.languages).toStdString(), pick.chosen);
  }
}

TEST_F(TranslationsTest, EnglishKeepsTheSourceTextsExactly) {
  ASSERT_EQ(InstallTranslations({"en-US"}), "");
  EXPECT_EQ(Translate("TfrmMain", "OTP valid for %n second(s)", 1), "OTP valid for 1 second(s)");
  EXPECT_EQ(Translate("TfrmMain", "OTP valid for %n second(s)", 12), "OTP valid for 12 second(s)");
  EXPECT_EQ(Translate("frmMain", "Refresh / generate new OTP automatically"),
            "Refresh / generate new OTP automatically");
}

TEST_F(TranslationsTest, PluralsTakeTheLanguagesOwnForms) {
  struct Row {
    const char* language;
    int n;
    const char* text;
  };
  // French uses the singular for 0 as well as 1, hence "0 seconde" but "30 secondes".
  const Row rows[] = {
      {"de", 1, "OTP noch 1 Sekunde gültig"},       {"de", 2, "OTP noch 2 Sekunden gültig"},
      {"fr", 0, "OTP valide encore 0 seconde"},     {"fr", 1, "OTP valide encore 1 seconde"},
      {"fr", 30, "OTP valide encore 30 secondes"},  {"es", 1, "OTP válido durante 1 segundo"},
      {"it", 5, "OTP valido ancora per 5 secondi"}, {"pt-BR", 1, "OTP válido por 1 segundo"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + std::to_string(row.n));
    ASSERT_FALSE(InstallTranslations({row.language}).isEmpty());
    EXPECT_EQ(Translate("TfrmMain", "OTP valid for %n second(s)", row.n).toStdString(), row.text);
  }
}

TEST_F(TranslationsTest, QtsOwnTextsFollowTheLanguage) {
  // Standard buttons and file dialogs are Qt's: with Qt's translation they match the program's.
  ASSERT_EQ(InstallTranslations({"de-DE"}), "de");
  // This needs Qt's own German translation on the system. Without it InstallTranslations still
  // returns "de", but the button text stays "Cancel" and this check fails.
  EXPECT_EQ(Translate("QPlatformTheme", "Cancel"), "Abbrechen");
  ASSERT_EQ(InstallTranslations({"pt-BR"}), "pt_BR");
  EXPECT_EQ(Translate("QPlatformTheme", "Cancel"), "Cancelar");
  // A new choice replaces the old one; English removes both.
  ASSERT_EQ(InstallTranslations({"en"}), "");
  EXPECT_EQ(Translate("QPlatformTheme", "Cancel"), "Cancel");
  EXPECT_EQ(Translate("frmSettings", "Apply"), "Apply");
}

}  // namespace
