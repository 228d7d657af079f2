// A keyring that is locked when the program starts, with a display to prompt on. Nothing the
// user-interface thread calls may wait for the unlock prompt: it runs on its own, and only when
// the user unlocks is the stored secret opened (and then counts as the one read). Dismissed,
// failed, or the service gone: the stored value stays as it is. The Secret Service here is a
// stand-in on the test's private bus whose prompt does as each case asks.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/base/Screen.h"
#include "platform/protect/Protect.h"
#include "settings/SecretUnlock.h"
#include "settings/Settings.h"
#include "tests/settings/keyring_daemon.h"
#include "tests/settings/secret_checks.h"
#include "tests/settings/secret_service_standin.h"
#include "tests/support/TestFiles.h"

extern char** environ;

namespace {

// The primary screen the reads keep the main window on.
constexpr ScreenSize kScreen{1280, 1024};

using Clock = std::chrono::steady_clock;

// A call that does not return in 20 s ends the test program: a hang is a failure, not a wait.
// Also keeps the longest time any guarded call took, the longest the thread was held.
class HangGuard {
 public:
  explicit HangGuard(const char* what) : what_(what), start_(Clock::now()) {
    watcher_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
        std::fprintf(stderr, "%s did not return within 20 s\n", what_);
        std::_Exit(1);
      }
    });
  }
  ~HangGuard() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    watcher_.join();
    longest = std::max(longest, Clock::now() - start_);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

  static inline Clock::duration longest{};

 private:
  const char* what_;
  Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watcher_;
};

// Runs the thread's GLib main context, as the program's event loop does, until `done` or 20 s.
// Dispatching itself is timed like a guarded call.
template <class F>
bool RunEventsUntil(F done) {
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (Clock::now() > until) return false;
    const auto start = Clock::now();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    HangGuard::longest = std::max(HangGuard::longest, Clock::now() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line + "\n"); at != std::string::npos;
       at = text.find(line + "\n", at + 1)) {
    n += at == 0 || text[at - 1] == '\n' ? 1 : 0;
  }
  return n;
}

class LockedAtStart : public testing::Test, protected LockedKeyringFiles {
 protected:
  void TearDown() override {
    std::printf("longest wait of the calling thread so far: %.0f ms\n",
                std::chrono::duration<double, std::milli>(HangGuard::longest).count());
  }
};

struct Case {
  const char* name;
  const char* prompt;  // the stand-in's prompt
  bool hideLocked;     // the service reports no locked items
  bool answered;       // the unlock reports back
  bool opened;         // ... and the stored secret opens
};

void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

class UnlockCases : public LockedAtStart, public testing::WithParamInterface<Case> {};

