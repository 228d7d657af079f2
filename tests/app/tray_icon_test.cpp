// The tray icon's menu as a tray shows it: the code on show first, for trays without tool tips.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/TrayIcon.h"

namespace {

QStringList Entries(const QMenu* menu) {
  QStringList entries;
  for (const QAction* action : menu->actions()) {
    entries << (action->isSeparator() ? QStringLiteral("--") : action->text());
  }
  return entries;
}

TEST(TrayIcon, TheMenuStartsWithTheLineOfTheToolTip) {
  int calls = 0;
  const auto count = [&calls] { ++calls; };
  CTrayIcon tray({.copy = count, .show = count, .exit = count, .activate = count});
  QMenu* menu = tray.Menu();
  ASSERT_NE(menu, nullptr);
  const QString rest[] = {"Copy OTP to clipboard", "Show Ventrask", "--", "Exit"};
  struct Row {
    const char* name;
    QString line;   // what the main window shows
    QString entry;  // the menu's first entry
  } rows[] = {
      {"nothing on show yet", "", "Ventrask"},
      {"a code", "123456 - OTP valid for 17 second(s)", "123456 - OTP valid for 17 second(s)"},
      {"the next second", "123456 - OTP valid for 16 second(s)",
       "123456 - OTP valid for 16 second(s)"},
      {"no code, the status line's text", "No password set - open settings!",
       "No password set - open settings!"},
      {"nothing again", "", "Ventrask"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tray.SetLine(row.line);
    QStringList expected{row.entry};
    for (const QString& entry : rest) expected << entry;
    EXPECT_EQ(Entries(menu), expected);
    EXPECT_FALSE(menu->actions().first()->isEnabled()) << "the code entry is not a command";
    EXPECT_EQ(tray.ToolTip(), row.line.isEmpty() ? "Ventrask" : "Ventrask\n" + row.line);
    // Opening the menu does nothing by itself: no copy, no code made.
    emit menu->aboutToShow();
    menu->actions().first()->trigger();
    EXPECT_EQ(calls, 0);
  }
}

TEST(TrayIcon, EntriesCallTheirActions) {
  std::string called;
  CTrayIcon tray({.copy = [&] { called += "copy "; },
                  .show = [&] { called += "show "; },
                  .exit = [&] { called += "exit "; },
                  .activate = [&] { called += "activate "; }});
  for (QAction* action : tray.Menu()->actions()) action->trigger();
  EXPECT_EQ(called, "copy show exit ");
}

}  // namespace
