// The panel's refresh rule driven with a clock of the test's own: a code is current only within
// its own step, a changed secret drops the code, and a bad secret pauses the automatic refresh.
#include "otp/refresh.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "otp/totp.h"

namespace {

const std::string kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
const std::string kOther = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
// 1797933539 is the last second of a step; the code made ten seconds earlier expires at +1.
constexpr int64_t kMade = 1797933529;
constexpr int64_t kExpiry = 1797933540;

std::string CodeAt(const std::string& secret, int64_t t) {
  std::string code;
  int64_t expiry = 0;
  EXPECT_EQ(totp_generate(secret, t, code, expiry), TotpStatus::Ok);
  return code;
}

TEST(OtpRefresh, ClockMovingBackOrForward) {
  struct Row {
    const char* name;
    int64_t now;  // the clock at the tick after the code was made at kMade
    bool automatic;
    std::optional<int64_t> codeOf;  // the time whose code is on show after the tick; none: empty
    const char* status;             // a new code is counted in the tick that makes it
  };
  const Row rows[] = {
      {"back within the step", kMade - 3, false, kMade, "OTP valid for 14 second(s)"},
      {"back to the step's first second", kExpiry - 30, false, kMade, "OTP valid for 30 second(s)"},
      {"back to the step before, by hand", kExpiry - 31, false, std::nullopt, ""},
      {"back to the step before, automatic", kExpiry - 31, true, kExpiry - 31,
       "OTP valid for 1 second(s)"},
      {"back five minutes, by hand", kMade - 300, false, std::nullopt, ""},
      {"back five minutes, automatic", kMade - 300, true, kMade - 300,
       "OTP valid for 11 second(s)"},
      {"forward five minutes, by hand", kMade + 300, false, kMade,
       "OTP outdated 289 second(s) ago"},
      {"forward five minutes, automatic", kMade + 300, true, kMade + 300,
       "OTP valid for 11 second(s)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    COtpRefresh panel;
    ASSERT_EQ(panel.Generate(kSecret, kMade), COtpRefresh::Outcome::Shown);
    ASSERT_EQ(panel.Code(), CodeAt(kSecret, kMade));
    panel.Tick(kSecret, kMade, row.automatic);
    ASSERT_EQ(panel.Status(), "OTP valid for 11 second(s)");

    EXPECT_EQ(panel.Tick(kSecret, row.now, row.automatic), COtpRefresh::Outcome::Shown);
    EXPECT_EQ(panel.Code(), row.codeOf ? CodeAt(kSecret, *row.codeOf) : "");
    EXPECT_EQ(panel.Status(), row.status);
    // Whatever is on show now is counted within its own step from the next tick on.
    panel.Tick(kSecret, row.now, row.automatic);
    if (!panel.Code().empty() && row.now < panel.Expiry()) {
      EXPECT_LE(panel.Expiry() - 30, row.now);
      EXPECT_EQ(panel.Status(),
                "OTP valid for " + std::to_string(panel.Expiry() - row.now) + " second(s)");
    }
  }
}

TEST(OtpRefresh, DroppedCodeStaysDroppedUntilTheNextGeneration) {
  COtpRefresh panel;
  panel.Generate(kSecret, kMade);
  panel.Tick(kSecret, kMade - 300, false);
  ASSERT_EQ(panel.Code(), "");
  EXPECT_EQ(panel.Expiry(), 0);
  for (int64_t t = kMade - 299; t < kMade + 100; t += 37) {
    panel.Tick(kSecret, t, false);
    EXPECT_EQ(panel.Status(), "") << t;
  }
  panel.Generate(kSecret, kMade);
  EXPECT_EQ(panel.Code(), CodeAt(kSecret, kMade));
}

TEST(OtpRefresh, ApplyingAnotherSecretDropsTheCode) {
  struct Row {
    const char* name;
    std::string applied;
    bool automatic;
    std::string codeAfterTick;  // what is on show at the next tick
  };
  const Row rows[] = {
      {"same secret", kSecret, false, CodeAt(kSecret, kMade)},
      {"same secret, automatic", kSecret, true, CodeAt(kSecret, kMade)},
      {"another secret", kOther, false, ""},
      {"another secret, automatic", kOther, true, CodeAt(kOther, kMade + 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    COtpRefresh panel;
    panel.Generate(kSecret, kMade);
    panel.Tick(kSecret, kMade, row.automatic);
    panel.SecretApplied(row.applied);
    if (row.applied != kSecret) {
      EXPECT_EQ(panel.Code(), "");
      EXPECT_EQ(panel.Status(), "");
      EXPECT_EQ(panel.Expiry(), 0);
    }
    panel.Tick(row.applied, kMade + 1, row.automatic);
    EXPECT_EQ(panel.Code(), row.codeAfterTick);
  }
}

// The status line tells of the code on show from the moment it is made, and never of a secret
// that Apply has replaced.
TEST(OtpRefresh, StatusTellsOfTheCodeAndSecretInUse) {
  COtpRefresh panel;
  panel.Generate(kSecret, kMade);
  EXPECT_EQ(panel.Status(), "OTP valid for 11 second(s)") << "counted at once, not a tick later";
  panel.Tick(kSecret, kMade + 4, false);
  ASSERT_EQ(panel.Status(), "OTP valid for 7 second(s)");
  panel.Generate(kSecret, kMade + 6);
  EXPECT_EQ(panel.Status(), "OTP valid for 5 second(s)") << "pressed again: not the older count";
  // The step's end under the automatic refresh: the new code's count, not the old one's 0.
  panel.Tick(kSecret, kExpiry, true);
  EXPECT_EQ(panel.Code(), CodeAt(kSecret, kExpiry));
  EXPECT_EQ(panel.Status(), "OTP valid for 30 second(s)");

  struct Row {
    const char* name;
    std::string before;   // the secret of the failed press
    std::string applied;  // the secret Apply leaves in the settings
    const char* status;   // the line after Apply
  };
  const Row rows[] = {
      {"a secret set", "", kSecret, ""},
      {"still none", "", "", "No password set - open settings!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    COtpRefresh fresh;
    fresh.Generate(row.before, kMade);
    ASSERT_EQ(fresh.Status(), "No password set - open settings!");
    fresh.SecretApplied(row.applied);
    EXPECT_EQ(fresh.Status(), row.status);
    EXPECT_EQ(fresh.Code(), "");
  }

  // After a failed press, the line may count the earlier code of the same secret again; Apply of
  // that secret keeps the count, and of the empty one drops it.
  COtpRefresh counted;
  counted.Generate(kSecret, kMade);
  counted.SecretApplied(kSecret);
  EXPECT_EQ(counted.Status(), "OTP valid for 11 second(s)");
  counted.SecretApplied("");
  EXPECT_EQ(counted.Status(), "");
}

TEST(OtpRefresh, BadSecretPausesTheAutomaticRefreshOnly) {
  COtpRefresh panel;
  EXPECT_EQ(panel.Tick("not base32!", kMade, true), COtpRefresh::Outcome::Warn);
  // Under the open box, and after it, the same secret is not tried again by the ticks.
  EXPECT_EQ(panel.Tick("not base32!", kMade + 1, true), COtpRefresh::Outcome::Shown);
  panel.WarningClosed();
  EXPECT_EQ(panel.Tick("not base32!", kMade + 2, true), COtpRefresh::Outcome::Shown);
  // The button always tries; a box already open is not opened twice.
  EXPECT_EQ(panel.Generate("not base32!", kMade + 3), COtpRefresh::Outcome::Warn);
  EXPECT_EQ(panel.Generate("not base32!", kMade + 3), COtpRefresh::Outcome::Shown);
  panel.WarningClosed();
  // Another secret, or the box ticked again, retries.
  EXPECT_EQ(panel.Tick("still not base32!", kMade + 4, true), COtpRefresh::Outcome::Warn);
  panel.WarningClosed();
  EXPECT_EQ(panel.Tick("still not base32!", kMade + 5, true), COtpRefresh::Outcome::Shown);
  panel.AutomaticTicked();
  EXPECT_EQ(panel.Tick("still not base32!", kMade + 6, true), COtpRefresh::Outcome::Warn);
  panel.WarningClosed();
  EXPECT_EQ(panel.Tick(kSecret, kMade + 7, true), COtpRefresh::Outcome::Shown);
  EXPECT_EQ(panel.Code(), CodeAt(kSecret, kMade + 7));
}

}  // namespace
