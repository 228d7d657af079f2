// A module as another release of the program built it: the loader must not hand out its names.
extern "C" __attribute__((visibility("default"))) int ventrask_test_answer() { return 42; }
