// The loader of the program's modules, with the module folder on the run path as every program
// of the build tree has it.
#include "platform/base/Module.h"

#include <gtest/gtest.h>

#include <string>

#include "config/BuildConfig.h"
#include "otp/hmacmodule/HmacModule.h"

namespace {

TEST(Module, FindsItsFunctionAndNamesASymbolItLacks) {
  std::string problem;
  EXPECT_NE(ModuleSymbol(kHmacModuleFile, kHmacSha1Symbol, problem), nullptr) << problem;
  EXPECT_EQ(problem, "");
  // A module of another build, without the function this one calls.
  EXPECT_EQ(ModuleSymbol(kHmacModuleFile, "ventrask_hmac_sha1_0", problem), nullptr);
  EXPECT_EQ(problem.rfind("The program's module ventrask-hmac.so lacks ventrask_hmac_sha1_0: ", 0),
            0u)
      << problem;
  // The module stays usable after the refusal.
  EXPECT_NE(ModuleSymbol(kHmacModuleFile, kHmacSha1Symbol, problem), nullptr) << problem;
}

TEST(Module, OneOfAnotherReleaseIsRefusedNamingBoth) {
  // As after an upgrade that replaced the modules while this program ran.
  std::string problem;
  EXPECT_EQ(ModuleSymbol("ventrask-test-other-release.so", "ventrask_test_answer", problem),
            nullptr);
  EXPECT_EQ(problem,
            "The program's module ventrask-test-other-release.so belongs to release "
            "0.0.0.1, this program to release " VENTRASK_FILE_VERSION
            " (the program was replaced while it ran: start it again).");
}

}  // namespace
