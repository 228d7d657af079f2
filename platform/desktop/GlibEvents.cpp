/*
 * Leaves GLib's context to Qt's dispatcher when that is the GLib one, and otherwise polls it from
 * a timer.
 */
#include "platform/desktop/GlibEvents.h"

#include <glib.h>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QTimer>

bool DispatchGlibMainContext(QObject* owner) {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib")) return true;
  static constexpr const char* kPumpName = "glibMainContextPump";
  // The name marks an existing pump, so repeated calls with one owner start a single timer.
  if (owner->findChild<QTimer*>(kPumpName, Qt::FindDirectChildrenOnly) != nullptr) return false;
  auto* pump = new QTimer(owner);
  pump->setObjectName(kPumpName);
  pump->setInterval(50);
  // FALSE forbids waiting: each tick runs what is ready and returns.
  QObject::connect(pump, &QTimer::timeout, owner, [] {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  });
  pump->start();
  return false;
}
