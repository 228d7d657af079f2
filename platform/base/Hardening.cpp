/*
 * Applies two process-wide limits in turn, stopping at the first that fails; a limit already set
 * stays.
 */
#include "platform/base/Hardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

bool KeepMemoryPrivate(std::string* problem) {
  auto fail = [problem](const char* what) {
    if (problem != nullptr) *problem = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  // With the hard limit also 0, an unprivileged process cannot raise it again.
  const rlimit none{0, 0};
  if (setrlimit(RLIMIT_CORE, &none) != 0) return fail("core dumps cannot be turned off");
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) return fail("the process cannot be made private");
  return true;
}
