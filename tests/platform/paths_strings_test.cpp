/*
 * Runs the path and string helpers over small tables of inputs and expected results, with
 * SCOPED_TRACE naming the row that fails. The tests pass no data to each other, but two of them
 * change state of the whole process. One replaces the program's own path through guards that nest
 * and unwind in reverse order; the other sets the time zone, which must happen before a time is
 * formatted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/base/Paths.h"
#include "platform/base/Strings.h"

namespace {

// The extension starts at the last dot after the last slash, and a dot that opens the name does
// not count, so .ventrask gains .json rather than turning into it.
TEST(ChangeFileExt, LastComponentOnly) {
  struct Row {
    const char* name;
    const char* path;
    const char* ext;
    const char* expected;
  } rows[] = {
      {"no_extension", "/opt/app/ventrask", ".json", "/opt/app/ventrask.json"},
      {"dot_in_folder", "/opt/a.b/ventrask", ".json", "/opt/a.b/ventrask.json"},
      {"replaces_extension", "/opt/app/ventrask.bin", ".log", "/opt/app/ventrask.log"},
      {"last_dot_only", "/opt/app/ventrask.tar.gz", ".json", "/opt/app/ventrask.tar.json"},
      {"hidden_file", "/home/u/.ventrask", ".json", "/home/u/.ventrask.json"},
      {"relative", "ventrask", ".log", "ventrask.log"},
      {"trailing_dot", "/x/ventrask.", ".json", "/x/ventrask.json"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChangeFileExt(row.path, row.ext), row.expected);
  }
}

TEST(ExeName, IsThisProgram) {
  const std::string exe = ExeName();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), '/');
  EXPECT_NE(exe.find("platform_test"), std::string::npos) << exe;
  {
    const ScopedExeNameForTesting scratch("/tmp/x/ventrask");
    EXPECT_EQ(ExeName(), "/tmp/x/ventrask");
    {
      const ScopedExeNameForTesting nested("/tmp/y/ventrask");
      EXPECT_EQ(ExeName(), "/tmp/y/ventrask");
    }
    EXPECT_EQ(ExeName(), "/tmp/x/ventrask") << "an inner guard restores the outer one";
  }
  EXPECT_EQ(ExeName(), exe);
}

TEST(Trim, ControlCharactersAndSpaceAtBothEnds) {
  struct Row {
    const char* name;
    // A std::string because one row starts with a NUL: the length 5 counts NUL, 0x01, A, B and
    // 0x1f. The literal is split so that \x01 does not take AB as more hex digits.
    std::string in;
    std::string out;
  } rows[] = {
      {"spaces_and_tabs", " \t GEZD GNBV \t\r\n", "GEZD GNBV"},
      {"blanks_only", " \t\n", ""},
      {"empty", "", ""},
      {"nul_and_control",
       std::string("\0\x01"
                   "AB\x1f",
                   5),
       "AB"},
      {"non_ascii_kept", "\xc3\xa9 ", "\xc3\xa9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Trim(row.in), row.out);
  }
}

TEST(StrToInt, NumbersAndErrors) {
  EXPECT_EQ(StrToInt("10000"), 10000);
  EXPECT_EQ(StrToInt(" -12 "), -12);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  // 2147483648 is one above the largest int and must raise the same exception as text that is no
  // number.
  for (const char* bad : {"", "abc", "12x", "2147483648", "1e3"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StrToInt(bad), std::invalid_argument);
  }
}

TEST(FormatDateTime, LocalTimePattern) {
  setenv("TZ", "UTC", 1);
  tzset();
  // 2026-12-22 09:59:07 UTC
  EXPECT_EQ(FormatDateTime("yyyymmdd_hhnnss", 1797933547), "20261222_095907");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", 0), "1970-01-01");
}

}  // namespace
