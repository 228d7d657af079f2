// A picture of the whole desktop: each screen grabbed on X11, the desktop portal's screenshot in
// a Wayland session (where no program may read the screen itself, XWayland's included).
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "platform/base/ScopedForTesting.h"

/// What a capture gave: the screens' pictures, or the file the portal wrote, or why nothing.
struct ScreenCapture {
  /// One picture per screen (X11 and other window systems that let a program read the screen).
  std::vector<QImage> screens;
  /// Wayland: the local file the portal's screenshot is in. The caller reads it and then calls
  /// RemovePortalScreenshot.
  QString portalFile;
  /// True when the user declined the portal's request: no message is due.
  bool cancelled = false;
  /// A sentence for the user when there is neither a picture nor a cancel.
  QString error;
};

/// Takes the picture. In a Wayland session (WAYLAND_DISPLAY set, XDG_SESSION_TYPE "wayland", or
/// Qt drawing through Wayland), on XWayland too: asks
/// org.freedesktop.portal.Screenshot on the session bus (non-interactive), answers only from the
/// portal's owner of the bus name, and waits for its answer at most `portalTimeoutMs`, with user
/// input to the program held back meanwhile. Otherwise grabs each screen. UI thread only.
ScreenCapture CaptureScreens(int portalTimeoutMs = 30000);

/// Removes the portal's screenshot once it has been read, so that a picture of a secret does not
/// stay behind in the user's folders: only a regular file of this user with one link, written
/// since `since` (seconds since 1970), is removed; anything else is left alone.
void RemovePortalScreenshot(const QString& path, qint64 since);

/// Answers CaptureScreens instead of the window system while the guard lives.
using ScreenCaptureAnswer = std::function<ScreenCapture()>;
class ScopedScreenCaptureForTesting : public ScopedForTesting<ScreenCaptureAnswer> {
 public:
  explicit ScopedScreenCaptureForTesting(ScreenCaptureAnswer answer);
};
