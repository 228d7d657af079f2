/*
 * Reads the settings while listening to the log, turns the stored secret into a code and reduces
 * the outcome to an exit status. The listener is attached only around the read, so its text
 * explains that step alone. Each failure leaves through one helper that writes the reason and
 * yields 1, and control still comes back to the entry function, which wipes the secret and then
 * destroys the log.
 */
#include "app/PrintCode.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <string>

#include "log/Log.h"
#include "otp/totp.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/base/Screen.h"
#include "platform/desktop/SessionBus.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"

namespace {

// The settings read says in the log why it could not take the file or open the secret; those
// lines, which never hold the secret, are the reason --print gives.
class ReadLines {
 public:
  ReadLines() { CSingleton<CLog>::Instance()->callbackLog.Bind<&ReadLines::OnLog>(this); }
  ~ReadLines() { CSingleton<CLog>::Instance()->callbackLog.Unbind(this); }
  ReadLines(const ReadLines&) = delete;
  ReadLines& operator=(const ReadLines&) = delete;

  // Appends, since one read may log several lines; they are kept in order as one text.
  void OnLog(const char* line) { text_ += line; }
  std::string Text() const {
    // Trailing line ends go because Fail adds its own: "a\nb\n" becomes "a\nb".
    std::string text = text_;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

 private:
  std::string text_;
};

int Fail(const QString& reason) {
  const std::string text = QStringLiteral("ventrask: %1\n").arg(reason).toStdString();
  std::fputs(text.c_str(), stderr);
  return 1;
}

int PrintCodeOf(Settings& settings, int readStatus, const std::string& readLines,
                const std::string& file) {
  // Captured lines count only when no secret came out of the read; with a secret present they are
  // dropped. They go first because they are more specific than the two general messages below.
  if (settings.Totp.Password.empty()) {
    if (!readLines.empty()) return Fail(QString::fromStdString(readLines));
    if (readStatus == 2) {
      return Fail(QCoreApplication::translate("PrintCode",
                                              "no secret is stored: there is no settings file %1")
                      .arg(QString::fromStdString(file)));
    }
    return Fail(QCoreApplication::translate(
                    "PrintCode",
                    "no secret is stored in %1: open the program's settings, enter the secret "
                    "and tick \"Store password in settings file (protected)\"")
                    .arg(QString::fromStdString(file)));
  }
  std::string code;
  int64_t expiry = 0;
  switch (totp_generate(settings.Totp.Password, Now(), code, expiry)) {
    case TotpStatus::Ok:
      break;
    case TotpStatus::NoPassword:
      return Fail(QCoreApplication::translate("PrintCode", "no secret is stored"));
    case TotpStatus::NotBase32:
      return Fail(QCoreApplication::translate("PrintCode", "Failed to decode password as base32."));
  }
  code += '\n';
  // The flush belongs to the test: output to a pipe or file is buffered, so a full disk may show
  // only there.
  const bool written = std::fputs(code.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  // Wiped before the result is looked at, so the failing path leaves no code behind either.
  WipeSecret(code);
  if (!written)
    return Fail(
        QCoreApplication::translate("PrintCode", "the code cannot be written to standard output"));
  return 0;
}

}  // namespace

int PrintCode() {
  // A bus that does not answer leaves the Secret Service out at once instead of stalling.
  UseSessionBusOnlyIfItAnswers();
  int status = 1;
  {
    Settings settings;
    const std::string file = SettingsFileName();
    std::string lines;
    int readStatus = 0;
    {
      // This block ends the listening before the code is made and before the log is destroyed
      // below, as the destructor still reaches for the log.
      ReadLines log;
      readStatus = settings.Read(file, PrimaryScreenSize());
      lines = log.Text();
    }
    status = PrintCodeOf(settings, readStatus, lines, file);
    WipeSecret(settings.Totp.Password);
  }
  CSingleton<CLog>::Destroy();
  return status;
}
