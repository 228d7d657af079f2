// Handing addresses to the desktop (the user's browser, mail program, ...).
#pragma once

#include <functional>

class QString;

/// Asks the desktop to open `url` (an address such as "https://example.org/") with the user's
/// preferred program. Returns at once; whether a program could be started is not reported,
/// because nothing useful can be done about it here. UI thread only.
void OpenUrl(const QString& url);

/// Sends every later OpenUrl call to `opener` instead of the desktop, so that tests never start
/// a browser; an empty function restores the desktop. UI thread only.
void SetUrlOpenerForTesting(std::function<void(const QString&)> opener);
