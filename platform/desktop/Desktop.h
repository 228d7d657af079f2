// Handing addresses to the desktop (the user's browser, mail program, ...).
#pragma once

#include <functional>

#include "platform/base/ScopedForTesting.h"

class QString;

/// Asks the desktop to open `url` (an address such as "https://example.org/") with the user's
/// preferred program. Returns at once; whether a program could be started is not reported,
/// because nothing useful can be done about it here. UI thread only.
void OpenUrl(const QString& url);

/// Sends OpenUrl calls to `opener` instead of the desktop while the guard lives, so that tests
/// never start a browser; what was in place before comes back at its end. UI thread only.
class ScopedUrlOpenerForTesting : public ScopedForTesting<std::function<void(const QString&)>> {
 public:
  explicit ScopedUrlOpenerForTesting(std::function<void(const QString&)> opener);
};
