/*
 * Binds one shortcut through the desktop portal's GlobalShortcuts interface on the session bus.
 * Bind records the key and asks for a session if there is none; SessionCreated takes the answer
 * and BindNow then sends the shortcut, whose outcome reaches ShortcutsBound. A portal request is
 * answered twice, by the reply to the call and by a later Response signal that carries the result,
 * and Request sets up the handling of both. The recorded key, the session path and the creating
 * flag tie these steps together. Except for Offered, nothing here waits for the portal.
 */
#include "platform/desktop/PortalShortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QKeyCombination>
#include <optional>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// Sent when binding and compared when the portal reports a key, so both must use this one value.
const QString kShortcutId = QStringLiteral("copy");
// Limits the wait for the reply to a call, not for the Response signal, which may take as long as
// the user needs to answer.
constexpr int kBusTimeoutMs = 2000;

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its options.
struct ShortcutEntry {
  QString id;
  QVariantMap options;
};

}  // namespace

// Lets QVariant carry the type. The macro specialises a Qt template and has to stand at global
// scope, which is why the unnamed namespace is closed around it.
Q_DECLARE_METATYPE(ShortcutEntry)

namespace {

// The D-Bus signature of the type comes from what is written here, so the order, id and then
// options, must stay that of (sa{sv}).
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry) {
  argument.beginStructure();
  argument << entry.id << entry.options;
  argument.endStructure();
  return argument;
}

// Registering the type with QtDBus takes both operators, and this one must read the fields in the
// order the other writes them.
const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry) {
  argument.beginStructure();
  argument >> entry.id >> entry.options;
  argument.endStructure();
  return argument;
}

// The portal writes an object path; some write it as a string.
QString PathOf(const QVariant& value) {
  if (value.canConvert<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
  return value.toString();
}

}  // namespace

// Writes a key as the portal's trigger text: Ctrl+Alt+C becomes "CTRL+ALT+c". Empty for a sequence
// of several keys or a key without a name here; BindNow then sends no preferred trigger.
QString PortalTrigger(const QKeySequence& key) {
  if (key.count() != 1) return {};
  const QKeyCombination combination = key[0];
  QString name;
  const int code = combination.key();
  if (code >= Qt::Key_A && code <= Qt::Key_Z) {
    name = QChar(u'a' + (code - Qt::Key_A));
  } else if (code >= Qt::Key_0 && code <= Qt::Key_9) {
    name = QChar(u'0' + (code - Qt::Key_0));
  } else if (code >= Qt::Key_F1 && code <= Qt::Key_F35) {
    // The offset of F1 is 0, hence the + 1: F5 gives 4 + 1.
    name = QStringLiteral("F%1").arg(code - Qt::Key_F1 + 1);
  } else {
    struct Named {
      Qt::Key key;
      const char* name;
    };
    // These are the X keysym names, which differ from Qt's in places: PageUp is Prior and PageDown
    // is Next.
    static constexpr Named kNamed[] = {
        {Qt::Key_Space, "space"},         {Qt::Key_Escape, "Escape"}, {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Return, "Return"}, {Qt::Key_Insert, "Insert"},
        {Qt::Key_Delete, "Delete"},       {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
        {Qt::Key_PageUp, "Prior"},        {Qt::Key_PageDown, "Next"}, {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"},         {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},
        {Qt::Key_Print, "Print"},         {Qt::Key_Pause, "Pause"},
    };
    for (const Named& named : kNamed) {
      if (named.key == combination.key()) name = QString::fromLatin1(named.name);
    }
  }
  // Without this an unknown key would come out as its modifiers alone.
  if (name.isEmpty()) return {};
  QStringList parts;
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & Qt::ControlModifier) parts << QStringLiteral("CTRL");
  if (modifiers & Qt::AltModifier) parts << QStringLiteral("ALT");
  if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
  if (modifiers & Qt::MetaModifier) parts << QStringLiteral("LOGO");
  parts << name;
  return parts.join(QLatin1Char('+'));
}

PortalShortcut::PortalShortcut(QString appId, QObject* parent)
    : QObject(parent), appId_(std::move(appId)) {
  // Both the entry and its list must be registered before BindNow marshals them; QtDBus cannot
  // send a custom type it does not know.
  qDBusRegisterMetaType<ShortcutEntry>();
  qDBusRegisterMetaType<QList<ShortcutEntry>>();
  // Bound to the portal's name: Qt delivers only signals whose sender owns that name, so another
  // peer on the bus cannot press the key for the portal.
  // The slot's types must be known by name before the connection looks the slot up.
  qRegisterMetaType<QDBusObjectPath>();
  QDBusConnection::sessionBus().connect(
      kPortal, kPortalPath, kInterface, QStringLiteral("Activated"), this,
      SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalShortcut::~PortalShortcut() {
  CloseSession();
  QDBusConnection::sessionBus().disconnect(
      kPortal, kPortalPath, kInterface, QStringLiteral("Activated"), this,
      SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

// Reads the interface's version property, blocking for at most kBusTimeoutMs. No bus, an error
// reply, a timeout or a version of 0 all count as not offered.
bool PortalShortcut::Offered() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << kInterface << QStringLiteral("version");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
  // Get returns its value wrapped in a D-Bus variant, which has to be opened before the number can
  // be read.
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt() >= 1;
}

void PortalShortcut::Bind(const QKeySequence& key) {
  // Stored before anything else because SessionCreated reads it later. If a second key is asked
  // for while the session is being made, that one is bound; if the key is emptied meanwhile,
  // SessionCreated closes the new session again.
  key_ = key;
  if (key.isEmpty()) {
    CloseSession();
    return;
  }
  if (!session_.isEmpty()) {
    BindNow();
    return;
  }
  if (creating_) return;  // the session's answer binds the key asked for last
  // Stays set until the session's answer or a failed call clears it, so that two sessions are
  // never asked for at once.
  creating_ = true;
  // A program outside a sandbox tells the portal who it is, where the portal asks (1.19 and
  // later); older portals find out for themselves. Sent, not awaited.
  QDBusMessage registry = QDBusMessage::createMethodCall(
      kPortal, kPortalPath, QStringLiteral("org.freedesktop.host.portal.Registry"),
      QStringLiteral("Register"));
  registry << appId_ << QVariantMap();
  // Goes out before CreateSession, and the bus keeps the order of messages from one sender to one
  // receiver. An error from a portal without this interface is ignored.
  QDBusConnection::sessionBus().send(registry);
  QVariantMap options;
  options.insert(QStringLiteral("session_handle_token"),
                 QStringLiteral("ventrask%1").arg(++tokens_));
  Request(QStringLiteral("CreateSession"), {}, options, SLOT(SessionCreated(uint, QVariantMap)));
}

// Sends one portal method with `options` as its last argument and has `slot` called with the
// Response. The slot must drop that subscription itself; a failed call drops it below.
void PortalShortcut::Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                             const char* slot) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString token = QStringLiteral("ventrask%1").arg(++tokens_);
  options.insert(QStringLiteral("handle_token"), token);
  // The portal builds the request's path from the caller's bus name and token, so it can be worked
  // out beforehand: ":1.42" becomes "1_42", and the path ends in "/request/1_42/" and the token.
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString path = QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);
  // Before the call: the Response may come before the call's own reply.
  bus.connect(kPortal, path, kRequest, QStringLiteral("Response"), this, slot);
  (method == QLatin1String("CreateSession") ? createRequest_ : bindRequest_) = path;
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kInterface, method);
  arguments << options;
  call.setArguments(arguments);
  // As a child of this object the watcher goes with it, so the lambda cannot run after its
  // destruction.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kBusTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, method, path, slot](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            // A good reply says only that the request was accepted; the result comes with the
            // Response.
            if (!done->isError()) return;
            // No Response follows a failed call. The captured path is used because a later bind
            // may have replaced bindRequest_ by now.
            QDBusConnection::sessionBus().disconnect(kPortal, path, kRequest,
                                                     QStringLiteral("Response"), this, slot);
            // Lets the next Bind try again to create a session.
            if (method == QLatin1String("CreateSession")) creating_ = false;
            emit failed(QStringLiteral("the desktop's shortcuts portal refused %1: %2")
                            .arg(method, done->error().message()));
          });
}

