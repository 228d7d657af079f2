// A key that reaches the program whatever program has the keyboard: on X11 (XWayland too) a
// passive grab on the root window. A native Wayland session has no such grab; its desktop's
// keyboard settings run `ventrask --copy` instead.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QString>

class GlobalShortcut : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  /// What Bind made of a key.
  enum class Result {
    Bound,        ///< the key is grabbed (or, for an empty sequence, none is)
    Taken,        ///< another X client holds the key, or one of its Num Lock and Caps Lock forms
    Unsupported,  ///< no X11 display (a native Wayland window, offscreen)
    Invalid,      ///< the key has no key code on this keyboard, or is no single key with modifiers
  };

  explicit GlobalShortcut(QObject* parent = nullptr);
  ~GlobalShortcut() override;

  /// True when keys can be grabbed here: the application runs on X11.
  static bool Available();

  /// Grabs the first key of `key` with its modifiers, in every combination with Num Lock and
  /// Caps Lock, so that it works with either on; an empty `key` releases the one held. On any
  /// failure the key held before stays held and nothing else changes.
  Result Bind(const QKeySequence& key);

  /// The key held now; empty for none.
  QKeySequence Key() const { return key_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  /// The key was pressed (delivered on the event loop, never from inside the X event's handling).
  void activated();

 private:
  struct Grab {
    unsigned keycode = 0;
    unsigned modifiers = 0;
  };
  void Release(const Grab& grab);
  unsigned LockMasks() const;

  QKeySequence key_;
  Grab grab_;
  bool grabbed_ = false;
  unsigned numLock_ = 0;
};
