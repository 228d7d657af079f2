// Built into every module of the program's: which build of the program the module belongs to.
// The program asks before it uses a module (platform/base/Module.cpp), so that one still running
// after an upgrade replaced its modules never calls into a module of another release.
#include "config/BuildConfig.h"

#ifndef VENTRASK_MODULE_RELEASE
#define VENTRASK_MODULE_RELEASE VENTRASK_FILE_VERSION
#endif

extern "C" __attribute__((visibility("default"))) const char* ventrask_module_release() {
  return VENTRASK_MODULE_RELEASE;
}