void PortalShortcut::SessionCreated(uint code, const QVariantMap& results) {
  // A request answers once, and the next one has a path of its own, so this subscription has
  // served its purpose.
  QDBusConnection::sessionBus().disconnect(kPortal, createRequest_, kRequest,
                                           QStringLiteral("Response"), this,
                                           SLOT(SessionCreated(uint, QVariantMap)));
  creating_ = false;
  // Code 0 is success. On anything else session_ stays empty, so the next Bind starts over with a
  // new session.
  if (code != 0) {
    emit failed(
        QStringLiteral("the desktop's shortcuts portal gave no session (answer %1)").arg(code));
    return;
  }
  session_ = PathOf(results.value(QStringLiteral("session_handle")));
  if (key_.isEmpty()) {
    CloseSession();
  } else {
    BindNow();
  }
}

// Needs an open session: both callers reach it with session_ set. The key sent is the one recorded
// last, not one passed along.
void PortalShortcut::BindNow() {
  ShortcutEntry entry{kShortcutId, {}};
  entry.options.insert(QStringLiteral("description"), tr("Copy the one-time password"));
  const QString trigger = PortalTrigger(key_);
  if (!trigger.isEmpty()) entry.options.insert(QStringLiteral("preferred_trigger"), trigger);
  const QList<ShortcutEntry> shortcuts{entry};
  // The order is the method's own: session, shortcuts, parent window, and then the options that
  // Request appends.
  Request(
      QStringLiteral("BindShortcuts"),
      {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString()},
      {}, SLOT(ShortcutsBound(uint, QVariantMap)));
}

void PortalShortcut::ShortcutsBound(uint code, const QVariantMap&) {
  QDBusConnection::sessionBus().disconnect(kPortal, bindRequest_, kRequest,
                                           QStringLiteral("Response"), this,
                                           SLOT(ShortcutsBound(uint, QVariantMap)));
  if (code != 0) {
    // Code 1 means that the user cancelled; other codes are failures without a closer reason, so
    // the number goes into the message.
    emit failed(code == 1 ? QStringLiteral("the shortcut was not confirmed on the desktop")
                          : QStringLiteral("the desktop's shortcuts portal did not bind the "
                                           "shortcut (answer %1)")
                                .arg(code));
  }
}

void PortalShortcut::Activated(const QDBusObjectPath& session, const QString& id, qulonglong,
                               const QVariantMap&) {
  // Lets through only our shortcut in the session now open. After CloseSession the path is empty,
  // so a signal still on its way is dropped.
  if (session_.isEmpty() || session.path() != session_ || id != kShortcutId) return;
  emit activated();
}

// Does nothing without a session, so Bind and the destructor may call it at any time. The Close is
// sent without waiting for an answer, and clearing the path at once makes the next Bind create a
// new session.
void PortalShortcut::CloseSession() {
  if (session_.isEmpty()) return;
  QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
      kPortal, session_, QStringLiteral("org.freedesktop.portal.Session"),
      QStringLiteral("Close")));
  session_.clear();
}
