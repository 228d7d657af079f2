// The set-up of the HMAC underneath, made ahead of the first code.
#pragma once

#include <thread>

/// The first HMAC of a process also sets up the crypto library under libre (OpenSSL 3 reads its
/// configuration and builds its table of algorithms: about 1.5 ms and 2.7 MB on Debian 12); every
/// later one takes microseconds. An HmacWarmUp makes that first HMAC, of zeros under a key of
/// zeros, on a thread of its own, so that a start about to show a code pays for the set-up while
/// it builds its window. totp_generate needs nothing of it: a set-up under way holds a code inside
/// the library until it is done, and without a warm-up the first code sets the library up as
/// before. A thread that cannot be started is no warm-up, and no error.
///
/// The destructor waits for the thread: keep the object in a scope that ends before the process
/// exits (main's), so that the library's own clean-up at exit never meets a set-up under way.
class HmacWarmUp {
 public:
  HmacWarmUp();
  ~HmacWarmUp();
  HmacWarmUp(const HmacWarmUp&) = delete;
  HmacWarmUp& operator=(const HmacWarmUp&) = delete;

 private:
  std::thread thread_;
};
