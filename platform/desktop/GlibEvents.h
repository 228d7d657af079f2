// GLib's callbacks on the user-interface thread, for the libraries that report through them
// (GIO, libsecret).
#pragma once

class QObject;

/// Makes sure the running Qt event loop dispatches GLib's default main context, where GLib and
/// libsecret deliver the answers of calls made on this thread without waiting. Qt's GLib event
/// dispatcher, the default on Linux unless QT_NO_GLIB is set, does so already; otherwise a timer
/// owned by `owner` dispatches that context every 50 ms. Returns true when Qt's own dispatcher
/// does it. Call from the thread that runs the event loop.
bool DispatchGlibMainContext(QObject* owner);
