// The loader of the program's modules: what it loads, and every file it must refuse before any
// of it runs (a module's constructors run inside dlopen).
#include "platform/base/Module.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/QrModuleBuild.h"
#include "config/TestModuleBuild.h"
#include "platform/base/Files.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr const char* kModule = "ventrask-test-module.so";
constexpr const char* kSymbol = "ventrask_test_answer";

// The tests' module as the build made it, beside the program (the test main's module folder).
std::string BuiltModule() { return ModuleFolder() + "/" + kModule; }

bool ModuleRan() { return std::getenv("VENTRASK_TEST_MODULE_RAN") != nullptr; }

// Whether any file under `folder` is mapped into this process.
bool Mapped(const std::string& folder) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(folder + "/") != std::string::npos) return true;
  }
  return false;
}

void Copy(const std::string& from, const std::string& to, mode_t mode) {
  std::filesystem::copy_file(from, to);
  ASSERT_EQ(chmod(to.c_str(), mode), 0) << to;
}

TEST(Module, FindsItsFunctionAndNamesASymbolItLacks) {
  std::string problem;
  void* answer = ModuleSymbol(kModule, kTestModuleBuild, kSymbol, problem);
  ASSERT_NE(answer, nullptr) << problem;
  EXPECT_EQ(reinterpret_cast<int (*)()>(answer)(), 42);
  ModuleFault fault = ModuleFault::None;
  std::string reason;
  EXPECT_EQ(
      ModuleSymbol(kModule, kTestModuleBuild, "ventrask_test_answer_0", problem, &fault, &reason),
      nullptr);
  EXPECT_EQ(fault, ModuleFault::Broken);
  EXPECT_EQ(reason.rfind("ventrask_test_answer_0 is missing: ", 0), 0u) << reason;
  EXPECT_EQ(problem, "The program's module ventrask-test-module.so cannot be loaded: " + reason +
                         " (reinstall Ventrask).");
  // The module stays usable after the refusal.
  EXPECT_NE(ModuleSymbol(kModule, kTestModuleBuild, kSymbol, problem), nullptr) << problem;
}

