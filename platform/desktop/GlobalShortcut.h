// A key that reaches the program whatever program has the keyboard: on X11 (XWayland too) a
// passive grab on the root window; in a native Wayland session the desktop portal's
// GlobalShortcuts where the desktop offers it. Elsewhere the desktop's own keyboard settings run
// `ventrask --copy` instead.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <memory>

class PortalShortcut;

class GlobalShortcut : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  /// What Bind made of a key.
  enum class Result {
    Bound,        ///< the key is grabbed (or, for an empty sequence, none is)
    Taken,        ///< another X client holds the key, or one of its Num Lock and Caps Lock forms
    Unsupported,  ///< neither an X11 display nor a shortcuts portal (GNOME on Wayland, offscreen)
    Invalid,      ///< the key has no key code on this keyboard, or is no single key with modifiers
    Bare,  ///< neither Ctrl, Alt nor Super, and no function key: typing it anywhere would copy
  };

  /// `appId`: the desktop file's name, by which a shortcuts portal knows the program.
  explicit GlobalShortcut(QString appId, QObject* parent = nullptr);
  ~GlobalShortcut() override;

  /// True when keys can be grabbed here: the application runs on X11, or the desktop portal
  /// offers GlobalShortcuts (asked once, within 2 s).
  static bool Available();

  /// Grabs the first key of `key` with its modifiers, in every combination with Num Lock and
  /// Caps Lock, so that it works with either on; an empty `key` releases the one held. On any
  /// failure the key held before stays held and nothing else changes. Through the portal the key
  /// is asked for and Bound returned at once; the desktop may ask the user, and a refusal comes
  /// later as failed().
  Result Bind(const QKeySequence& key);

  /// The key held now; empty for none.
  QKeySequence Key() const { return key_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  /// The key was pressed (delivered on the event loop, never from inside the X event's handling).
  void activated();
  /// The portal did not bind the key; `why` is for the log.
  void failed(const QString& why);

 private:
  struct Grab {
    unsigned keycode = 0;
    unsigned modifiers = 0;
  };
  void Release(const Grab& grab);
  unsigned LockMasks() const;

  QString appId_;
  std::unique_ptr<PortalShortcut> portal_;
  QKeySequence key_;
  Grab grab_;
  bool grabbed_ = false;
  unsigned numLock_ = 0;
};
