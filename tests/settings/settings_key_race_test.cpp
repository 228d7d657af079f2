// Programs that make the first Secret Service key at the same moment each keep a key of their
// own, so every file they wrote opens afterwards (a key that replaced another would leave the
// other's file sealed with a key that no longer exists).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/protect/Protect.h"
#include "tests/settings/key_schema.h"
#include "tests/settings/secret_checks.h"
#include "tests/support/TestFiles.h"

extern char** environ;

namespace {

void ForgetKeys() {
  GError* error = nullptr;
  secret_password_clear_sync(&kKeySchema, nullptr, &error, "use", "settings-file", nullptr);
  ASSERT_EQ(error, nullptr) << error->message;
}

// Rounds and racers: a few by default; VENTRASK_KEY_RACE_ROUNDS and VENTRASK_KEY_RACE_PROGRAMS
// ask for more when the race itself is studied.
int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

struct Racer {
  pid_t pid = 0;
  int gate = -1;   // closing it starts the racer
  int ready = -1;  // gives a byte once the racer is loaded and waits at the gate
  std::string path;
};

Racer Spawn(const std::string& path, const std::string& secret) {
  Racer racer;
  racer.path = path;
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return racer;
  if (pipe2(out, O_CLOEXEC) != 0) return racer;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* argv[] = {SEAL_HELPER, path.c_str(), secret.c_str(), nullptr};
  if (posix_spawn(&racer.pid, SEAL_HELPER, &actions, nullptr, const_cast<char* const*>(argv),
                  environ) != 0) {
    racer.pid = 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  racer.gate = in[1];
  racer.ready = out[0];
  return racer;
}

// Waits at most 30 s for the racer; one that hangs is ended and counts as failed.
int Finish(const Racer& racer) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(racer.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(racer.pid, SIGKILL);
      waitpid(racer.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FirstKeyRace, EveryRacersFileOpensAfterwards) {
  TempFolder data;
  TempFolder files;
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
  const int rounds = Setting("VENTRASK_KEY_RACE_ROUNDS", 10);
  const int programs = Setting("VENTRASK_KEY_RACE_PROGRAMS", 2);

  int failedRounds = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ForgetKeys();
    std::vector<Racer> racers;
    for (int i = 0; i < programs; ++i) {
      racers.push_back(Spawn(files / ("racer" + std::to_string(i) + ".json"), kSecret));
      ASSERT_NE(racers.back().pid, 0);
    }
    // All at the gate first, so they really start together.
    for (const Racer& racer : racers) {
      char byte = 0;
      EXPECT_EQ(read(racer.ready, &byte, 1), 1) << racer.path;
      close(racer.ready);
    }
    for (const Racer& racer : racers) close(racer.gate);
    bool roundFailed = false;
    for (const Racer& racer : racers) {
      EXPECT_EQ(Finish(racer), 0) << racer.path;
      const std::string stored = StoredPassword(ReadFile(racer.path).value_or(""));
      EXPECT_EQ(stored.rfind("ventrask-protected:2:ss:", 0), 0u) << stored;
      const UnprotectResult opened = Unprotect(stored);
      if (opened.status != UnprotectStatus::Unprotected || opened.secret != kSecret) {
        roundFailed = true;
        ADD_FAILURE() << racer.path << " does not open: " << opened.reason;
      }
    }
    failedRounds += roundFailed ? 1 : 0;
  }
  RecordProperty("rounds", rounds);
  RecordProperty("failed_rounds", failedRounds);
  std::printf("%d of %d rounds with %d programs left a file that does not open\n", failedRounds,
              rounds, programs);
}

}  // namespace
