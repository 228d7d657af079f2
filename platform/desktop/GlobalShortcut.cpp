/*
 * Makes one key work system-wide, through passive grabs on the X11 root window or, without an X11
 * connection, through a PortalShortcut. On X11, Bind turns the Qt key into a keysym and then into
 * this keyboard's key code, and grabs it once per lock-key combination. The native event filter
 * then recognises the grabbed key among Qt's X events and raises activated() from the event loop.
 * Bind writes the grab, its flag and the Num Lock mask, which the filter and Release read. On the
 * portal path those stay unset and the portal object's signals are passed on.
 */
#include "platform/desktop/GlobalShortcut.h"

#include "platform/desktop/PortalShortcut.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kNumLockKeysym = 0xff7f;

// Null without a QGuiApplication or when it does not run on X11; callers take null to mean that no
// key can be grabbed here. The connection is Qt's own and must not be closed.
xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The root of the first screen. Grabs, ungrabs and the filter's window check must agree on this
// window.
xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The keysym of a key as Qt names it: letters and digits and the other Latin-1 keys are their own
// code (letters in lower case, as the keyboard's first level holds them).
uint32_t KeysymOf(Qt::Key key) {
  // Must come before the Latin-1 test, whose range holds these codes too and would give the
  // upper-case letter. Key_C becomes 'a' + 2 = 'c'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
  // The function keys are consecutive in both numberings: F5 gives 0xffbe + 4 = 0xffc2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
  if ((key >= 0x20 && key <= 0x7e) || (key >= 0xa0 && key <= 0xff)) return key;
  struct Named {
    Qt::Key key;
    uint32_t keysym;
  };
  static constexpr std::array<Named, 19> kNamed = {{
      {Qt::Key_Escape, 0xff1b},     {Qt::Key_Tab, 0xff09},      {Qt::Key_Backspace, 0xff08},
      {Qt::Key_Return, 0xff0d},     {Qt::Key_Enter, 0xff8d},    {Qt::Key_Insert, 0xff63},
      {Qt::Key_Delete, 0xffff},     {Qt::Key_Pause, 0xff13},    {Qt::Key_Print, 0xff61},
      {Qt::Key_Home, 0xff50},       {Qt::Key_End, 0xff57},      {Qt::Key_Left, 0xff51},
      {Qt::Key_Up, 0xff52},         {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},
      {Qt::Key_PageUp, 0xff55},     {Qt::Key_PageDown, 0xff56}, {Qt::Key_Menu, 0xff67},
      {Qt::Key_ScrollLock, 0xff14},
  }};
  for (const Named& named : kNamed) {
    if (named.key == key) return named.keysym;
  }
  // No keysym is 0, so Bind can read this as an unknown key and answer Invalid.
  return 0;
}

// The first key code whose keys carry `keysym`, its own level first; 0 for none.
unsigned KeycodeOf(xcb_connection_t* connection, uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // Both ends count: key codes 8 to 255 make 248.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(
          connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr),
      &std::free);
  if (!mapping) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int perKey = mapping->keysyms_per_keycode;
  // Levels are the outer loop, so a key that gives the symbol unshifted wins over a lower key code
  // that gives it only with Shift. The table is flat, one row per key code: with 7 symbols per
  // key, row 3 at level 1 is entry 3 * 7 + 1 = 22.
  for (int level = 0; level < perKey; ++level) {
    for (int code = 0; code < count; ++code) {
      if (syms[code * perKey + level] == keysym) return setup->min_keycode + code;
    }
  }
  return 0;
}

// The modifier bit that Num Lock sets on this keyboard (Mod2 on nearly all).
unsigned NumLockMask(xcb_connection_t* connection) {
  const unsigned numLock = KeycodeOf(connection, kNumLockKeysym);
  Reply<xcb_get_modifier_mapping_reply_t> mapping(
      xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr),
      &std::free);
  // Unused slots of the modifier table hold 0, so a Num Lock key code of 0 would match one of them
  // and name a wrong modifier.
  if (!mapping || numLock == 0) return XCB_MOD_MASK_2;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
  const int perModifier = mapping->keycodes_per_modifier;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < perModifier; ++i) {
      // Rows run Shift, Lock, Control, Mod1 to Mod5, and the row number is the bit number: a match
      // in row 4 gives 1 << 4 = 0x10, which is Mod2.
      if (codes[modifier * perModifier + i] == numLock) return 1u << modifier;
    }
  }
  return XCB_MOD_MASK_2;
}

// Alt is taken as Mod1 and Super as Mod4. Other Qt modifiers, such as the keypad flag, have no bit
// here and are dropped.
unsigned X11Modifiers(Qt::KeyboardModifiers modifiers) {
  unsigned mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
  if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
  return mask;
}

}  // namespace

