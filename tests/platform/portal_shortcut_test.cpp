// The copy shortcut through the desktop portal's GlobalShortcuts, here a stand-in on the test's
// own session bus (tests/support/global_shortcuts_portal_standin.py): the session, the binding
// with the key asked for, the portal's Activated signal, and one sent by another peer, which must
// not count.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <string>

#include "platform/desktop/GlobalShortcut.h"
#include "platform/desktop/PortalShortcut.h"
#include "tests/support/DesktopChecks.h"
#include "tests/support/ShortcutsPortal.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(PortalTrigger, NamesKeysInThePortalsTriggerForm) {
  const struct {
    const char* key;
    const char* trigger;
  } rows[] = {
      {"Ctrl+Alt+O", "CTRL+ALT+o"}, {"Meta+Shift+F5", "SHIFT+LOGO+F5"}, {"Ctrl+7", "CTRL+7"},
      {"Alt+Space", "ALT+space"},   {"Ctrl+PgDown", "CTRL+Next"},       {"", ""},
      {"Ctrl+A, Ctrl+B", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(PortalTrigger(QKeySequence::fromString(row.key, QKeySequence::PortableText)),
              QString(row.trigger));
  }
}

// A key without Ctrl, Alt or Super would copy whenever it is typed anywhere: it is refused
// before any grab is tried; a function key alone is fine. (No X11 and no portal here, so a
// key that passes is unsupported.)
TEST(GlobalShortcut, AKeyAloneIsRefused) {
  ASSERT_FALSE(ShortcutsPortalOwned());
  GlobalShortcut shortcut("ventrask-test");
  const struct {
    const char* key;
    GlobalShortcut::Result result;
  } rows[] = {
      {"O", GlobalShortcut::Result::Bare},
      {"Shift+O", GlobalShortcut::Result::Bare},
      {"Space", GlobalShortcut::Result::Bare},
      {"F5", GlobalShortcut::Result::Unsupported},
      {"Ctrl+Alt+O", GlobalShortcut::Result::Unsupported},
      {"Meta+O", GlobalShortcut::Result::Unsupported},
      {"", GlobalShortcut::Result::Bound},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(shortcut.Bind(QKeySequence::fromString(row.key, QKeySequence::PortableText)),
              row.result);
  }
}

TEST(PortalShortcut, NoPortalIsNoOffer) {
  ASSERT_FALSE(ShortcutsPortalOwned());
  EXPECT_FALSE(PortalShortcut::Offered());
}

TEST(PortalShortcut, BindsAndOnlyThePortalsSignalCopies) {
  TempFolder folder;
  const std::string calls = folder / "calls";
  ShortcutsPortal portal(calls);
  ASSERT_TRUE(PortalShortcut::Offered());

  PortalShortcut shortcut("ventrask-test");
  QSignalSpy pressed(&shortcut, &PortalShortcut::activated);
  QSignalSpy failed(&shortcut, &PortalShortcut::failed);
  shortcut.Bind(QKeySequence::fromString("Ctrl+Alt+O", QKeySequence::PortableText));
  ASSERT_TRUE(WaitUntil(
      [&] { return ReadFile(calls).value_or("").find("BindShortcuts") != std::string::npos; }));
  EXPECT_EQ(ReadFile(calls).value_or(""),
            "CreateSession\n"
            "BindShortcuts copy description=Copy the one-time password "
            "preferred_trigger=CTRL+ALT+o\n");

  // Another peer's signal first, then the portal's: only the second one copies. The impostor's
  // reached the bus before the second press was even asked for, so it has come by the time the
  // portal's has.
  portal.Press("impostor");
  portal.Press("portal");
  ASSERT_TRUE(WaitUntil([&] { return pressed.count() >= 1; }));
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(failed.count(), 0);
}

TEST(PortalShortcut, RefusalIsReported) {
  TempFolder folder;
  ShortcutsPortal portal(folder / "calls", true);
  PortalShortcut shortcut("ventrask-test");
  QSignalSpy failed(&shortcut, &PortalShortcut::failed);
  shortcut.Bind(QKeySequence::fromString("Ctrl+Alt+O", QKeySequence::PortableText));
  ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1; }));
  EXPECT_EQ(failed.at(0).at(0).toString(), "the shortcut was not confirmed on the desktop");
}

}  // namespace
