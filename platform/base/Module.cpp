#include "platform/base/Module.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "config/BuildConfig.h"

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
              " cannot be loaded: " + (why != nullptr ? why : "unknown reason") +
              " (reinstall Ventrask).";
    return nullptr;
  }
  // A program still running after an upgrade would otherwise call into the new release's
  // module through the old release's idea of it.
  dlerror();
  using Release = const char* (*)();
  const auto release = reinterpret_cast<Release>(dlsym(handle, "ventrask_module_release"));
  const char* made = release != nullptr ? release() : nullptr;
  if (made == nullptr || std::strcmp(made, VENTRASK_FILE_VERSION) != 0) {
    problem = std::string("The program's module ") + file + " belongs to " +
              (made != nullptr ? std::string("release ") + made : "no release") +
              ", this program to release " VENTRASK_FILE_VERSION
              " (the program was replaced while it ran: start it again).";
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
