// The program's own modules: shared objects that hold code the first window never needs (the QR
// code reader, the HMAC code), each with the libraries it links. They are loaded the first time
// they are asked for, so that neither they nor their libraries are read and relocated at every
// start. The executable's run path names the one folder they come from: the build tree's module
// folder, the folder of a copy of its own, or the package's private library folder.
#pragma once

#include <atomic>
#include <string>

/// The address of `symbol` in the module `file` (a bare file name, "ventrask-qr.so"), loading
/// the module the first time; nullptr, with `problem` set to a sentence naming the module and
/// the loader's reason, when it cannot be loaded or lacks the symbol. A loaded module stays
/// until exit. Any thread.
void* ModuleSymbol(const char* file, const char* symbol, std::string& problem);

/// One function of a module, of type `Function` (a function pointer), looked up at the first
/// Get() and kept once found; after a failure the next Get() looks again, so a module put back
/// meanwhile is found. Meant to be a function-local static. Any thread.
template <typename Function>
class ModuleFunction {
 public:
  ModuleFunction(const char* file, const char* symbol) : file_(file), symbol_(symbol) {}

  /// The function, or nullptr with the reason in `problem` (when given).
  Function Get(std::string* problem = nullptr) {
    Function function = found_.load();
    if (function != nullptr) return function;
    std::string why;
    function = reinterpret_cast<Function>(ModuleSymbol(file_, symbol_, why));
    if (function != nullptr) {
      found_.store(function);
    } else if (problem != nullptr) {
      *problem = why;
    }
    return function;
  }

 private:
  const char* file_;
  const char* symbol_;
  std::atomic<Function> found_{nullptr};
};
