#include "about/FileVersion.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Paths.h"
#include "tests/support/TestFiles.h"

namespace {

// Files made for one test in a folder of its own, removed afterwards.
class FileVersionTest : public ::testing::Test {
 protected:
  TempFolder dir_;
};

TEST_F(FileVersionTest, ReadsTheRecordOrGivesEmpty) {
  const std::string self = ReadFile(ExeName()).value_or("");
  ASSERT_GT(self.size(), 4096u);

  WriteFile(dir_ / "notes.txt", "Version 1\n");
  WriteFile(dir_ / "empty", "");
  WriteFile(dir_ / "magic-only", "\177ELF");
  // The section headers sit at the end of the file, so every cut loses the way to the record.
  const struct {
    const char* name;
    size_t size;
  } cuts[] = {{"cut-ident", 16},
              {"cut-header", 64},
              {"cut-half", self.size() / 2},
              {"cut-last-byte", self.size() - 1}};
  for (const auto& cut : cuts) {
    WriteFile(dir_ / cut.name, self.substr(0, cut.size));
  }
  ASSERT_EQ(::mkdir((dir_ / "folder.elf").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);

  struct Row {
    std::string name;
    std::string path;
    std::string version;
  };
  std::vector<Row> rows = {
      {"this_program", ExeName(), PROJECT_VERSION_TEXT},
      {"this_program_stripped", STRIPPED_SELF, PROJECT_VERSION_TEXT},
      {"record_1_12_0_3", FIXTURE_1_12_0_3, "1.12.0.3"},
      {"record_all_ones", FIXTURE_MAX, "65535.65535.65535.65535"},
      {"wrong_signature", FIXTURE_BAD_SIGNATURE, ""},
      {"record_too_short", FIXTURE_SHORT_RECORD, ""},
      {"bin_true", "/bin/true", ""},
      {"text_file", dir_ / "notes.txt", ""},
      {"empty_file", dir_ / "empty", ""},
      {"elf_magic_only", dir_ / "magic-only", ""},
      {"folder", dir_ / "folder.elf", ""},
      {"fifo_without_writer", dir_ / "fifo", ""},
      {"device", "/dev/null", ""},
      {"missing", dir_ / "missing", ""},
      {"empty_path", "", ""},
  };
  for (const auto& cut : cuts) rows.push_back({cut.name, dir_ / cut.name, ""});
#ifdef VENTRASK_PROGRAM
  rows.push_back({"ventrask", VENTRASK_PROGRAM, PROJECT_VERSION_TEXT});
  rows.push_back({"ventrask_stripped", VENTRASK_PROGRAM_STRIPPED, PROJECT_VERSION_TEXT});
#endif

  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetFileVersion(row.path), row.version);
  }
}

TEST_F(FileVersionTest, SurvivesDamagedHeaders) {
  // A small program with a known record, damaged where libelf finds its way through the file:
  // the ELF header and the section header table. Any answer but a crash is acceptable as long
  // as it is either the record's text or empty.
  const std::string original = ReadFile(FIXTURE_1_12_0_3).value_or("");
  ASSERT_GT(original.size(), 64u);
  uint64_t shoff = 0;
  for (int i = 7; i >= 0; --i) shoff = shoff << 8 | static_cast<uint8_t>(original[0x28 + i]);
  ASSERT_LT(shoff, original.size());

  std::mt19937 random(20261222);
  std::uniform_int_distribution<size_t> header(0, 63);
  std::uniform_int_distribution<size_t> table(shoff, original.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string path = dir_ / "damaged";
  for (int mutant = 0; mutant < 400; ++mutant) {
    std::string bytes = original;
    for (int k = 0; k < 1 + mutant % 4; ++k) {
      const size_t at = mutant % 2 ? header(random) : table(random);
      bytes[at] = static_cast<char>(byte(random));
    }
    WriteFile(path, bytes);
    const std::string version = GetFileVersion(path);
    if (version != "" && version != "1.12.0.3") {
      ADD_FAILURE() << "mutant " << mutant << " read as \"" << version << "\"";
    }
  }
}

}  // namespace
