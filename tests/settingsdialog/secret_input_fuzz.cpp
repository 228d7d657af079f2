// The address reader and the QR-text reader on arbitrary text: whatever the text, a refusal is
// one of the program's own short sentences of printable characters, and nothing read escapes
// the bounds of the export reader.
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settingsdialog/QrSecrets.h"
#include "settingsdialog/SecretInput.h"

namespace {

void CheckSentence(const QString& sentence) {
  if (sentence.size() > 200) std::abort();
  for (const QChar c : sentence) {
    // The program's own words: printable ASCII, the "×" of an image's size aside.
    if ((c.unicode() < 32 || c.unicode() > 126) && c != QChar(u'×')) std::abort();
    if (c == QChar(u'<') || c == QChar(u'&')) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Most inputs should be addresses: the fuzzer gets the prefix for free half of the time.
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1)) text = "otpauth://totp/x?" + text.substr(1);
  const SecretInput input = ReadSecretInput(text);
  if (input.accepted != input.refusal.isEmpty()) std::abort();
  if (!input.accepted) CheckSentence(input.refusal);

  const std::string exportText =
      "otpauth-migration://offline?data=" +
      QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).toBase64().toStdString();
  for (const std::string& one : {text, exportText}) {
    QrSecrets found = ReadQrSecrets({one});
    if (found.accounts.empty()) CheckSentence(found.refusal);
    for (const QrAccount& account : found.accounts) {
      if (account.secret.empty()) std::abort();
      if (QrSourceText(account).size() > 200) std::abort();
    }
    WipeQrSecrets(found);
  }
  return 0;
}