TEST_P(UnlockCases, NothingWaitsForThePromptAndTheStoredValueIsKept) {
  const Case& row = GetParam();
  StandIn service(row.prompt, calls, row.hideLocked);
  ASSERT_TRUE(service.Up());
  WriteSettings(kStored);

  Settings s;
  {
    HangGuard guard("Read");
    ASSERT_EQ(s.Read(path, kScreen), 0);
  }
  EXPECT_EQ(s.Totp.Password, "");
  ASSERT_TRUE(s.KeptSecretIsLocked());

  bool answered = false;
  bool opened = false;
  SecretUnlock unlock;
  {
    HangGuard guard("SecretUnlock::Start");
    ASSERT_TRUE(unlock.Start(s, [&](bool success) {
      answered = true;
      opened = success;
    }));
  }
  if (row.answered) {
    ASSERT_TRUE(RunEventsUntil([&] { return answered; })) << "the unlock never reported";
    EXPECT_EQ(opened, row.opened);
  } else {
    // The prompt is up and stays up; the record is used meanwhile as it is.
    ASSERT_TRUE(RunEventsUntil([&] { return Count(Calls(), "Prompt.Prompt") == 1; }));
    EXPECT_FALSE(answered);
  }
  EXPECT_EQ(unlock.Pending(), !row.answered);
  EXPECT_EQ(s.Totp.Password, row.opened ? kSecret : "");
  EXPECT_EQ(s.KeptSecretIsLocked(), !row.opened);

  // The close puts the stored value back as it was, and never prompts.
  {
    HangGuard guard("Write");
    EXPECT_EQ(s.Write(path), 0);
  }
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), kStored);
  EXPECT_EQ(Count(Calls(), "Service.Unlock"), 1) << Calls();
  EXPECT_EQ(Count(Calls(), "Collection.CreateItem"), 0) << Calls();
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, UnlockCases,
    testing::Values(Case{"UserUnlocks", "unlock", false, true, true},
                    Case{"KeyringHidesLockedItems", "unlock", true, true, true},
                    Case{"UserDismisses", "dismiss", false, true, false},
                    Case{"ServiceLeavesMidPrompt", "vanish", false, true, false},
                    Case{"PromptNeverAnswered", "never", false, false, false}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// A new secret at the close, with the keyring locked: sealed with the key file, without a
// prompt and without a new key in the keyring (where it might take an old key's place).
TEST_F(LockedAtStart, NewSecretAtTheCloseGoesToTheKeyFile) {
  for (const bool hideLocked : {false, true}) {
    SCOPED_TRACE(hideLocked ? "locked items hidden" : "locked items shown");
    WriteFile(calls, "");
    StandIn service("never", calls, hideLocked);
    ASSERT_TRUE(service.Up());
    Settings s = WithSecret("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
    {
      HangGuard guard("Write");
      ASSERT_EQ(s.Write(path), 0);
    }
    EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")).rfind("ventrask-protected:1:kf:", 0), 0u);
    EXPECT_EQ(Count(Calls(), "Service.Unlock"), 0) << Calls();
    EXPECT_EQ(Count(Calls(), "Collection.CreateItem"), 0) << Calls();
  }
}

// Without a display no prompt can be shown: nothing is started, and the value is kept.
TEST_F(LockedAtStart, NoDisplayNoPrompt) {
  ScopedEnv noDisplay{"DISPLAY", std::nullopt};
  StandIn service("never", calls, false);
  ASSERT_TRUE(service.Up());
  WriteSettings(kStored);
  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 0);
  EXPECT_TRUE(s.KeptSecretIsLocked());
  SecretUnlock unlock;
  EXPECT_FALSE(unlock.Start(s, [](bool) { ADD_FAILURE() << "no unlock may report"; }));
  EXPECT_FALSE(unlock.Pending());
  EXPECT_EQ(Count(Calls(), "Service.Unlock"), 0) << Calls();
}

// The owner of an unlock may go before the keyring answers (the window closes with the prompt
// up): its record is not written, its `done` is not called, and the prompt is not dismissed. A
// second unlock's answer comes after the first one's on the same bus, so once it has reported,
// the first one's answer has been handled too.
TEST_F(LockedAtStart, NothingReportsAfterTheOwnerIsGone) {
  StandIn service("dismiss", calls, false);
  ASSERT_TRUE(service.Up());
  WriteSettings(kStored);

  auto gone = std::make_unique<Settings>();
  ASSERT_EQ(gone->Read(path, kScreen), 0);
  auto reported = std::make_shared<bool>(false);
  auto owner = std::make_unique<SecretUnlock>();
  ASSERT_TRUE(owner->Start(*gone, [reported](bool) { *reported = true; }));
  owner.reset();
  gone.reset();

  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 0);
  bool answered = false;
  SecretUnlock unlock;
  ASSERT_TRUE(unlock.Start(s, [&](bool) { answered = true; }));
  ASSERT_TRUE(RunEventsUntil([&] { return answered; })) << "the second unlock never reported";
  EXPECT_FALSE(*reported);
  EXPECT_EQ(Count(Calls(), "Prompt.Prompt"), 2) << Calls();
  EXPECT_EQ(Count(Calls(), "Prompt.Dismiss"), 0) << Calls();
}

// Starting again forgets the unlock under way: only the latest one reports.
TEST_F(LockedAtStart, AStartAgainForgetsTheUnlockUnderWay) {
  StandIn service("dismiss", calls, false);
  ASSERT_TRUE(service.Up());
  WriteSettings(kStored);
  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 0);
  int first = 0;
  int second = 0;
  SecretUnlock unlock;
  ASSERT_TRUE(unlock.Start(s, [&](bool) { ++first; }));
  ASSERT_TRUE(unlock.Start(s, [&](bool) { ++second; }));
  ASSERT_TRUE(RunEventsUntil([&] { return second == 1; }));
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(unlock.Pending());
}

}  // namespace
