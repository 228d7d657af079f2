// A module of the tests' own: it says when anything of it has run (its constructor runs inside
// dlopen, before the loader could look at any of its names), and offers one function.
#include <cstdlib>

__attribute__((constructor)) static void Loaded() { setenv("VENTRASK_TEST_MODULE_RAN", "1", 1); }

extern "C" __attribute__((visibility("default"))) int ventrask_test_answer() { return 42; }
