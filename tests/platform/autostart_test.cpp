// The autostart entry: where it goes, what it holds (checked by desktop-file-validate), and that
// only a file carrying our marker is ever replaced or removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/base/Autostart.h"
#include "platform/base/Paths.h"
#include "tests/support/TestFiles.h"

namespace {

// desktop-file-validate's verdict on `path`: its output, empty when the entry is valid.
std::string Validate(const std::string& path) {
  // Single quotes let the shell take a path with spaces as one argument, so the path must not hold
  // a single quote itself. Errors are joined to the normal output because the caller treats any
  // text at all as a complaint.
  const std::string command = "desktop-file-validate '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // A null pipe means that no shell could be started. A missing validator does not end up here:
  // the shell starts, and its exit status tells of the failure.
  if (pipe == nullptr) return "cannot run desktop-file-validate";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  // A validator that fails without printing anything would otherwise return an empty string and
  // pass for a valid entry. The shell's status 127 for an unknown command is caught here too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) output += "(failed)";
  return output;
}

TEST(Autostart, FileNameFollowsTheConfigFolder) {
  const ScopedEnv home("HOME", "/home/someone");
  struct Row {
    const char* name;
    // No value stands for an unset variable and "" for one set to nothing. Both, like the relative
    // "cfg", must fall back to .config under HOME, which stays the same for all rows.
    std::optional<std::string> config;
    const char* path;
  } rows[] = {
      {"set", "/cfg", "/cfg/autostart/org.example.Ventrask.desktop"},
      {"unset", std::nullopt, "/home/someone/.config/autostart/org.example.Ventrask.desktop"},
      {"empty", "", "/home/someone/.config/autostart/org.example.Ventrask.desktop"},
      {"relative", "cfg", "/home/someone/.config/autostart/org.example.Ventrask.desktop"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScopedEnv config("XDG_CONFIG_HOME", row.config);
    EXPECT_EQ(AutostartFileName("org.example.Ventrask"), row.path);
  }
}

TEST(Autostart, CommandIsThePathBesideItsFilesOrTheCommandName) {
  const ScopedExeNameForTesting exe("/opt/my tools/ventrask");
  {
    // The inner block ends this layout's scope before the next one is created, so the two are not
    // nested. The executable's name stays the same throughout, so the layout alone decides between
    // full path and bare name.
    const ScopedFileLayoutForTesting layout(FileLayout::BesideExecutable);
    EXPECT_EQ(ProgramCommand(), "/opt/my tools/ventrask");
  }
  const ScopedFileLayoutForTesting layout(FileLayout::UserFolders);
  EXPECT_EQ(ProgramCommand(), "ventrask");
}

// Each path is written so that the session starts exactly that file, and the entry validates.
TEST(Autostart, ExecHoldsThePathExactly) {
  TempFolder folder;
  struct Row {
    const char* name;
    std::string path;
    // Two layers of escaping add up here. Quoting an argument puts a backslash before a quote,
    // backquote, dollar sign or backslash, and the file format then doubles each backslash. So the
    // one backslash in /x\y/v becomes two and then four in the file, while a dollar sign ends up
    // with two before it. A space or a single quote needs just the surrounding double quotes.
    std::string exec;  // the Exec key's value as written in the file
  } rows[] = {
      {"plain", "/opt/ventrask/ventrask", "/opt/ventrask/ventrask"},
      {"command name", "ventrask", "ventrask"},
      {"space", "/home/a b/ventrask", "\"/home/a b/ventrask\""},
      {"quote and dollar", "/x/\"$HOME\"/v", "\"/x/\\\\\"\\\\$HOME\\\\\"/v\""},
      {"backslash", "/x\\y/v", "\"/x\\\\\\\\y/v\""},
      {"backquote and semicolon", "/x/`id`;v", "\"/x/\\\\`id\\\\`;v\""},
      {"single quote", "/x/it's/v", "\"/x/it's/v\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExecArgument(row.path), row.exec);
    const std::string path = folder / "entry.desktop";
    // Each row must start without an entry, or it would test replacing the previous row's file
    // instead of writing a new one. The result is ignored because the first row has nothing to
    // remove.
    std::remove(path.c_str());
    std::string problem;
    ASSERT_EQ(SetAutostart(path, true, row.path, problem), AutostartChange::Done) << problem;
    const std::string text = ReadFile(path).value_or("");
    // The line breaks at both ends pin the whole line, so nothing may precede or follow the
    // expected value. The option stands after the closing quote; inside it, it would become part
    // of the program's path.
    EXPECT_NE(text.find("\nExec=" + row.exec + " --minimized\n"), std::string::npos) << text;
    EXPECT_EQ(Validate(path), "") << text;
  }
}

// A path no session would start from the entry is refused with the reason, and nothing written.
TEST(Autostart, PathsNoSessionStartsAreRefused) {
  TempFolder folder;
  const std::string path = folder / "autostart/entry.desktop";
  struct Row {
    const char* name;
    std::string command;
    // A fragment of the reason, looked for both in the check's own answer and in the message of
    // the failed write. A line break could start a second Exec key, and a per cent sign introduces
    // a field code. Of the byte rows, \xc3 opens a two-byte character that never ends, \xc0\xaf
    // spells "/" in two bytes where one is due, and \xed\xa0\x80 is U+D800.
    const char* why;
  } rows[] = {
      {"a line break", "/x/a\nExec=evil", "control character"},
      {"a tab", "/x/a\tb/v", "control character"},
      {"a per cent sign", "/x/100%/v", "%"},
      {"a field code", "/x/%u/v", "%"},
      {"Latin-1 bytes", "/x/caf\xe9/v", "not UTF-8"},
      {"a cut character", "/x/caf\xc3", "not UTF-8"},
      {"an overlong slash", "/x/\xc0\xaf/v", "not UTF-8"},
      {"a surrogate", "/x/\xed\xa0\x80/v", "not UTF-8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // An empty argument signals the refusal and ExecArgumentProblem gives its reason. SetAutostart
    // has to pass that same reason on within its own message.
    EXPECT_EQ(ExecArgument(row.command), "");
    EXPECT_NE(ExecArgumentProblem(row.command).find(row.why), std::string::npos)
        << ExecArgumentProblem(row.command);
    std::string problem;
    EXPECT_EQ(SetAutostart(path, true, row.command, problem), AutostartChange::Failed);
    EXPECT_NE(problem.find("cannot be written"), std::string::npos) << problem;
    EXPECT_NE(problem.find(row.why), std::string::npos) << problem;
    EXPECT_FALSE(Exists(path));
  }
  // Here an empty answer means there is no objection. The row covers a two-byte and a three-byte
  // character, so the UTF-8 check cannot simply refuse every byte above 127.
  EXPECT_EQ(ExecArgumentProblem("/home/jos\xc3\xa9/Ventrask \xe2\x82\xac/ventrask"), "")
      << "UTF-8 beyond ASCII is fine";
}

// The entry starts after the panel, so the tray is there for the icon.
TEST(Autostart, StartsAfterThePanel) {
  const std::string entry = AutostartEntry("/opt/ventrask/ventrask");
  // Each key is searched with the line breaks around it, so a different value, such as a delay of
  // 20, or a commented-out key does not match.
  for (const char* key : {"\nX-GNOME-Autostart-Delay=2\n", "\nX-KDE-autostart-after=panel\n",
                          "\nX-LXQt-Need-Tray=true\n", "\nX-GNOME-Autostart-enabled=true\n"}) {
    EXPECT_NE(entry.find(key), std::string::npos) << key;
  }
}

// A desktop's autostart manager switches an entry off in the entry itself. Ours switched off so
// reads as off; left unticked it stays as the desktop left it, and ticking turns it on again. An
// entry of ours as this build writes it is not written again; an older build's gets the keys.
TEST(Autostart, TheDesktopsOwnSwitch) {
  TempFolder folder;
  const std::string path = folder / "autostart/entry.desktop";
  const std::string command = "/opt/ventrask/ventrask";
  const std::string current = AutostartEntry(command);
  // This entry carries the marker and is switched on, but lacks the delay, panel and tray keys. It
  // therefore reads as ours and still differs from the current text, which must lead to a rewrite.
  const std::string older =
      "[Desktop Entry]\nType=Application\nName=Ventrask\nExec=/opt/ventrask/ventrask "
      "--minimized\nX-GNOME-Autostart-enabled=true\nX-Ventrask-Autostart=true\n";
  struct Row {
    const char* name;
    // The GNOME row holds its key twice, first true and then false, and the later one must decide.
    // In the row with another group, the added header moves Hidden out of the main group, so it
    // must not count.
    std::string file;
    AutostartState state;
  } rows[] = {
      {"as written", current, AutostartState::Ours},
      {"Hidden", current + "Hidden=true\n", AutostartState::OursOff},
      {"GNOME's switch", older + "X-GNOME-Autostart-enabled=false\n", AutostartState::OursOff},
      {"Hidden false", current + "Hidden=false\n", AutostartState::Ours},
      {"Hidden in another group", current + "[Desktop Action x]\nHidden=true\n",
       AutostartState::Ours},
      {"an older build's", older, AutostartState::Ours},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row creates the folder and the later ones find it there, so EEXIST is accepted as
    // well.
    ASSERT_EQ(mkdir((folder / "autostart").c_str(), 0700) == 0 || errno == EEXIST, true);
    WriteFile(path, row.file);
    EXPECT_EQ(AutostartStateOf(path), row.state);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::string problem;
    ASSERT_EQ(SetAutostart(path, true, command, problem), AutostartChange::Done) << problem;
    EXPECT_EQ(ReadFile(path).value_or(""), current) << "ticked: on, as this build writes it";
    EXPECT_EQ(AutostartStateOf(path), AutostartState::Ours);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The inode number shows whether a new file took the old one's place. It must stay the same in
    // the first row, whose text already equals the current entry, and change in the other five,
    // even in those that read as switched on. Rewriting the file in place would keep the number
    // and fail them.
    EXPECT_EQ(after.st_ino == before.st_ino, row.file == current)
        << "written again only when it changes";
  }
}

// The autostart folder obeys the rule of the settings' folder: nobody else may write in it, and a
// link at the entry's name is followed only through folders that obey it too.
TEST(Autostart, FoldersOthersCanWriteAreNotUsed) {
  TempFolder folder;
  const std::string command = "/opt/ventrask/ventrask";
  const std::string open = folder / "open";
  ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
  // The mode is set by chmod because the process's umask can take bits away from the one given to
  // mkdir. With a umask of 022, for example, mkdir alone would turn 0777 into 0755 and the folder
  // would not be open to others.
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  const std::string trusted = folder / "trusted";
  ASSERT_EQ(mkdir(trusted.c_str(), 0700), 0);
  // All three files hold a valid entry with the marker. A Foreign state in the rows below can
  // therefore come from the folder alone and not from the file's content.
  WriteFile(open + "/entry.desktop", AutostartEntry(command));
  WriteFile(trusted + "/target.desktop", AutostartEntry(command));
  WriteFile(open + "/target.desktop", AutostartEntry(command));
  const std::string autostart = folder / "autostart";
  ASSERT_EQ(mkdir(autostart.c_str(), 0700), 0);
  ASSERT_EQ(symlink((trusted + "/target.desktop").c_str(), (autostart + "/good.desktop").c_str()),
            0);
  ASSERT_EQ(symlink((open + "/target.desktop").c_str(), (autostart + "/bad.desktop").c_str()), 0);

  struct Row {
    const char* name;
    std::string path;
    AutostartState state;
    // Rejected folders give Failed here, with a message, whereas a file that lacks the marker
    // gives Foreign.
    AutostartChange change;
  } rows[] = {
      {"a folder anyone can write", open + "/entry.desktop", AutostartState::Foreign,
       AutostartChange::Failed},
      {"a link into such a folder", autostart + "/bad.desktop", AutostartState::Foreign,
       AutostartChange::Failed},
      {"a link into a trusted folder", autostart + "/good.desktop", AutostartState::Ours,
       AutostartChange::Done},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AutostartStateOf(row.path), row.state);
    // Switching on comes first, so that the written target can be read before the second pass
    // switches the entry off.
    for (const bool on : {true, false}) {
      std::string problem;
      EXPECT_EQ(SetAutostart(row.path, on, "/usr/bin/other", problem), row.change) << problem;
      if (row.change == AutostartChange::Failed) {
        // For the link, the entry's own path lies in the autostart folder, so the message has to
        // name the folder behind the link.
        EXPECT_NE(problem.find(open), std::string::npos) << problem;
      }
      if (on && row.change == AutostartChange::Done) {
        EXPECT_NE(ReadFile(trusted + "/target.desktop").value_or("").find("Exec=/usr/bin/other"),
                  std::string::npos)
            << "written through the trusted link";
      }
    }
  }
  // The calls above passed another command and also tried a removal. A write would show as a
  // different Exec line, and a removal as an empty string.
  EXPECT_EQ(ReadFile(open + "/entry.desktop").value_or(""), AutostartEntry(command))
      << "nothing changed in the open folder";
  EXPECT_EQ(ReadFile(open + "/target.desktop").value_or(""), AutostartEntry(command));
}

TEST(Autostart, WrittenInANewFolderThenRemoved) {
  TempFolder folder;
  // Neither of the two folders exists yet, so the state must read as Absent without them and
  // switching on must create both.
  const std::string path = folder / "config/autostart/org.example.Ventrask.desktop";
  EXPECT_EQ(AutostartStateOf(path), AutostartState::Absent);
  std::string problem;
  ASSERT_EQ(SetAutostart(path, true, "/opt/ventrask/ventrask", problem), AutostartChange::Done)
      << problem;
  EXPECT_EQ(AutostartStateOf(path), AutostartState::Ours);
  // Both new levels must be closed to group and others, not just the innermost one.
  EXPECT_EQ(ModeOf(folder / "config"), 0700u);
  EXPECT_EQ(ModeOf(folder / "config/autostart"), 0700u);
  EXPECT_EQ(Validate(path), "");

  // Written again (the program moved): replaced.
  ASSERT_EQ(SetAutostart(path, true, "/usr/local/bin/ventrask", problem), AutostartChange::Done);
  EXPECT_NE(ReadFile(path).value_or("").find("Exec=/usr/local/bin/ventrask --minimized"),
            std::string::npos);

  // Switching off gets an empty command, which must not matter, since no Exec line is written.
  ASSERT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Done) << problem;
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Done) << "nothing to remove";
}

// Only a file with our marker in its [Desktop Entry] group is ours to replace or remove.
TEST(Autostart, FilesWithoutOurMarkerAreLeftAlone) {
  TempFolder folder;
  struct Row {
    const char* name;
    // The hand-edited row has spaces around the equals sign and ends its line with a carriage
    // return, and it must still count as marked.
    std::string text;
    AutostartState state;
  } rows[] = {
      {"ours", AutostartEntry("/opt/ventrask/ventrask"), AutostartState::Ours},
      {"ours, hand-edited",
       "[Desktop Entry]\nType=Application\nExec=ventrask\n"
       "X-Ventrask-Autostart = true\r\n",
       AutostartState::Ours},
      {"the user's own", "[Desktop Entry]\nType=Application\nExec=ventrask --other\n",
       AutostartState::Foreign},
      {"marker false", "[Desktop Entry]\nExec=ventrask\nX-Ventrask-Autostart=false\n",
       AutostartState::Foreign},
      {"marker in another group",
       "[Desktop Entry]\nExec=ventrask\n[Desktop Action x]\nX-Ventrask-Autostart=true\n",
       AutostartState::Foreign},
      {"marker in a comment", "[Desktop Entry]\nExec=ventrask\n# X-Ventrask-Autostart=true\n",
       AutostartState::Foreign},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = folder / "entry.desktop";
    WriteFile(path, row.text);
    EXPECT_EQ(AutostartStateOf(path), row.state);
    std::string problem;
    const AutostartChange expected =
        row.state == AutostartState::Ours ? AutostartChange::Done : AutostartChange::Foreign;
    EXPECT_EQ(SetAutostart(path, true, "/opt/ventrask/ventrask", problem), expected);
    if (row.state == AutostartState::Foreign) {
      // The optional itself is compared, so a file that has vanished fails the check just as a
      // changed one does.
      EXPECT_EQ(ReadFile(path), row.text);
      EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Foreign);
      EXPECT_EQ(ReadFile(path), row.text);
    } else {
      // By now the file holds the entry written a few lines above and not the row's text, so this
      // removes a freshly replaced file.
      EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Done);
      EXPECT_FALSE(Exists(path));
    }
  }
}

TEST(Autostart, SpecialFilesAndLinksAreForeign) {
  TempFolder folder;
  const std::string fifo = folder / "fifo.desktop";
  // Opening a FIFO for plain reading waits until somebody writes to it, and here nobody does. Code
  // that opened the entry that way before checking its type would hang this test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string dangling = folder / "dangling.desktop";
  // The link's target does not exist, so a check that follows links would find nothing. The name
  // is taken all the same and must read as Foreign, not Absent.
  ASSERT_EQ(symlink((folder / "nothing").c_str(), dangling.c_str()), 0);
  const std::string dir = folder / "dir.desktop";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  for (const std::string& path : {fifo, dangling, dir}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(AutostartStateOf(path), AutostartState::Foreign);
    std::string problem;
    EXPECT_EQ(SetAutostart(path, true, "ventrask", problem), AutostartChange::Foreign);
    EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Foreign);
    // For the dangling link this holds only if Exists looks at the link itself and not at its
    // target.
    EXPECT_TRUE(Exists(path));
  }
}

}  // namespace
