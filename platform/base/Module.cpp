#include "platform/base/Module.h"

#include <dlfcn.h>

#include <mutex>

void* ModuleSymbol(const char* file, const char* symbol, std::string& problem) {
  // dlerror()'s text belongs to the thread, but two first loads at once would still race for it.
  static std::mutex loading;
  const std::lock_guard<std::mutex> lock(loading);
  // RTLD_NOW: a module whose libraries are missing or too old fails here, with the loader's
  // reason, not later at a call. RTLD_LOCAL: its libraries' names stay out of everything else's
  // lookups (libre exports names such as list and hash).
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    problem = std::string("The program's module ") + file +
              " cannot be loaded: " + (why != nullptr ? why : "unknown reason") + ".";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle, symbol);
  if (address == nullptr) {
    const char* why = dlerror();
    problem = std::string("The program's module ") + file + " lacks " + symbol + ": " +
              (why != nullptr ? why : "unknown reason") + ".";
    // The module stays loaded: another symbol of it may still be asked for.
    return nullptr;
  }
  return address;
}
