// The copy shortcut on a Wayland desktop: the desktop portal's GlobalShortcuts interface, where
// the desktop offers it (KDE Plasma does; Debian 12's GNOME does not). The desktop, not the
// program, owns the key: it may ask the user to confirm it or to choose another.
#pragma once

#include <QDBusObjectPath>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QVariantMap>

/// The portal's form of a key with its modifiers ("CTRL+ALT+o": the modifier names the XDG
/// shortcuts format uses and the key's xkb name); "" for a key it cannot name.
QString PortalTrigger(const QKeySequence& key);

class PortalShortcut : public QObject {
  Q_OBJECT

 public:
  /// `appId`: the name the desktop knows the program by, its desktop file's name.
  explicit PortalShortcut(QString appId, QObject* parent = nullptr);
  ~PortalShortcut() override;

  /// True when the session bus has a desktop portal with GlobalShortcuts (its version answers
  /// within 2 s).
  static bool Offered();

  /// Asks the portal for a session of its own (once) and to bind the one shortcut "copy" with
  /// `key` as the preferred trigger; an empty key closes the session. The portal answers later:
  /// failed() says why it did not bind.
  void Bind(const QKeySequence& key);

 signals:
  /// The portal reports the shortcut pressed (only the portal's own signals count).
  void activated();
  /// The portal refused or failed to bind; `why` is for the log.
  void failed(const QString& why);

 private slots:
  void SessionCreated(uint code, const QVariantMap& results);
  void ShortcutsBound(uint code, const QVariantMap& results);
  void Activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                 const QVariantMap& options);

 private:
  // Calls `method` of GlobalShortcuts with `arguments` (the options last, where the request's
  // token goes) and has the Response of its request go to `slot`.
  void Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
               const char* slot);
  void BindNow();
  void CloseSession();

  QString appId_;
  QString session_;
  QString createRequest_;  // the request paths whose Response is awaited
  QString bindRequest_;
  QKeySequence key_;
  bool creating_ = false;
  int tokens_ = 0;
};
