// Keeping the process's memory, which holds the secret, to the process.
#pragma once

#include <string>

/// Turns core dumps off (RLIMIT_CORE 0, soft and hard) and makes the process not dumpable, so
/// no core file holds the secret and other processes of the same user can neither attach to it
/// (ptrace) nor read its memory through /proc. The program calls this once, first thing; test
/// programs do not, so that their crashes still leave cores. Returns false when a step failed;
/// `problem` then names it and the system's reason.
bool KeepMemoryPrivate(std::string* problem = nullptr);
