// Reading the settings file: defaults, limits against the screen, conversion errors and the
// groups that are missing or of the wrong kind.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "log/Log.h"
#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"
#include "tests/support/SettingsChecks.h"
#include "tests/support/TestFiles.h"

namespace {

// W = 1280 and the usable height H = 1024 - 32 = 992.
constexpr ScreenSize kScreen{1280, 1024};

// One row drives one read in RunCases. In these tables status 2 goes with a file that is absent,
// empty, not JSON or nested too deep, 1 with a value whose conversion stopped the read, and 0 with
// a read that reached its end, even if the root was an array or a number.
struct ReadCase {
  const char* name;
  std::optional<std::string> file;  // std::nullopt: no file at all
  int status;
  // RunCases applies this to Defaults(), so a function that does nothing still demands a full
  // reset of the window and logging groups, with the TOTP group as StartState() left it.
  std::function<void(Settings&)> expect;  // changes the expected record from the start state
};

// What every read starts from: garbage in the groups Default() sets, and a TOTP group that a
// read must leave alone unless the file has one.
Settings StartState() {
  Settings s;
  // The values go in by position: X, Y, height, width, then the three flags. None equals its
  // default (30, 30, 300, 350, false), so a field that a read fails to reset shows up as a 7 or a
  // true.
  s.frmMain = {7, 7, 7, 7, true, true, true};
  s.Logging = {true, true, 7, 7};
  // No input file holds this text, so finding it after a read proves that the secret was not
  // touched, rather than read as empty or set to some default.
  s.Totp.Password = "BEFOREREAD";
  s.Totp.StorePasswordInFile = true;
  s.Totp.RefreshAutomatically = true;
  return s;
}

// The expected record comes from the class's own Default(), so the tables compare Read() with
// Default() and would not notice a wrong default in both. DefaultLeavesTheTotpGroupAlone pins the
// numbers themselves.
Settings Defaults() {
  Settings s = StartState();
  s.Default();
  return s;
}

// The lines the log receives while it lives.
class LogRecorder {
 public:
  // The log is a singleton that outlives this object and is given its address. The destructor
  // therefore has to unbind, and copying is deleted because a copy would never have been bound.
  LogRecorder() { CSingleton<CLog>::Instance()->callbackLog.Bind<&LogRecorder::OnLog>(this); }
  ~LogRecorder() { CSingleton<CLog>::Instance()->callbackLog.Unbind(this); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::string Lines() const {
    // The copy is made while the lock is held, so the caller gets a string of its own that a later
    // log line cannot change.
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  // Pieces are joined as they come, with no separator added. That is enough here because the tests
  // search the text for parts of it and do not count lines.
  void OnLog(const char* line) {
    const std::lock_guard lock(mutex_);
    lines_ += line;
  }
  // Mutable so that the const Lines() can lock it. It guards lines_ between the callback and the
  // reader, should a line arrive from another thread.
  mutable std::mutex mutex_;
  std::string lines_;
};

// GoogleTest builds this fixture anew for each test, so a test gets its own folder and its own
// period without key stores. Rows inside one test share both, which is why they must clear the
// settings file between them.
class SettingsRead : public testing::Test {
 protected:
  // N is deduced from the array, so a row can be added without keeping a count. The body can stand
  // below the tests that call it because it is a template in the same source file.
  template <size_t N>
  void RunCases(const ReadCase (&cases)[N]);

  // Protected values in this table are damaged on purpose; no key store is needed for them.
  const ScopedKeyStoresForTesting stores_{KeyStoreList{}};
  TempFolder folder;
};

// Sizes are checked before positions matter: width must lie in 250 to 1300 and height in 200 to
// 1012, and a value outside falls to the lower bound, not to the nearest one or the default.
// Positions are then limited by the size that resulted. Rows that stop with status 1 also pin the
// order in which keys are read, because what was read earlier stays and the rest keeps its
// default.
TEST_F(SettingsRead, CasesTable) {
  const auto nothing = [](Settings&) {};
  const ReadCase cases[] = {
      {"absent file", std::nullopt, 2, nothing},
      {"empty file", "", 2, nothing},
      {"not JSON", "{\"frmMain\": {\"AppWidth\": 400}", 2, nothing},
      {"nesting too deep for the reader", std::string(5000, '[') + std::string(5000, ']'), 2,
       nothing},
      {"empty object", "{}", 0, nothing},
      {"all values taken",
       R"({"frmMain": {"AppWidth": 400, "AppHeight": 350, "AppPositionX": 100,
                       "AppPositionY": 120, "Maximized": true, "AlwaysOnTop": true,
                       "TrayIcon": true},
           "Logging": {"LogToFile": true, "Flush": true, "MaxFileSize": 2048,
                       "MaxUiLogLines": 100},
           "Totp": {"Password": "JBFHX9CSUMMI2IFV", "StorePasswordInFile": false,
                    "RefreshAutomatically": false}})",
       0,
       [](Settings& s) {
         // Positional again, with height before width: the file's AppWidth 400 is the fourth value
         // here and its AppHeight 350 the third. Swapping them would still compile.
         s.frmMain = {100, 120, 350, 400, true, true, true};
         s.Logging = {true, true, 2048, 100};
         s.Totp.Password = "JBFHX9CSUMMI2IFV";
         s.Totp.StorePasswordInFile = false;
         s.Totp.RefreshAutomatically = false;
       }},
      {"AppWidth below 250", R"({"frmMain": {"AppWidth": 100}})", 0,
       [](Settings& s) { s.frmMain.AppWidth = 250; }},
      {"AppWidth 249 and 250", R"({"frmMain": {"AppWidth": 249}})", 0,
       [](Settings& s) { s.frmMain.AppWidth = 250; }},
      {"AppWidth screen width plus 20 is kept, and the window starts 20 pixels off the left",
       R"({"frmMain": {"AppWidth": 1300, "AppPositionX": 500}})", 0,
       [](Settings& s) {
         // 1300 is 1280 + 20, the largest width accepted; 1301 in a later row falls to 250. The
         // greatest X is the screen width less the window width, 1280 - 1300 = -20, so the 500 in
         // the file becomes -20.
         s.frmMain.AppWidth = 1300;
         s.frmMain.AppPositionX = -20;
       }},
      {"AppWidth screen width plus 20 with position 0 still ends at -20",
       R"({"frmMain": {"AppWidth": 1300, "AppPositionX": 0}})", 0,
       [](Settings& s) {
         s.frmMain.AppWidth = 1300;
         // This row pins the order of the two position limits. Raising negatives to 0 comes first
         // and the far edge second: 0 stays 0, then exceeds -20 and becomes -20. The other way
         // round, the -20 would be raised to 0 again.
         s.frmMain.AppPositionX = -20;
       }},
      {"AppWidth one more than screen width plus 20", R"({"frmMain": {"AppWidth": 1301}})", 0,
       [](Settings& s) { s.frmMain.AppWidth = 250; }},
      {"AppHeight below 200", R"({"frmMain": {"AppHeight": 199}})", 0,
       [](Settings& s) { s.frmMain.AppHeight = 200; }},
      {"AppHeight screen height less 12 is kept",
       R"({"frmMain": {"AppHeight": 1012, "AppPositionY": 3}})", 0,
       [](Settings& s) {
         s.frmMain.AppHeight = 1012;
         // The same arithmetic downwards, against the usable height and not the full one: 992 -
         // 1012 = -20, so the 3 in the file becomes -20.
         s.frmMain.AppPositionY = -20;
       }},
      {"AppHeight one more than screen height less 12", R"({"frmMain": {"AppHeight": 1013}})", 0,
       [](Settings& s) { s.frmMain.AppHeight = 200; }},
      {"negative positions become 0", R"({"frmMain": {"AppPositionX": -5, "AppPositionY": -7}})", 0,
       [](Settings& s) {
         // Both values are raised to 0, not replaced by the default position of 30.
         s.frmMain.AppPositionX = 0;
         s.frmMain.AppPositionY = 0;
       }},
      {"positions past the screen end at its edge",
       R"({"frmMain": {"AppPositionX": 2000, "AppPositionY": 2000}})", 0,
       [](Settings& s) {
         // The file gives no size, so the default one, 350 by 300, sets the edge: X ends at 930
         // and Y at 692. The next row puts exactly these numbers in the file to show that the edge
         // itself is allowed.
         s.frmMain.AppPositionX = 1280 - 350;
         s.frmMain.AppPositionY = 992 - 300;
       }},
      {"positions exactly at the edge are kept",
       R"({"frmMain": {"AppPositionX": 930, "AppPositionY": 692}})", 0,
       [](Settings& s) {
         s.frmMain.AppPositionX = 930;
         s.frmMain.AppPositionY = 692;
       }},
      {"AppWidth as a string stops the read",
       R"({"frmMain": {"AppWidth": "wide", "AppHeight": 400, "Maximized": true},
           "Logging": {"LogToFile": true},
           "Totp": {"Password": "JBFHX9CSUMMI2IFV", "StorePasswordInFile": false}})",
       1, nothing},
      {"AppWidth present as null reads as 0", R"({"frmMain": {"AppWidth": null}})", 0,
       [](Settings& s) { s.frmMain.AppWidth = 250; }},
      {"AppPositionX out of the 32-bit range",
       R"({"frmMain": {"AppWidth": 400, "AppPositionX": 1e10, "Maximized": true}})", 1,
       [](Settings& s) { s.frmMain.AppWidth = 400; }},
      {"Maximized as a string keeps the earlier fields",
       R"({"frmMain": {"AppWidth": 400, "AppPositionY": 40, "Maximized": "yes",
                       "AlwaysOnTop": true}})",
       1,
       [](Settings& s) {
         // Maximized is the key that cannot be converted. Width and Y were read before it and
         // stay; AlwaysOnTop comes after it, so it keeps its default of false although the file
         // says true.
         s.frmMain.AppWidth = 400;
         s.frmMain.AppPositionY = 40;
       }},
      {"MaxFileSize negative", R"({"Logging": {"MaxFileSize": -1}})", 0, nothing},
      {"MaxFileSize 0 is kept", R"({"Logging": {"MaxFileSize": 0}})", 0,
       [](Settings& s) { s.Logging.MaxFileSize = 0; }},
      {"MaxUiLogLines negative stops before the TOTP group",
       R"({"frmMain": {"AppWidth": 400},
           "Logging": {"LogToFile": true, "Flush": true, "MaxUiLogLines": -1},
           "Totp": {"Password": "JBFHX9CSUMMI2IFV", "StorePasswordInFile": false}})",
       1,
       [](Settings& s) {
         // A negative MaxUiLogLines is a conversion error, while a negative MaxFileSize, two rows
         // up, just reads as its default with status 0. The TOTP group is read after logging, so
         // the secret and the flag in the file are not taken and the start values remain.
         s.frmMain.AppWidth = 400;
         s.Logging.LogToFile = true;
         s.Logging.Flush = true;
       }},
      {"Totp as a string leaves the group alone", R"({"Totp": "JBSWY3DPEHPK3PXP"})", 0, nothing},
      {"Totp as null leaves the group alone", R"({"Totp": null})", 0, nothing},
      {"Password as a number", R"({"Totp": {"Password": 12345, "StorePasswordInFile": false,
                                           "RefreshAutomatically": false}})",
       1, nothing},
      {"Password as a boolean", R"({"Totp": {"Password": true}})", 1, nothing},
      {"Password null is the empty secret", R"({"Totp": {"Password": null}})", 0,
       [](Settings& s) { s.Totp.Password = ""; }},
      {"absent TOTP keys keep their values", R"({"Totp": {"RefreshAutomatically": false}})", 0,
       [](Settings& s) { s.Totp.RefreshAutomatically = false; }},
      {"RefreshAutomatically true is taken",
       R"({"Totp": {"RefreshAutomatically": true, "StorePasswordInFile": false}})", 0,
       [](Settings& s) {
         // The Password key is absent here, so the expected secret is still the one from
         // StartState().
         s.Totp.RefreshAutomatically = true;
         s.Totp.StorePasswordInFile = false;
       }},
      {"damaged protected Password is not taken as base32",
       R"({"Totp": {"Password": "ventrask-protected:1:kf:!!!!", "StorePasswordInFile": false}})", 0,
       [](Settings& s) { s.Totp.StorePasswordInFile = false; }},
      {"root as an array", "[1, 2, 3]", 0, nothing},
      {"root as a number", "5", 0, nothing},
      {"groups of the wrong kind read as empty",
       R"({"frmMain": "big", "Logging": [1, 2], "Totp": {"StorePasswordInFile": false}})", 0,
       [](Settings& s) { s.Totp.StorePasswordInFile = false; }},
      {"keys match with their letter case", R"({"frmmain": {"AppWidth": 400},
                                               "frmMain": {"appwidth": 500}})",
       0, nothing},
      {"comments are allowed",
       "// written by hand\n{ /* the window */ \"frmMain\": {\"AppWidth\": 400 // wide\n}}", 0,
       [](Settings& s) { s.frmMain.AppWidth = 400; }},
  };

  RunCases(cases);
}

