/*
 * Both functions send requests over the X connection that Qt already holds, and return false when
 * there is none. The tray check builds a selection name from the display's screen number and asks
 * the server who owns it. The iconic start reads the window's WM_HINTS, changes two fields and
 * writes the whole property back. Each query blocks until its reply arrives.
 */
#include "platform/desktop/X11Window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

xcb_connection_t* X11Connection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// xcb hands out replies from malloc, so they must go back through free, not delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The 0 has the server create an unknown atom, so XCB_ATOM_NONE means a failed request, not an
// unused name.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// ICCCM 4.1.2.4: WM_HINTS is nine 32-bit fields; the second bit of the first says that the third
// holds the initial state.
constexpr uint32_t kStateHint = 1U << 1;
constexpr uint32_t kIconicState = 3;
constexpr int kWmHintsFields = 9;

}  // namespace

bool X11SystemTrayPresent() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return false;
  int screen = 0;
  if (const char* display = std::getenv("DISPLAY")) {
    // ":0.1" names screen 1; Qt's own connection uses the same display.
    const std::string text(display);
    const size_t colon = text.rfind(':');
    // Starting at the last colon skips dots in a host name: "a.b:0" keeps screen 0, "a.b:0.1"
    // gives 1.
    const size_t dot = text.find('.', colon == std::string::npos ? 0 : colon);
    if (dot != std::string::npos) screen = std::atoi(text.c_str() + dot + 1);
  }
  const xcb_atom_t selection = Atom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
  if (selection == XCB_ATOM_NONE) return false;
  const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

bool MapIconicAtFirstShow(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window->isVisible()) return false;
  const auto id = static_cast<xcb_window_t>(window->winId());
  uint32_t hints[kWmHintsFields] = {};
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsFields),
      nullptr));
  // A window without the property answers with format 0, which leaves every hint zero.
  if (reply && reply->format == 32) {
    // The length is in bytes: 36 / 4 gives 9 fields, and a shorter property leaves the rest zero.
    const int fields = std::min(xcb_get_property_value_length(reply.get()) / 4, kWmHintsFields);
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    std::copy(values, values + fields, hints);
  }
  // OR keeps the flags of the hints read above, which the replacing write would otherwise lose.
  hints[0] |= kStateHint;
  hints[2] = kIconicState;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                      32, kWmHintsFields, hints);
  xcb_flush(connection);
  return true;
}
