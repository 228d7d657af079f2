// Preloaded into the real program by the end-to-end clock test: answers adjtimex as a kernel
// whose clock is synchronised (VENTRASK_FAKE_CLOCK=synchronised) or not (=unsynchronised), so
// both states can be seen on any machine without touching the machine's clock.
#include <stdlib.h>
#include <string.h>
#include <sys/timex.h>

int adjtimex(struct timex* buf) {
  const char* state = getenv("VENTRASK_FAKE_CLOCK");
  memset(buf, 0, sizeof *buf);
  if (state && strcmp(state, "unsynchronised") == 0) {
    buf->status = STA_UNSYNC;
    return TIME_ERROR;
  }
  return TIME_OK;
}
