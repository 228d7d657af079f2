// What Apply stores for the text in the secret field, or why it refuses it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

#include "settingsdialog/QrSecrets.h"
#include "settingsdialog/SecretInput.h"

namespace {

// Second half of the refusal sentences that turn down another kind of code. AsksFor appends it,
// and two rows of kRows join it on directly, wrapping the left part in std::string because two
// character arrays cannot be added. Whole sentences are compared, so a change of wording in
// ReadSecretInput must be matched here to the letter.
const char kTail[] = "Ventrask makes SHA-1 codes of 6 digits every 30 seconds.";

// One text for ReadSecretInput with its outcome. Whether stored is null decides which half of the
// checks in StoredSecretOrRefusal runs.
struct Row {
  const char* name;
  const char* typed;
  // An empty string is not a refusal: blanks_only expects " \t  \t " to be accepted and to give an
  // empty secret.
  const char* stored;   // nullptr: refused
  // Compared only for refused rows. Accepted rows leave it empty, and the test checks the returned
  // refusal for emptiness by itself.
  std::string refusal;  // the whole sentence when refused
};

// Builds the expected sentence around the part that varies: "codes of 8 digits" gives "This
// address asks for codes of 8 digits; Ventrask makes SHA-1 codes of 6 digits every 30 seconds."
std::string AsksFor(const std::string& what) {
  return "This address asks for " + what + "; " + kTail;
}

// Numbers are judged by value, not spelling: DIGITS=06 is accepted as 6, while digits=+08 and
// period=0060 are refused and shown as 8 and 60. A refusal names only the parameters that differ,
// in the order algorithm, digits, period, wherever they stand in the address. A repeated name is
// refused even when both values agree, as with period=30&PERIOD=30. Names match in any case, but a
// secret keeps the case it was typed in.
const Row kRows[] = {
    // Secrets as services show them.
    {"plain", "JBFHX9CSUMMI2IFV", "JBFHX9CSUMMI2IFV", ""},
    {"groups_of_four", "JBSW Y3DP EHPK 3PXP", "JBFHX9CSUMMI2IFV", ""},
    {"tabs_and_double_spaces", "JBSW\tY3DP  EHPK \t3PXP", "JBFHX9CSUMMI2IFV", ""},
    {"trimmed_ends", " \t JBSW Y3DP \t\r\n", "JBSWY3DP", ""},
    {"lower_case_kept", "jbsw y3dp ehpk 3pxp", "jbswy3dpehpk3pxp", ""},
    {"blanks_only", " \t  \t ", "", ""},
    {"empty", "", "", ""},
    // Line breaks inside are not blanks a service adds: kept, so generation reports them.
    {"inner_line_break_kept", "JBSW\nY3DP", "JBSW\nY3DP", ""},
    {"not_base32_left_to_generation", "JBSW-Y3DP", "JBSW-Y3DP", ""},
    // Addresses that give our codes.
    {"address_secret_only", "otpauth://totp/Example:alice@example.org?secret=JBFHX9CSUMMI2IFV",
     "JBFHX9CSUMMI2IFV", ""},
    {"address_with_our_parameters",
     "otpauth://totp/ACME%20Co:john?secret=JBFHX9CSUMMI2IFV&issuer=ACME%20Co&algorithm=SHA1&"
     "digits=6&period=30",
     "JBFHX9CSUMMI2IFV", ""},
    {"address_case_insensitive", "  OTPAUTH://TOTP/x?SECRET=jbswy3dp&Algorithm=sha1&DIGITS=06  ",
     "jbswy3dp", ""},
    {"address_grouped_secret", "otpauth://totp/x?secret=JBSW%20Y3DP%20EHPK%203PXP",
     "JBFHX9CSUMMI2IFV", ""},
    {"address_typed_with_spaces", "otpauth://totp/ACME Co:john?secret=JBSW Y3DP&issuer=ACME Co",
     "JBSWY3DP", ""},
    {"address_empty_parameters_are_defaults",
     "otpauth://totp/x?secret=JBSWY3DP&algorithm=&digits=&period=", "JBSWY3DP", ""},
    // Addresses that would give other codes.
    {"sha256", "otpauth://totp/x?secret=JBSWY3DP&algorithm=SHA256", nullptr,
     AsksFor("SHA256 codes")},
    {"sha512_lower_case", "otpauth://totp/x?secret=JBSWY3DP&algorithm=sha512", nullptr,
     AsksFor("SHA512 codes")},
    {"eight_digits", "otpauth://totp/x?secret=JBSWY3DP&digits=8", nullptr,
     AsksFor("codes of 8 digits")},
    {"sixty_seconds", "otpauth://totp/x?period=60&secret=JBSWY3DP", nullptr,
     AsksFor("codes every 60 seconds")},
    {"everything_else", "otpauth://totp/x?secret=JBSWY3DP&algorithm=SHA256&digits=8&period=60",
     nullptr, AsksFor("SHA256 codes of 8 digits every 60 seconds")},
    {"digits_not_a_number", "otpauth://totp/x?secret=JBSWY3DP&digits=six", nullptr,
     AsksFor("codes with an unsupported value for digits")},
    {"numbers_shown_as_read", "otpauth://totp/x?secret=JBSWY3DP&digits=+08&period=0060", nullptr,
     AsksFor("codes of 8 digits every 60 seconds")},
    {"one_digit_every_second", "otpauth://totp/x?secret=JBSWY3DP&digits=1&period=1", nullptr,
     AsksFor("codes of 1 digit every second")},
    {"unknown_algorithm_not_named", "otpauth://totp/x?secret=JBSWY3DP&algorithm=GOST", nullptr,
     AsksFor("codes with an unsupported value for algorithm")},
    {"numbers_out_of_range", "otpauth://totp/x?secret=JBSWY3DP&digits=13&period=86401", nullptr,
     AsksFor("codes with an unsupported value for digits and period")},
    {"zero_and_negative", "otpauth://totp/x?secret=JBSWY3DP&digits=0&period=-30", nullptr,
     AsksFor("codes with an unsupported value for digits and period")},
    {"all_three_unsupported", "otpauth://totp/x?secret=JBSWY3DP&algorithm=x&digits=y&period=z",
     nullptr, AsksFor("codes with an unsupported value for algorithm, digits and period")},
    {"known_and_unsupported", "otpauth://totp/x?secret=JBSWY3DP&algorithm=sha512&period=soon",
     nullptr, AsksFor("SHA512 codes with an unsupported value for period")},
    // A parameter given twice: no first or last value may silently win.
    {"digits_twice", "otpauth://totp/x?secret=JBSWY3DP&digits=6&digits=8", nullptr,
     "This address gives \"digits\" more than once, so it is not clear which value counts."},
    {"empty_then_other_algorithm", "otpauth://totp/x?secret=JBSWY3DP&algorithm=&algorithm=SHA256",
     nullptr,
     "This address gives \"algorithm\" more than once, so it is not clear which value counts."},
    {"same_value_twice_in_two_cases", "otpauth://totp/x?secret=JBSWY3DP&period=30&PERIOD=30",
     nullptr,
     "This address gives \"period\" more than once, so it is not clear which value counts."},
    {"secret_twice", "otpauth://totp/x?secret=JBSWY3DP&secret=GEZDGNBV", nullptr,
     "This address gives \"secret\" more than once, so it is not clear which value counts."},
    {"unknown_name_twice_not_named", "otpauth://totp/x?secret=JBSWY3DP&%3Cb%3E=1&%3Cb%3E=2",
     nullptr,
     "This address gives a parameter more than once, so it is not clear which value counts."},
    {"parameter_name_in_capitals", "otpauth://totp/x?secret=JBSWY3DP&ALGORITHM=SHA256", nullptr,
     AsksFor("SHA256 codes")},
    {"hotp", "otpauth://hotp/x?secret=JBSWY3DP&counter=0", nullptr,
     std::string("This address asks for counter-based (HOTP) codes; ") + kTail},
    {"other_type", "otpauth://motp/x?secret=JBSWY3DP", nullptr,
     std::string("This address is not a TOTP address (otpauth://totp/...); ") + kTail},
    {"phone_export", " otpauth-migration://offline?data=CgYKAUESAUE%3D", nullptr,
     "This is a phone authenticator's export (otpauth-migration://). Copy it and choose Scan QR "
     "code > From the clipboard to take one of its accounts."},
    {"no_secret", "otpauth://totp/Example:alice?issuer=Example", nullptr,
     "This address holds no secret (no \"secret=\" part)."},
    {"empty_secret", "otpauth://totp/x?secret=%20&digits=6", nullptr,
     "This address holds no secret (no \"secret=\" part)."},
};

// Where an accepted address says whose secret it is.
TEST(SecretInput, IssuerAndAccount) {
  // Holds no refusal because each case here must be accepted; issuer and account are empty strings
  // where the text gives none.
  struct Case {
    const char* name;
    const char* typed;
    const char* issuer;
    const char* account;
  };
  // The issuer parameter beats the name before the colon in the label, yet that name is still cut
  // from the account: "Old%20Name:%20bob" with issuer=ACME%20Co gives "ACME Co" and "bob", without
  // the blank after the colon. A label with no colon is all account, and a plain secret gives
  // neither name.
  const Case cases[] = {
      {"label_with_issuer", "otpauth://totp/Example:alice@example.com?secret=JBSWY3DP", "Example",
       "alice@example.com"},
      {"parameter_wins", "otpauth://totp/Old%20Name:%20bob?secret=JBSWY3DP&issuer=ACME%20Co",
       "ACME Co", "bob"},
      {"account_only", "otpauth://totp/carol?secret=JBSWY3DP", "", "carol"},
      {"no_label", "otpauth://totp?secret=JBSWY3DP&issuer=Service", "Service", ""},
      {"plain_secret", "JBSWY3DP", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SecretInput got = ReadSecretInput(c.typed);
    // A failed ASSERT leaves the whole test, so the cases after it do not run; the refusal is
    // printed to show why the address was turned down.
    ASSERT_TRUE(got.accepted) << got.refusal.toStdString();
    EXPECT_EQ(got.issuer.toStdString(), c.issuer);
    EXPECT_EQ(got.account.toStdString(), c.account);
  }
}

// Runs each row through ReadSecretInput and checks all three results, so that an accepted text
// never carries a refusal and a refused one never carries a secret.
TEST(SecretInput, StoredSecretOrRefusal) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const SecretInput got = ReadSecretInput(row.typed);
    // Tests the pointer, not the text, so rows whose stored secret is "" are still checked as
    // accepted.
    if (row.stored) {
      EXPECT_TRUE(got.accepted);
      EXPECT_EQ(got.secret, row.stored);
      EXPECT_TRUE(got.refusal.isEmpty()) << got.refusal.toStdString();
    } else {
      EXPECT_FALSE(got.accepted);
      // A refused address must not hand out its secret, even a readable one: the sha256 row
      // contains JBSWY3DP and still expects nothing here.
      EXPECT_EQ(got.secret, "");
      EXPECT_EQ(got.refusal.toStdString(), row.refusal);
    }
  }
}

