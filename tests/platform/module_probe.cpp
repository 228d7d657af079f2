// module_probe: loads the tests' module the way the program loads its own (from the folder of
// its executable, which is the module folder of the build tree) and prints every file of that
// name that is mapped into it afterwards, or the loader's refusal. Run by module_test with the
// environment and working folder under test.
#include <cstdio>
#include <fstream>
#include <string>

#include "config/TestModuleBuild.h"
#include "platform/base/Module.h"

int main() {
  std::string problem;
  if (ModuleSymbol("ventrask-test-module.so", kTestModuleBuild, "ventrask_test_answer", problem) ==
      nullptr) {
    std::printf("refused: %s\n", problem.c_str());
  }
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("ventrask-test-module.so") != std::string::npos) {
      std::printf("%s\n", line.substr(line.find('/')).c_str());
    }
  }
  return 0;
}
