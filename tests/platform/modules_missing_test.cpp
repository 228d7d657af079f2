// A program whose run path names an empty folder, as an installation that lost its modules: no
// code and no QR scan, each saying why in the user's words, and nothing else breaks.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "otp/refresh.h"
#include "otp/totp.h"
#include "platform/base/Module.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settingsdialog/QrScan.h"

namespace {

const std::string kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
constexpr int64_t kNow = 1111111109;

TEST(ModulesMissing, TheLoaderNamesTheModuleAndItsReason) {
  std::string problem;
  EXPECT_EQ(ModuleSymbol("ventrask-hmac.so", "ventrask_hmac_sha1_1", problem), nullptr);
  EXPECT_NE(problem.find("ventrask-hmac.so cannot be loaded: "), std::string::npos) << problem;
  // The loader's own reason follows, not an empty sentence.
  EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
}

TEST(ModulesMissing, NoCodeAndTheStatusLineSaysWhy) {
  // The secret is judged first: an empty or broken secret says what it always said.
  struct Row {
    std::string secret;
    TotpStatus status;
  } rows[] = {
      {"", TotpStatus::NoPassword}, {"1", TotpStatus::NotBase32}, {kSecret, TotpStatus::NoHmac}};
  for (const Row& row : rows) {
    std::string code = "kept";
    int64_t expiry = 7;
    EXPECT_EQ(totp_generate(row.secret, kNow, code, expiry), row.status) << row.secret;
    EXPECT_EQ(code, "kept");
    EXPECT_EQ(expiry, 7);
  }

  COtpRefresh panel;
  EXPECT_EQ(panel.Generate(kSecret, kNow), COtpRefresh::Outcome::Shown);
  EXPECT_EQ(panel.Code(), "");
  EXPECT_EQ(panel.Status(),
            "The code cannot be computed: ventrask-hmac.so does not load - restart or reinstall "
            "Ventrask!");
  // The automatic refresh keeps trying, without a box at every tick, and copies nothing.
  EXPECT_EQ(panel.Tick(kSecret, kNow + 1, true), COtpRefresh::Outcome::Shown);
  EXPECT_EQ(panel.Copy(kSecret, kNow + 2), COtpRefresh::Outcome::Shown);
  EXPECT_EQ(panel.Code(), "");
}

TEST(ModulesMissing, ScanningSaysQrCodesCannotBeReadAndFindsNothing) {
  const QString problem = QrReaderProblem();
  EXPECT_TRUE(
      problem.startsWith("QR codes cannot be read: The program's module ventrask-qr.so "
                         "cannot be loaded: "))
      << problem.toStdString();
  EXPECT_TRUE(problem.endsWith(" (reinstall Ventrask).")) << problem.toStdString();
  QImage image(64, 64, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  EXPECT_TRUE(ReadQrCodes(image).empty());
}

TEST(ModulesMissing, TheSecretIsSealedWithTheKeyFileAndTheLogSaysWhy) {
  const std::string refused = SecretServiceStore().Refused();
  EXPECT_NE(refused.find("ventrask-secret-service.so cannot be loaded: "), std::string::npos)
      << refused;
  std::string note;
  const std::string stored = Protect(kSecret, &note);
  ASSERT_NE(stored, "") << note;
  EXPECT_EQ(stored.find(kSecret), std::string::npos);
  EXPECT_NE(note.find("ventrask-secret-service.so"), std::string::npos) << note;
  const UnprotectResult opened = Unprotect(stored);
  EXPECT_EQ(opened.status, UnprotectStatus::Unprotected) << opened.reason;
  EXPECT_EQ(opened.secret, kSecret);
}

}  // namespace