TEST(Module, TheBuildIdIsTheOneTheLinkerWrote) {
  const Fd fd(open(BuiltModule().c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(fd);
  EXPECT_EQ(ElfBuildId(fd.get()), kTestModuleBuild);
  EXPECT_EQ(std::string(kTestModuleBuild).size(), 40u);  // --build-id=sha1
  // Not an ELF object at all.
  TempFolder scratch;
  WriteFile(scratch / "text",
            "\x7f"
            "ELF but no more");
  const Fd text(open((scratch / "text").c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(ElfBuildId(text.get()), "");
}

// Each file that must not be loaded, laid out in a scratch folder that is then the module folder;
// the last rows are the files that load, so that the table shows the refusals are not the test's.
TEST(Module, RefusesEveryFileOthersCouldHavePlantedBeforeAnyOfItRuns) {
  struct Row {
    const char* name;
    bool needsRoot;
    // Lays out `folder` (a fresh 0700 scratch folder, the module folder named `module` in it).
    std::function<void(const std::string& folder, const std::string& module)> make;
    const char* build;   // the build the loader is asked for
    const char* reason;  // "" when the module loads
    ModuleFault fault;
  } rows[] = {
      {"a world-writable sticky folder", false,
       [](const std::string& folder, const std::string& module) {
         Copy(BuiltModule(), module, 0755);
         ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
       },
       kTestModuleBuild, "cannot be used: other users can write in the folder ",
       ModuleFault::Untrusted},
      {"a folder its group can write", true,
       [](const std::string& folder, const std::string& module) {
         Copy(BuiltModule(), module, 0755);
         ASSERT_EQ(chmod(folder.c_str(), 0775), 0);
         ASSERT_EQ(chown(folder.c_str(), -1, 65534), 0);  // nogroup: nobody's private group
       },
       kTestModuleBuild, "cannot be used: other users can write in the folder ",
       ModuleFault::Untrusted},
      {"a group-writable module file", false,
       [](const std::string&, const std::string& module) { Copy(BuiltModule(), module, 0775); },
       kTestModuleBuild, "cannot be used: other users can write ", ModuleFault::Untrusted},
      {"a world-writable module file", false,
       [](const std::string&, const std::string& module) { Copy(BuiltModule(), module, 0757); },
       kTestModuleBuild, "cannot be used: other users can write ", ModuleFault::Untrusted},
      {"a link to the real module", false,
       [](const std::string&, const std::string& module) {
         std::filesystem::create_symlink(BuiltModule(), module);
       },
       kTestModuleBuild, "is a symbolic link", ModuleFault::Untrusted},
      {"a folder at the name", false,
       [](const std::string&, const std::string& module) {
         ASSERT_EQ(mkdir(module.c_str(), 0700), 0);
       },
       kTestModuleBuild, "is not a regular file", ModuleFault::Untrusted},
      {"a FIFO at the name", false,
       [](const std::string&, const std::string& module) {
         ASSERT_EQ(mkfifo(module.c_str(), 0600), 0);
       },
       kTestModuleBuild, "is not a regular file", ModuleFault::Untrusted},
      {"another user's module file", true,
       [](const std::string&, const std::string& module) {
         Copy(BuiltModule(), module, 0755);
         ASSERT_EQ(chown(module.c_str(), 65534, 65534), 0);
       },
       kTestModuleBuild, "belongs to another user (uid 65534)", ModuleFault::Untrusted},
      {"a folder of another user's", true,
       [](const std::string& folder, const std::string& module) {
         Copy(BuiltModule(), module, 0755);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       kTestModuleBuild, "belongs to another user (uid 65534)", ModuleFault::Untrusted},
      {"a module of another build", false,
       [](const std::string&, const std::string& module) { Copy(BuiltModule(), module, 0755); },
       kQrModuleBuild, "belongs to another build of Ventrask than this program",
       ModuleFault::OtherBuild},
      {"nothing at the name", false, [](const std::string&, const std::string&) {},
       kTestModuleBuild, "cannot be loaded: ", ModuleFault::Missing},
      {"the user's own copy, read-only for others", false,
       [](const std::string&, const std::string& module) { Copy(BuiltModule(), module, 0755); },
       kTestModuleBuild, "", ModuleFault::None},
      {"root's copy", true,
       [](const std::string&, const std::string& module) {
         Copy(BuiltModule(), module, 0644);
         ASSERT_EQ(chown(module.c_str(), 0, 0), 0);
       },
       kTestModuleBuild, "", ModuleFault::None},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && geteuid() != 0) continue;
    TempFolder scratch;
    const std::string folder = scratch / "modules";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string module = folder + "/" + kModule;
    row.make(folder, module);
    if (testing::Test::HasFatalFailure()) return;
    const ScopedModuleFolderForTesting in(folder);
    unsetenv("VENTRASK_TEST_MODULE_RAN");
    std::string problem;
    ModuleFault fault = ModuleFault::None;
    void* answer = ModuleSymbol(kModule, row.build, kSymbol, problem, &fault);
    EXPECT_EQ(fault, row.fault);
    if (row.reason[0] == '\0') {
      ASSERT_NE(answer, nullptr) << problem;
      EXPECT_TRUE(ModuleRan());
      EXPECT_TRUE(Mapped(folder));
      continue;
    }
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(problem.rfind("The program's module ventrask-test-module.so ", 0), 0u) << problem;
    EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
    EXPECT_FALSE(ModuleRan()) << "the refused module's constructor ran";
    EXPECT_FALSE(Mapped(folder)) << "the refused module was mapped";
  }
}

// The shell command that runs `command` in `folder` with `environment` in front of it.
std::string InFolder(const std::string& folder, const std::string& environment,
                     const std::string& command) {
  return "cd '" + folder + "' && env " + environment + " '" + command + "' 2>&1";
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

TEST(Module, OneInTheWorkingFolderIsNeverLoadedEvenThroughAnEmptyLibraryPath) {
  // An empty entry of LD_LIBRARY_PATH means the working folder to the dynamic loader; a module
  // asked for by a bare name would be looked for there first.
  TempFolder planted;
  Copy(BuiltModule(), planted / kModule, 0755);
  for (const char* path : {"LD_LIBRARY_PATH=:", "LD_LIBRARY_PATH=", "LD_LIBRARY_PATH=."}) {
    SCOPED_TRACE(path);
    const std::string out = Output(InFolder(planted.path(), path, VENTRASK_MODULE_PROBE));
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_NE(out.find(BuiltModule() + "\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(planted.path()), std::string::npos) << out;
  }
}

}  // namespace
