// The autostart entry: where it goes, what it holds (checked by desktop-file-validate), and that
// only a file carrying our marker is ever replaced or removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/Autostart.h"
#include "platform/base/Paths.h"
#include "tests/support/TestFiles.h"

namespace {

// desktop-file-validate's verdict on `path`: its output, empty when the entry is valid.
std::string Validate(const std::string& path) {
  // Error output is merged in, so messages on either stream make the verdict non-empty.
  const std::string command = "desktop-file-validate '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run desktop-file-validate";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  // pclose returns a wait status, so the exit code may be read only after WIFEXITED. The suffix
  // keeps a validator that fails without printing anything from looking like a valid entry.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) output += "(failed)";
  return output;
}

TEST(Autostart, FileNameFollowsTheConfigFolder) {
  // HOME is fixed so that the fallback paths in the rows can be written out in full.
  const ScopedEnv home("HOME", "/home/someone");
  struct Row {
    const char* name;
    // nullopt stands for an unset variable and "" for one set to nothing. Both fall back to
    // .config under HOME, as does a relative value such as "cfg".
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
  // The space in the folder name shows that ProgramCommand returns the bare path; quoting is left
  // to ExecArgument.
  const ScopedExeNameForTesting exe("/opt/my tools/ventrask");
  {
    // The inner block ends this layout override before the next one is set up, so the two do not
    // overlap.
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
    // Two layers of escaping apply. Inside double quotes a backslash goes before each quote,
    // dollar, backquote and backslash, and then each backslash is doubled as in any desktop entry
    // string. So $HOME is stored with two backslashes before it, and a single backslash becomes
    // four. A per cent sign is doubled without needing quotes. The C++ literals double the
    // backslashes once more.
    std::string exec;  // the Exec key's value as written in the file
  } rows[] = {
      {"plain", "/opt/ventrask/ventrask", "/opt/ventrask/ventrask"},
      {"command name", "ventrask", "ventrask"},
      {"space", "/home/a b/ventrask", "\"/home/a b/ventrask\""},
      {"quote and dollar", "/x/\"$HOME\"/v", "\"/x/\\\\\"\\\\$HOME\\\\\"/v\""},
      {"backslash", "/x\\y/v", "\"/x\\\\\\\\y/v\""},
      {"backquote and semicolon", "/x/`id`;v", "\"/x/\\\\`id\\\\`;v\""},
      {"per cent", "/x/100%/v", "/x/100%%/v"},
      {"single quote", "/x/it's/v", "\"/x/it's/v\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExecArgument(row.path), row.exec);
    const std::string path = folder / "entry.desktop";
    // Each row starts with no file, so the text read back can only come from this row's call.
    std::remove(path.c_str());
    std::string problem;
    ASSERT_EQ(SetAutostart(path, true, row.path, problem), AutostartChange::Done) << problem;
    const std::string text = ReadFile(path).value_or("");
    // The line breaks at both ends make this match the whole line, so anything extra before or
    // after the value fails the row.
    EXPECT_NE(text.find("\nExec=" + row.exec + " --minimized\n"), std::string::npos) << text;
    EXPECT_EQ(Validate(path), "") << text;
  }
}

TEST(Autostart, ControlCharactersAreRefused) {
  TempFolder folder;
  const std::string path = folder / "autostart/entry.desktop";
  std::string problem;
  // A line break in the path would end the Exec line and let the rest pass as a key of its own.
  // ExecArgument answers with an empty string, and SetAutostart must then fail without leaving a
  // file behind.
  EXPECT_EQ(ExecArgument("/x/a\nExec=evil"), "");
  EXPECT_EQ(SetAutostart(path, true, "/x/a\nExec=evil", problem), AutostartChange::Failed);
  EXPECT_NE(problem.find("cannot be written"), std::string::npos) << problem;
  EXPECT_FALSE(Exists(path));
}

TEST(Autostart, WrittenInANewFolderThenRemoved) {
  TempFolder folder;
  const std::string path = folder / "config/autostart/org.example.Ventrask.desktop";
  EXPECT_EQ(AutostartStateOf(path), AutostartState::Absent);
  std::string problem;
  ASSERT_EQ(SetAutostart(path, true, "/opt/ventrask/ventrask", problem), AutostartChange::Done)
      << problem;
  EXPECT_EQ(AutostartStateOf(path), AutostartState::Ours);
  // Neither folder existed before, so both the parent and autostart itself must be created with
  // access for the owner alone.
  EXPECT_EQ(ModeOf(folder / "config"), 0700u);
  EXPECT_EQ(ModeOf(folder / "config/autostart"), 0700u);
  EXPECT_EQ(Validate(path), "");

  // Written again (the program moved): replaced.
  ASSERT_EQ(SetAutostart(path, true, "/usr/local/bin/ventrask", problem), AutostartChange::Done);
  EXPECT_NE(ReadFile(path).value_or("").find("Exec=/usr/local/bin/ventrask --minimized"),
            std::string::npos);

  // The command may be empty here because switching off writes no entry.
  ASSERT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Done) << problem;
  EXPECT_FALSE(Exists(path));
  // Switching off is repeatable: an absent file counts as Done, not as a failure.
  EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Done) << "nothing to remove";
}

// Only a file with our marker in its [Desktop Entry] group is ours to replace or remove.
TEST(Autostart, FilesWithoutOurMarkerAreLeftAlone) {
  TempFolder folder;
  // The hand-edited row has spaces around "=" and a carriage return at the end of the line, and
  // still counts as ours. The marker is therefore compared after trimming, but it must have the
  // value true and stand in the main group.
  struct Row {
    const char* name;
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
    // The state decides the outcome of both calls below: Foreign must be reported for writing as
    // well as for removing, with the text unchanged after each.
    const AutostartChange expected =
        row.state == AutostartState::Ours ? AutostartChange::Done : AutostartChange::Foreign;
    EXPECT_EQ(SetAutostart(path, true, "/opt/ventrask/ventrask", problem), expected);
    if (row.state == AutostartState::Foreign) {
      EXPECT_EQ(ReadFile(path), row.text);
      EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Foreign);
      EXPECT_EQ(ReadFile(path), row.text);
    } else {
      // The file is now the entry rewritten by the call above, so this also shows that a replaced
      // entry still carries the marker.
      EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Done);
      EXPECT_FALSE(Exists(path));
    }
  }
}

TEST(Autostart, SpecialFilesAndLinksAreForeign) {
  TempFolder folder;
  const std::string fifo = folder / "fifo.desktop";
  // A plain open of a FIFO for reading waits for a writer, so a state check that simply read the
  // file would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string dangling = folder / "dangling.desktop";
  // The target does not exist, so a check that followed the link would report Absent, and the
  // entry would then be written through or over the user's link.
  ASSERT_EQ(symlink((folder / "nothing").c_str(), dangling.c_str()), 0);
  const std::string dir = folder / "dir.desktop";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  for (const std::string& path : {fifo, dangling, dir}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(AutostartStateOf(path), AutostartState::Foreign);
    std::string problem;
    EXPECT_EQ(SetAutostart(path, true, "ventrask", problem), AutostartChange::Foreign);
    EXPECT_EQ(SetAutostart(path, false, "", problem), AutostartChange::Foreign);
    // Runs after both the write and the removal attempt. For the dangling link, Exists has to see
    // the link itself, not its missing target.
    EXPECT_TRUE(Exists(path));
  }
}

}  // namespace
