// Writing the settings file: its exact text, the atomic replacement, and the copy kept of a
// file that was not read completely.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"
#include "tests/support/TestFiles.h"

namespace {

// The primary screen the reads keep the main window on.
constexpr ScreenSize kScreen{1280, 1024};

class SettingsWrite : public testing::Test {
 protected:
  const ScopedKeyStoresForTesting stores_{KeyStoreList{}};
  TempFolder folder;
  const std::string path = folder / "ventrask.json";
};

Settings Sample() {
  Settings s;
  s.frmMain = {12, 34, 310, 360, false, true, true};
  s.Logging = {false, true, 2048, 1000};
  s.Totp.Password = "JBSWY3DPEHPK3PXP";
  s.Totp.StorePasswordInFile = false;
  s.Totp.RefreshAutomatically = true;
  s.Totp.ClearClipboardAfter = 45;
  return s;
}

constexpr const char* kSampleText =
    "{\n"
    "   \"Logging\" : {\n"
    "      \"Flush\" : true,\n"
    "      \"LogToFile\" : false,\n"
    "      \"MaxFileSize\" : 2048,\n"
    "      \"MaxUiLogLines\" : 1000\n"
    "   },\n"
    "   \"Totp\" : {\n"
    "      \"ClearClipboardAfter\" : 45,\n"
    "      \"RefreshAutomatically\" : true,\n"
    "      \"StorePasswordInFile\" : false\n"
    "   },\n"
    "   \"frmMain\" : {\n"
    "      \"AlwaysOnTop\" : true,\n"
    "      \"AppHeight\" : 310,\n"
    "      \"AppPositionX\" : 12,\n"
    "      \"AppPositionY\" : 34,\n"
    "      \"AppWidth\" : 360,\n"
    "      \"Maximized\" : false,\n"
    "      \"TrayIcon\" : true\n"
    "   }\n"
    "}\n";

TEST_F(SettingsWrite, ExactTextWithoutTheSecret) {
  Settings s = Sample();
  ASSERT_EQ(s.Write(path), 0);
  EXPECT_EQ(ReadFile(path).value_or(""), kSampleText);
  EXPECT_EQ(ModeOf(path), 0600u);
  // The record is not changed by writing.
  EXPECT_EQ(s.Totp.Password, "JBSWY3DPEHPK3PXP");
}

// The copy shortcut is written only when there is one, so a file without it stays as it was.
TEST_F(SettingsWrite, CopyShortcutOnlyWhenSet) {
  Settings s = Sample();
  s.frmMain.CopyShortcut = "Ctrl+Alt+O";
  ASSERT_EQ(s.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_NE(text.find("      \"CopyShortcut\" : \"Ctrl+Alt+O\",\n"), std::string::npos) << text;
  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.frmMain.CopyShortcut, "Ctrl+Alt+O");

  s.frmMain.CopyShortcut.clear();
  ASSERT_EQ(s.Write(path), 0);
  EXPECT_EQ(ReadFile(path).value_or(""), kSampleText);
}

TEST_F(SettingsWrite, CommentsAndUnknownMembersAreGone) {
  WriteFile(path, R"(// hand-edited
{
  "frmMain": {"AppWidth": 360, "AppHeight": 310, "AppPositionX": 12, "AppPositionY": 34,
              "AlwaysOnTop": true, "TrayIcon": true, "Colour": "blue"},   /* not ours */
  "Logging": {"Flush": true, "MaxFileSize": 2048, "MaxUiLogLines": 1000},
  "Totp": {"RefreshAutomatically": true, "StorePasswordInFile": false, "ClearClipboardAfter": 45,
           "Extra": 1},
  "Plugins": [1, 2]
})");
  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 0);
  ASSERT_EQ(s.Write(path), 0);
  EXPECT_EQ(ReadFile(path).value_or(""), kSampleText);
  EXPECT_FALSE(Exists(path + ".bak"));
}

TEST_F(SettingsWrite, EmptySecretIsWrittenEmptyWithoutAnyKeyStore) {
  Settings s = Sample();
  s.Totp.Password.clear();
  s.Totp.StorePasswordInFile = true;
  ASSERT_EQ(s.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_NE(text.find("      \"Password\" : \"\",\n      \"RefreshAutomatically\""),
            std::string::npos)
      << text;
}

TEST_F(SettingsWrite, SecretThatCannotBeProtectedIsNeverWrittenInPlain) {
  Settings s = Sample();
  s.Totp.StorePasswordInFile = true;  // and no key store may be used
  EXPECT_EQ(s.Write(path), 1);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_EQ(text.find("JBSWY3DPEHPK3PXP"), std::string::npos);
  EXPECT_EQ(text.find("\"Password\""), std::string::npos);
  // Everything else is still saved.
  Settings back;
  EXPECT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.frmMain.AppWidth, 360);
  EXPECT_TRUE(back.Totp.StorePasswordInFile);
}

