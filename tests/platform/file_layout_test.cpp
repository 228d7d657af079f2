// Where the settings file and the log go, in both layouts: beside the executable, and in the
// user's XDG folders for a system package.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/Paths.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// A throwaway HOME in a scratch folder.
class FileLayoutTest : public testing::Test {
 protected:
  // HOME must exist before the guard points at it, and the guard needs root_, so it starts here
  // and not in a constructor.
  void SetUp() override {
    root_ = scratch_.path();
    fs::create_directory(root_ + "/home");
    home_.emplace("HOME", root_ + "/home");
  }
  // Ends the guard on HOME while the scratch folder it names is still there.
  void TearDown() override { home_.reset(); }

  TempFolder scratch_;
  std::string root_;
  std::optional<ScopedEnv> home_;
};

TEST_F(FileLayoutTest, BesideTheExecutableByDefaultAndNothingElseIsCreated) {
  EXPECT_EQ(CurrentFileLayout(), FileLayout::BesideExecutable) << "the default build is portable";
  // The dot in the folder name is deliberate: cutting the path at its last dot, in a program name
  // without one, would give /opt/app.json.
  ScopedExeNameForTesting exe("/opt/app.d/ventrask");
  // Neither folder exists yet, so the checks at the end show that this layout doesn't create what
  // the variables name.
  ScopedEnv config("XDG_CONFIG_HOME", root_ + "/config");
  ScopedEnv state("XDG_STATE_HOME", root_ + "/state");
  EXPECT_EQ(SettingsFileName(), "/opt/app.d/ventrask.json");
  EXPECT_EQ(LogFileName(), "/opt/app.d/ventrask.log");
  EXPECT_FALSE(fs::exists(root_ + "/config"));
  EXPECT_FALSE(fs::exists(root_ + "/state"));
}

TEST_F(FileLayoutTest, UserFoldersFollowTheBaseDirectoryVariables) {
  struct Row {
    const char* name;
    // nullopt leaves the variable unset, which is a different row from one set to an empty string.
    std::optional<std::string> value;  // of XDG_CONFIG_HOME and XDG_STATE_HOME; under root_
    const char* settings;              // expected, under root_
    const char* log;
  } rows[] = {
      {"set", "/cfg", "/cfg/ventrask/ventrask.json", "/cfg/ventrask/ventrask.log"},
      {"unset", std::nullopt, "/home/.config/ventrask/ventrask.json",
       "/home/.local/state/ventrask/ventrask.log"},
      {"empty", "", "/home/.config/ventrask/ventrask.json",
       "/home/.local/state/ventrask/ventrask.log"},
      {"relative_is_ignored", "rel", "/home/.config/ventrask/ventrask.json",
       "/home/.local/state/ventrask/ventrask.log"},
  };
  ScopedFileLayoutForTesting layout(FileLayout::UserFolders);
  ScopedExeNameForTesting exe("/usr/bin/ventrask");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<std::string> value = row.value;
    // Only absolute values move under the scratch folder: "/cfg" becomes root_ + "/cfg", while ""
    // and "rel" must reach the code unchanged.
    if (value && value->starts_with('/')) *value = root_ + *value;
    ScopedEnv config("XDG_CONFIG_HOME", value);
    ScopedEnv state("XDG_STATE_HOME", value);
    // Asking for the names is what creates the folders, so both calls come before the mode checks.
    const std::string settings = SettingsFileName();
    const std::string log = LogFileName();
    EXPECT_EQ(settings, root_ + row.settings);
    EXPECT_EQ(log, root_ + row.log);
    // The folders that will hold the files exist, readable by the user only.
    EXPECT_EQ(ModeOf(fs::path(settings).parent_path()), 0700u);
    EXPECT_EQ(ModeOf(fs::path(log).parent_path()), 0700u);
    EXPECT_FALSE(fs::exists(settings)) << "only the folder is made";
    // Each row must start without these folders, or the mode checks could pass on ones left by the
    // row before. Removing a path that isn't there is no error.
    fs::remove_all(root_ + "/cfg");
    fs::remove_all(root_ + "/home/.config");
    fs::remove_all(root_ + "/home/.local");
  }
}

TEST_F(FileLayoutTest, MissingParentsAreMadePrivateAndExistingFoldersKeepTheirMode) {
  ScopedFileLayoutForTesting layout(FileLayout::UserFolders);
  ScopedEnv state("XDG_STATE_HOME", std::nullopt);
  fs::create_directory(root_ + "/shared");
  // Set explicitly, because the umask may have narrowed the mode the folder was created with.
  chmod((root_ + "/shared").c_str(), 0755);
  ScopedEnv config("XDG_CONFIG_HOME", root_ + "/shared/deep/config");

  // Three levels are missing below shared: deep, config and ventrask. The checks that follow cover
  // the first two and the existing parent.
  EXPECT_EQ(SettingsFileName(), root_ + "/shared/deep/config/ventrask/ventrask.json");
  EXPECT_EQ(ModeOf(root_ + "/shared"), 0755u);
  EXPECT_EQ(ModeOf(root_ + "/shared/deep"), 0700u);
  EXPECT_EQ(ModeOf(root_ + "/shared/deep/config"), 0700u);
  // With XDG_STATE_HOME unset the log falls back to HOME, where .local and state are missing too.
  EXPECT_EQ(LogFileName(), root_ + "/home/.local/state/ventrask/ventrask.log");
  EXPECT_EQ(ModeOf(root_ + "/home/.local"), 0700u);
  EXPECT_EQ(ModeOf(root_ + "/home/.local/state"), 0700u);
}

TEST_F(FileLayoutTest, TheTestingChoiceEndsWithItsGuard) {
  const FileLayout built = CurrentFileLayout();
  {
    ScopedFileLayoutForTesting outer(FileLayout::UserFolders);
    {
      ScopedFileLayoutForTesting inner(FileLayout::BesideExecutable);
      EXPECT_EQ(CurrentFileLayout(), FileLayout::BesideExecutable);
    }
    // The inner guard gives back the outer one's choice, not the built-in layout.
    EXPECT_EQ(CurrentFileLayout(), FileLayout::UserFolders);
  }
  EXPECT_EQ(CurrentFileLayout(), built);
}

}  // namespace