// The keys this program added to the file. An older build reads a file that holds them as if they
// were not there; this one takes what it understands and reads anything else as the key's
// default, logging why: the status and every other field are what the file would give without
// the key.
TEST_F(SettingsRead, AddedKeysNeverStopTheRead) {
  const auto nothing = [](Settings&) {};
  // Every field a wrong added key must not disturb: it stands after the key in its group, and
  // in the groups after it.
  const auto others = [](Settings& s) {
    // Each of these three differs from what a stopped read would leave: AlwaysOnTop and LogToFile
    // would stay false, and RefreshAutomatically would stay true. A row that expects them
    // therefore proves that reading went on to the last group.
    s.frmMain.AlwaysOnTop = true;
    s.Logging.LogToFile = true;
    s.Totp.RefreshAutomatically = false;
  };
  // The last row turns the question round: AppWidth stops the read with status 1, so the width
  // stays 350 and the TOTP group is untouched, yet TrayIcon is still taken. A build that drops it
  // on an early stop would fail there.
  const ReadCase cases[] = {
      {"TrayIcon true is taken", R"({"frmMain": {"TrayIcon": true}})", 0,
       [](Settings& s) { s.frmMain.TrayIcon = true; }},
      {"TrayIcon false is taken", R"({"frmMain": {"TrayIcon": false}})", 0, nothing},
      {"TrayIcon absent", R"({"frmMain": {"AlwaysOnTop": true}, "Logging": {"LogToFile": true},
                              "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"TrayIcon as a string",
       R"({"frmMain": {"TrayIcon": "on", "AlwaysOnTop": true}, "Logging": {"LogToFile": true},
           "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"TrayIcon as a number",
       R"({"frmMain": {"TrayIcon": 1, "AlwaysOnTop": true}, "Logging": {"LogToFile": true},
           "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"TrayIcon as null",
       R"({"frmMain": {"TrayIcon": null, "AlwaysOnTop": true}, "Logging": {"LogToFile": true},
           "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"TrayIcon as an object",
       R"({"frmMain": {"TrayIcon": {"on": true}, "AlwaysOnTop": true},
           "Logging": {"LogToFile": true}, "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"TrayIcon in a group of the wrong kind", R"({"frmMain": [{"TrayIcon": true}]})", 0, nothing},
      {"CopyShortcut is taken", R"({"frmMain": {"CopyShortcut": "Ctrl+Alt+O"}})", 0,
       [](Settings& s) { s.frmMain.CopyShortcut = "Ctrl+Alt+O"; }},
      {"CopyShortcut empty is none", R"({"frmMain": {"CopyShortcut": ""}})", 0, nothing},
      {"CopyShortcut as a number is none",
       R"({"frmMain": {"CopyShortcut": 79, "AlwaysOnTop": true}, "Logging": {"LogToFile": true},
           "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"CopyShortcut as a list is none",
       R"({"frmMain": {"CopyShortcut": ["Ctrl+Alt+O"], "AlwaysOnTop": true},
           "Logging": {"LogToFile": true}, "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"CopyShortcut as null is none",
       R"({"frmMain": {"CopyShortcut": null, "AlwaysOnTop": true}, "Logging": {"LogToFile": true},
           "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"CopyShortcut as true is none",
       R"({"frmMain": {"CopyShortcut": true, "AlwaysOnTop": true}, "Logging": {"LogToFile": true},
           "Totp": {"RefreshAutomatically": false}})",
       0, others},
      {"TrayIcon is kept when a key of the format stops the read",
       R"({"frmMain": {"AppWidth": "wide", "TrayIcon": true},
           "Totp": {"RefreshAutomatically": false}})",
       1, [](Settings& s) { s.frmMain.TrayIcon = true; }},
  };
  RunCases(cases);
}