TEST_F(SettingsWrite, FailureLeavesNoFileAndReportsIt) {
  Settings s = Sample();
  EXPECT_EQ(s.Write(folder / "missing-folder/ventrask.json"), 1);
  EXPECT_FALSE(Exists(folder / "missing-folder"));
  // A folder in the place of the file: the old "file" stays as it was.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(s.Write(path), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "/ventrask.json"));
}

struct BackupCase {
  const char* name;
  std::optional<std::string> file;
  int readStatus;
  bool keepsCopy;
};

TEST_F(SettingsWrite, CopyOfAFileNotReadCompletely) {
  const BackupCase cases[] = {
      {"no file", std::nullopt, 2, false},
      {"empty file", "", 2, false},
      {"not JSON", "{\"frmMain\": {\"AppWidth\": 400,, }", 2, true},
      {"value that does not convert", R"({"frmMain": {"AppWidth": "wide"}, "Mine": 1})", 1, true},
      {"read completely", R"({"frmMain": {"AppWidth": 400}, "Mine": 1})", 0, false},
  };
  for (const BackupCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::remove(path.c_str());
    std::remove((path + ".bak").c_str());
    if (row.file) WriteFile(path, *row.file);

    Settings s;
    ASSERT_EQ(s.Read(path, kScreen), row.readStatus);
    // The dialog copies the record out and back in; the copy must remember the file too.
    Settings dialogCopy = s;
    s = dialogCopy;
    ASSERT_EQ(s.Write(path), 0);
    ASSERT_EQ(Exists(path + ".bak"), row.keepsCopy);
    if (row.keepsCopy) {
      EXPECT_EQ(ReadFile(path + ".bak").value_or(""), *row.file);
      // Later writes replace only the settings file, never the copy.
      s.frmMain.AppWidth = 333;
      ASSERT_EQ(s.Write(path), 0);
      EXPECT_EQ(ReadFile(path + ".bak").value_or(""), *row.file);
    }
    Settings back;
    EXPECT_EQ(back.Read(path, kScreen), 0);
  }
}

TEST_F(SettingsWrite, CopyGoesOnlyWithTheFileThatWasRead) {
  WriteFile(path, "not json");
  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 2);
  const std::string other = folder / "other.json";
  ASSERT_EQ(s.Write(other), 0);
  EXPECT_FALSE(Exists(other + ".bak"));
  EXPECT_EQ(ReadFile(path).value_or(""), "not json");
}

// A writer killed at any moment leaves the last whole record or the one before it, never a
// damaged or empty file.
TEST_F(SettingsWrite, KilledWriterNeverLeavesADamagedFile) {
  std::mt19937 rng(12345);
  int32_t reported = -1;  // the last record the writer said it had written
  {
    Settings first = Sample();
    first.Logging.MaxFileSize = 0;
    ASSERT_EQ(first.Write(path), 0);
    reported = 0;
  }
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      Settings s = Sample();
      for (int32_t n = reported + 1;; ++n) {
        s.Logging.MaxFileSize = n;
        s.frmMain.AppWidth = 250 + n % 700;
        if (s.Write(path) != 0) _exit(3);
        if (write(pipeFds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
      }
    }
    close(pipeFds[1]);
    // Let a few writes through, then kill at a random moment inside the next ones.
    const int writes = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < writes; ++i) {
      int32_t n = 0;
      ASSERT_EQ(read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
      reported = n;
    }
    usleep(static_cast<useconds_t>(rng() % 400));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    int32_t n = 0;
    while (read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) reported = n;
    close(pipeFds[0]);

    Settings back;
    ASSERT_EQ(back.Read(path, kScreen), 0) << ReadFile(path).value_or("(no file)");
    const int32_t found = back.Logging.MaxFileSize;
    EXPECT_TRUE(found == reported || found == reported + 1)
        << "found record " << found << ", last reported " << reported;
    EXPECT_EQ(back.frmMain.AppWidth, 250 + found % 700);
    reported = found;
  }
}

}  // namespace