GlobalShortcut::GlobalShortcut(QString appId, QObject* parent)
    : QObject(parent), appId_(std::move(appId)) {
  if (Connection() != nullptr) QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalShortcut::~GlobalShortcut() {
  if (grabbed_) Release(grab_);
  // The application object may already be gone when this one is destroyed.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool GlobalShortcut::Available() {
  if (Connection() != nullptr) return true;
  // Asked once: the portal does not come and go within a session.
  static const bool portal = PortalShortcut::Offered();
  return portal;
}

unsigned GlobalShortcut::LockMasks() const { return numLock_ | XCB_MOD_MASK_LOCK; }

// Undoes the four grabs that Bind makes for one key. The flush sends the ungrabs now; xcb would
// otherwise hold them in its buffer until something else is sent.
void GlobalShortcut::Release(const Grab& grab) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  for (unsigned locks : {0u, numLock_, unsigned{XCB_MOD_MASK_LOCK}, LockMasks()}) {
    xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(grab.keycode), Root(connection),
                   static_cast<uint16_t>(grab.modifiers | locks));
  }
  xcb_flush(connection);
}

GlobalShortcut::Result GlobalShortcut::Bind(const QKeySequence& key) {
  xcb_connection_t* connection = Connection();
  if (key.isEmpty()) {
    if (portal_) portal_->Bind(key);
    if (grabbed_) Release(grab_);
    grabbed_ = false;
    key_ = QKeySequence();
    return Result::Bound;
  }
  if (key.count() != 1) return Result::Invalid;
  {
    const QKeyCombination combination = key[0];
    // Function keys may stand alone. Shift does not count as a modifier here: Shift+A is Bare,
    // while Shift+F5 passes.
    const bool function = combination.key() >= Qt::Key_F1 && combination.key() <= Qt::Key_F35;
    if (!function && !(combination.keyboardModifiers() &
                       (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      return Result::Bare;
    }
  }
  if (connection == nullptr) {
    if (!Available()) return Result::Unsupported;
    // Made at the first key bound and then kept, so later keys go through the same portal object.
    if (!portal_) {
      portal_ = std::make_unique<PortalShortcut>(appId_);
      connect(portal_.get(), &PortalShortcut::activated, this, &GlobalShortcut::activated);
      connect(portal_.get(), &PortalShortcut::failed, this, &GlobalShortcut::failed);
    }
    portal_->Bind(key);
    key_ = key;
    return Result::Bound;
  }
  const QKeyCombination combination = key[0];
  const uint32_t keysym = KeysymOf(combination.key());
  const unsigned keycode = keysym != 0 ? KeycodeOf(connection, keysym) : 0;
  if (keycode == 0) return Result::Invalid;
  numLock_ = NumLockMask(connection);
  const Grab grab{keycode, X11Modifiers(combination.keyboardModifiers())};
  // Grabbing the same key again would end with the release of the old grab below, which would then
  // take away the new one too.
  if (grabbed_ && grab.keycode == grab_.keycode && grab.modifiers == grab_.modifiers) {
    key_ = key;
    return Result::Bound;
  }
  // Every lock combination, or none: a key that works only with Num Lock off is a trap.
  bool taken = false;
  // A grab matches the modifier state exactly, hence one per lock state. Ctrl+Alt is 0x0c; with
  // Num Lock on Mod2 the four masks are 0x0c, 0x1c, 0x0e and 0x1e.
  for (unsigned locks : {0u, numLock_, unsigned{XCB_MOD_MASK_LOCK}, LockMasks()}) {
    // The 0 (owner_events) has the events reported on the root window, where the filter expects
    // them. The asynchronous modes keep keyboard and pointer running; synchronous ones would
    // freeze them until released.
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(
        connection, 0, Root(connection), static_cast<uint16_t>(grab.modifiers | locks),
        static_cast<xcb_keycode_t>(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Waits for the server's verdict on this grab; the error, if there is one, is ours to free.
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      std::free(error);
      taken = true;
    }
  }
  if (taken) {
    // An ungrab touches only this client's own grabs: the other client keeps its key.
    Release(grab);
    return Result::Taken;
  }
  // The old key goes only once the new one is fully held, so a refused key leaves it working.
  if (grabbed_) Release(grab_);
  grab_ = grab;
  grabbed_ = true;
  key_ = key;
  return Result::Bound;
}

bool GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!grabbed_ || eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit marks events made by another client's SendEvent; without it the plain event type
  // remains.
  const uint8_t type = event->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // Press and release events share one layout, so this cast serves both.
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  if (key->event != Root(Connection()) || key->detail != grab_.keycode) return false;
  // Drops the lock bits, and with 0xff the pointer-button bits above the modifiers. With both
  // locks on, Ctrl+Alt arrives as 0x1e, and 0x1e without 0x12 is the grabbed 0x0c.
  if ((key->state & ~LockMasks() & 0xff) != grab_.modifiers) return false;
  // The release is swallowed like the press but raises nothing.
  if (type == XCB_KEY_PRESS) QTimer::singleShot(0, this, &GlobalShortcut::activated);
  return true;
}