// Seconds from a copy of the code to its clearing: 0 (never) to an hour. Every value that is not
// taken reads as the default of 30; a file with no TOTP group leaves the group alone.
TEST_F(SettingsRead, ClearClipboardAfter) {
  const auto after = [](int32_t seconds) {
    // Captures seconds by value, because the function returned here is called later by RunCases,
    // when the outer call's parameter no longer exists.
    return [seconds](Settings& s) {
      s.Totp.RefreshAutomatically = false;
      s.Totp.ClearClipboardAfter = seconds;
    };
  };
  // The value is pasted into the JSON as it stands, so row("1.5") ends in "ClearClipboardAfter":
  // 1.5}} and a JSON string has to bring its own quotes. RefreshAutomatically is in each file to
  // show that a refused number does not cost the rest of its group.
  const auto row = [](const char* value) {
    return std::string(R"({"Totp": {"RefreshAutomatically": false, "ClearClipboardAfter": )") +
           value + "}}";
  };
  // Out of range means the default and not the nearest limit: 3600 is kept, but 3601 gives 30, and
  // so does -1, although 0 is valid.
  const ReadCase cases[] = {
      {"an older build's file: the default", R"({"Totp": {"RefreshAutomatically": false}})", 0,
       after(30)},
      {"0: never", row("0"), 0, after(0)},
      {"the lowest but one", row("1"), 0, after(1)},
      {"the highest", row("3600"), 0, after(3600)},
      {"above the highest", row("3601"), 0, after(30)},
      {"below 0", row("-1"), 0, after(30)},
      {"far beyond any int", row("99999999999999999999"), 0, after(30)},
      {"a fraction", row("1.5"), 0, after(30)},
      {"a string", row(R"("10")"), 0, after(30)},
      {"true", row("true"), 0, after(30)},
      {"null", row("null"), 0, after(30)},
  };
  RunCases(cases);

  // A file with no TOTP group, and no file at all, leave the value as it was.
  for (const std::optional<std::string>& file :
       {std::optional<std::string>(R"({"frmMain": {}})"), std::optional<std::string>()}) {
    const std::string path = folder / "ventrask.json";
    // Clears what the table or the previous pass left at this path; otherwise the pass without a
    // file would read an old one.
    std::remove(path.c_str());
    if (file) WriteFile(path, *file);
    Settings s = StartState();
    // 7 is a valid number of seconds but neither the default nor in either file, so a read that
    // set the group to 30 would be caught.
    s.Totp.ClearClipboardAfter = 7;
    s.Read(path, kScreen);
    EXPECT_EQ(s.Totp.ClearClipboardAfter, 7) << file.value_or("no file");
  }
}