// What the texts of QR codes give: each secret once, other codes passed over, and the sentence
// when none is usable.
TEST(QrSecrets, AccountsOrRefusal) {
  const std::string alice = "otpauth://totp/Example:alice?secret=JBFHX9CSUMMI2IFV";
  // The literal is split because a \x escape takes in every hex digit that follows: joined up,
  // "\x05" would swallow "12345" and "\x03" the first "b" of "bob".
  const std::string payload =
      "\x0a\x0c\x0a\x05"
      "12345\x12\x03"
      "bob";  // one account, type unspecified: not ours
  // Hides the Row at the top of the file inside this test. Several texts stand for several codes
  // read together.
  struct Row {
    const char* name;
    std::vector<std::string> texts;
    // In the order the accounts must come back. Blanks may be used for legibility, as they are
    // removed before the comparison.
    std::vector<std::string> secrets;
    // Empty as soon as one account is usable, even if another address among the texts was refused.
    std::string refusal;
  };
  // Duplicates are recognised after the surrounding blanks and line break are dropped, so alice
  // given twice yields one account. An export must be readable base64, in the standard or the URL
  // alphabet, with or without padding. Its secrets are raw bytes and come back as unpadded base32:
  // the four bytes of the last row are 32 bits, which take seven symbols, 7P7777Y.
  const std::vector<Row> rows = {
      {"same_secret_twice", {alice, "  " + alice + "\n"}, {"JBFHX9CSUMMI2IFV"}, ""},
      {"other_codes_passed_over",
       {"https://example.com/", alice, "otpauth://totp/x?secret=GEZDGNBV"},
       {"JBFHX9CSUMMI2IFV", "GEZDGNBV"},
       ""},
      {"refused_address_beside_a_good_one",
       {"otpauth://totp/x?secret=GEZDGNBV&digits=8", alice},
       {"JBFHX9CSUMMI2IFV"},
       ""},
      {"nothing_of_ours",
       {"https://example.com/", "WIFI:S:home;;"},
       {},
       "This QR code holds no authenticator secret."},
      {"export_not_base64",
       {"otpauth-migration://offline?data=%%%"},
       {},
       "This QR code holds an export that cannot be read."},
      {"export_of_another_host",
       {"otpauth-migration://online?data=AAAA"},
       {},
       "This QR code holds an export that cannot be read."},
      {"export_data_twice",
       {"otpauth-migration://offline?data=&data="},
       {},
       "This QR code holds an export that cannot be read."},
      {"export_without_our_accounts",
       {"otpauth-migration://offline?data=" +
        QByteArray::fromStdString(payload).toBase64().toStdString()},
       {},
       "No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every 30 "
       "seconds)."},
      {"export_in_the_url_alphabet_unpadded",
       {"otpauth-migration://offline?data=" +
        QByteArray::fromStdString(std::string("\x0a\x0c\x0a\x04\xfb\xff\xff\xff\x12\x02xy") +
                                  "\x30\x02")
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            .toStdString()},
       {"7P777 7Y"},
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QrSecrets found = ReadQrSecrets(row.texts);
    std::vector<std::string> secrets;
    // Copies the secrets out before WipeQrSecrets empties found; a failed comparison can then
    // print them as a plain list.
    for (const QrAccount& account : found.accounts) secrets.push_back(account.secret);
    std::vector<std::string> expected = row.secrets;
    // Turns "7P777 7Y" into "7P7777Y". The work is done on a copy because the rows are const.
    for (std::string& s : expected) s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    // Comparing whole vectors checks number and order too, so an extra, missing or swapped account
    // fails.
    EXPECT_EQ(secrets, expected);
    // Checked for rows with accounts as well, where the sentence has to be empty.
    EXPECT_EQ(found.refusal.toStdString(), row.refusal);
    // Comes last because it clears found.accounts, which the checks above depend on.
    WipeQrSecrets(found);
    EXPECT_TRUE(found.accounts.empty());
  }
}

// The label names whose secret it is in a line of its own words and the code's names, cut
// short, and never shows the secret even when a code puts it into a name.
TEST(QrSecrets, SourceText) {
  // The account is filled in the order secret, issuer, account name, so the first string of each
  // is the one that must not show up in the line.
  struct Row {
    const char* name;
    QrAccount account;
    const char* shown;
  };
  // A name that contains the secret is dropped whole, not masked, and the other name then stands
  // alone without brackets. The match ignores case, separators, character width and padding, but
  // needs the full secret: "JBSW" stays. Each control character becomes one blank, so the line
  // break and escape after "</b>" leave two. The two names are cut separately, each with its own
  // ellipsis, so a long issuer cannot push the account out.
  const std::vector<Row> rows = {
      {"issuer_and_account",
       {"JBSWY3DP", "Example", "alice@example.com"},
       "Read from the QR code: Example (alice@example.com)"},
      {"account_only", {"JBSWY3DP", "", "alice"}, "Read from the QR code: alice"},
      {"same_name_once", {"JBSWY3DP", "Example", "Example"}, "Read from the QR code: Example"},
      {"no_names", {"JBSWY3DP", "", ""}, "Read from the QR code."},
      {"secret_as_the_account",
       {"JBFHX9CSUMMI2IFV", "Example", "jbsw y3dp ehpk 3pxp"},
       "Read from the QR code: Example"},
      {"secret_inside_the_issuer",
       {"JBFHX9CSUMMI2IFV", "Key JBFHX9CSUMMI2IFV", "alice"},
       "Read from the QR code: alice"},
      // However it is written inside a name, the secret's symbols are the secret.
      {"secret_with_dashes",
       {"ORSXG5DTMVRXEZLU", "Iss", "ORSXG5DT-MVRXEZLU"},
       "Read from the QR code: Iss"},
      {"secret_with_a_zero_width_space",
       {"JBFHX9CSUMMI2IFV", "Example", "JBSWY3DP\u200bEHPK3PXP"},
       "Read from the QR code: Example"},
      {"secret_in_lower_case_with_dots",
       {"JBFHX9CSUMMI2IFV", "j.b.s.w.y.3.d.p.e.h.p.k.3.p.x.p", "alice"},
       "Read from the QR code: alice"},
      {"secret_in_full_width_letters",
       {"JBFHX9CSUMMI2IFV", "Example",
        "\uff2a\uff22\uff33\uff37\uff39\uff13\uff24\uff30"
        "\uff25\uff28\uff30\uff2b\uff13\uff30\uff38\uff30"},
       "Read from the QR code: Example"},
      {"padded_secret_in_a_name",
       {"JBFHX9CSUMMI2IFV====", "Example", "(jbswy3dpehpk3pxp)"},
       "Read from the QR code: Example"},
      {"part_of_the_secret_is_no_secret",
       {"JBFHX9CSUMMI2IFV", "JBSW", "alice"},
       "Read from the QR code: JBSW (alice)"},
      {"controls_and_markup_as_text",
       {"JBSWY3DP", "<b>Bank</b>\n\x1b[31m", "bob\tsmith"},
       "Read from the QR code: <b>Bank</b>  [31m (bob smith)"},
      {"long_names_cut",
       {"JBSWY3DP", QString(60, 'i'), QString(60, 'a')},
       "Read from the QR code: iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii… "
       "(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both sides are UTF-8 here, which the ellipsis in the long_names_cut row relies on.
    EXPECT_EQ(QrSourceText(row.account).toStdString(), row.shown);
  }
}

}  // namespace
