// A stand-in Secret Service (tests/support/secret_service_standin.py) on the test's private bus,
// holding one key, whose unlock prompt does as the test asks: for tests of a keyring that is
// locked when the program starts.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>

#include "tests/settings/keyring_daemon.h"
#include "tests/support/TestFiles.h"

extern char** environ;

// kSecret (tests/settings/secret_checks.h) sealed with kKey, the stand-in's key with the id
// kKeyId.
inline constexpr const char* kKeyId = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kKey = "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dw=";
inline const std::string kStored =
    std::string("ventrask-protected:2:ss:") + kKeyId +
    ":ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7pu9VqtAByoYjoleVSABFW+et52921rCd4DE6"
    "33AfH5+8x00luO5rcH3ekMyOIzQk";

// The stand-in, for the life of the object. `prompt` is what its prompt does ("unlock",
// "dismiss", "vanish": the service leaves mid-prompt, "never": no answer); every call it answers
// is appended to the file `calls`, one line each; `hideLocked` makes it report no locked items,
// as some keyrings do.
class StandIn {
 public:
  StandIn(const std::string& prompt, const std::string& calls, bool hideLocked) {
    const std::string here = __FILE__;
    const std::string script =
        here.substr(0, here.rfind('/')) + "/../support/secret_service_standin.py";
    const std::string item = std::string(kKeyId) + "=" + kKey;
    const char* argv[] = {"/usr/bin/python3",
                          script.c_str(),
                          "--prompt",
                          prompt.c_str(),
                          "--item",
                          item.c_str(),
                          "--calls",
                          calls.c_str(),
                          hideLocked ? "--hide-locked" : nullptr,
                          nullptr};
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
      pid_ = 0;
    }
  }
  ~StandIn() {
    if (pid_ == 0 || waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    keyring_daemon::WaitFor([] { return !keyring_daemon::ServiceOwned(); });
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // Waits until it has its name; false when it ended before.
  bool Up() {
    return pid_ != 0 && keyring_daemon::WaitFor([this] {
             if (waitpid(pid_, nullptr, WNOHANG) == pid_)
               throw std::runtime_error("stand-in ended");
             return keyring_daemon::ServiceOwned();
           });
  }

 private:
  pid_t pid_ = 0;
};

// The files of a start with a locked keyring: a settings file that holds kStored, the stand-in's
// call list, a data folder of the test's own (the key file's), and a display to prompt on (the
// stand-in "shows" the prompt, so no server is needed).
struct LockedKeyringFiles {
  void WriteSettings(const std::string& password) const {
    WriteFile(path,
              "{\"Totp\": {\"Password\": \"" + password + "\", \"StorePasswordInFile\": true}}");
  }
  std::string Calls() const { return ReadFile(calls).value_or(""); }

  TempFolder data;
  TempFolder files;
  const std::string path = files / "ventrask.json";
  const std::string calls = files / "calls";
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
  ScopedEnv display{"DISPLAY", ":97"};
};