// The log names the added key that was not taken and why, but never what it held: a secret
// pasted into the wrong line of the file stays out of the log.
TEST_F(SettingsRead, AnAddedKeyNotTakenIsLogged) {
  // Each logged text must appear as part of what one read reports. It names the key, its group,
  // what was wrong and the value used instead, so changing the wording in the reader means
  // changing it here too.
  struct Row {
    const char* file;
    const char* logged;  // "" for no line about the key
  } rows[] = {
      {R"({"frmMain": {"TrayIcon": "JBSWY3DPEHPK3PXP"}})",
       R"("TrayIcon" in "frmMain" is a string, not true or false; it reads as false)"},
      {R"({"frmMain": {"TrayIcon": null}})",
       R"("TrayIcon" in "frmMain" is null, not true or false; it reads as false)"},
      {R"({"frmMain": {"TrayIcon": 1}})",
       R"("TrayIcon" in "frmMain" is a number, not true or false; it reads as false)"},
      {R"({"frmMain": {"TrayIcon": true}})", ""},
      {R"({"frmMain": {}})", ""},
      {R"({"Totp": {"ClearClipboardAfter": 3601}})",
       R"("ClearClipboardAfter" in "Totp" is outside 0 to 3600; it reads as 30)"},
      {R"({"Totp": {"ClearClipboardAfter": 99999999999999999999}})",
       R"("ClearClipboardAfter" in "Totp" is outside 0 to 3600; it reads as 30)"},
      {R"({"Totp": {"ClearClipboardAfter": 1.5}})",
       R"("ClearClipboardAfter" in "Totp" is a fraction, not a whole number; it reads as 30)"},
      {R"({"Totp": {"ClearClipboardAfter": "10"}})",
       R"("ClearClipboardAfter" in "Totp" is a string, not a whole number; it reads as 30)"},
      {R"({"frmMain": {"CopyShortcut": null}})",
       R"("CopyShortcut" in "frmMain" is null, not a string; it reads as "")"},
      {R"({"frmMain": {"CopyShortcut": 79}})",
       R"("CopyShortcut" in "frmMain" is a number, not a string; it reads as "")"},
      {R"({"frmMain": {"CopyShortcut": "Ctrl+Alt+O"}})", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string path = folder / "ventrask.json";
    WriteFile(path, row.file);
    // Lives for one row: it is bound after the file is written and just before the read, and
    // unbound at the end of the pass, so a message from one row cannot satisfy the next.
    LogRecorder log;
    Settings s = StartState();
    // Status 0 is required even for the refused values, since a bad added key is reported through
    // the log alone.
    EXPECT_EQ(s.Read(path, kScreen), 0);
    const std::string lines = log.Lines();
    // The first row holds this text as its TrayIcon value. The check runs for all rows, before the
    // one for the expected message.
    EXPECT_EQ(lines.find("JBFHX9CSUMMI2IFV"), std::string::npos) << lines;
    if (*row.logged != '\0') {
      EXPECT_NE(lines.find(row.logged), std::string::npos) << lines;
    } else {
      // A value that was taken, or a key that is absent, must not be mentioned at all, so all
      // three names are searched for whichever key the row uses.
      EXPECT_EQ(lines.find("TrayIcon"), std::string::npos) << lines;
      EXPECT_EQ(lines.find("ClearClipboardAfter"), std::string::npos) << lines;
      EXPECT_EQ(lines.find("CopyShortcut"), std::string::npos) << lines;
    }
  }
}

template <size_t N>
void SettingsRead::RunCases(const ReadCase (&cases)[N]) {
  for (const ReadCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = folder / "ventrask.json";
    // The result is ignored because there may be nothing to remove yet. Without this, a row with
    // no file would read the one from the row before it.
    std::remove(path.c_str());
    if (row.file) WriteFile(path, *row.file);

    // Read() runs on a record full of odd values, not on a fresh one, to show that it resets the
    // groups itself, also when it returns 1 or 2.
    Settings actual = StartState();
    EXPECT_EQ(actual.Read(path, kScreen), row.status);
    Settings expected = Defaults();
    // Must follow Defaults(), since the row states only its differences from that record.
    row.expect(expected);
    ExpectSameRecord(actual, expected);
  }
}

TEST_F(SettingsRead, DefaultLeavesTheTotpGroupAlone) {
  Settings s = StartState();
  s.Default();
  // The documented defaults, written out here rather than taken from the record's own table.
  EXPECT_EQ(s.frmMain, (Settings::_frmMain{.AppPositionX = 30,
                                           .AppPositionY = 30,
                                           .AppHeight = 300,
                                           .AppWidth = 350,
                                           .Maximized = false,
                                           .AlwaysOnTop = false,
                                           .TrayIcon = false}));
  // 10485760 is 10 * 1024 * 1024, so the default limit is 10 MiB.
  EXPECT_EQ(
      s.Logging,
      (Settings::_Logging{
          .LogToFile = false, .Flush = false, .MaxFileSize = 10485760, .MaxUiLogLines = 5000}));
  EXPECT_EQ(s.Totp.Password, "BEFOREREAD");
  EXPECT_TRUE(s.Totp.StorePasswordInFile);
}

// Creating a record does not apply the defaults: the width is 0 here and not 350 until Default()
// or Read() runs. The check holds as long as no test that ran earlier in the process changes the
// shared appSettings; the tests here use local records.
TEST_F(SettingsRead, TheOneInstanceStartsEmpty) {
  EXPECT_EQ(appSettings.frmMain.AppWidth, 0);
  EXPECT_EQ(appSettings.Logging.MaxUiLogLines, 0u);
  EXPECT_EQ(appSettings.Totp.Password, "");
  EXPECT_FALSE(appSettings.Totp.StorePasswordInFile);
  EXPECT_FALSE(appSettings.Totp.RefreshAutomatically);
}

// Needs a process in which no application object has been created. The reads above pass kScreen
// explicitly, so their limits do not depend on this 1024 by 768 fallback or on a real display.
TEST_F(SettingsRead, ScreenFallsBackWithoutAnApplication) {
  const ScreenSize size = PrimaryScreenSize();
  EXPECT_EQ(size.width, 1024);
  EXPECT_EQ(size.height, 768);
}

}  // namespace
