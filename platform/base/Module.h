// The program's own modules: shared objects that hold code the first window never needs (the QR
// code reader), each with the libraries it links. They are loaded the first time they are asked
// for, so that neither they nor their libraries are read and relocated at every start.
//
// A module runs as the user the moment it is loaded (its constructors run inside dlopen), so the
// loader decides from the file itself, before anything of it runs: it is opened by its full path
// in the one folder modules come from (never by a bare name, which the dynamic loader would look
// for in LD_LIBRARY_PATH and, through an empty entry there, in the working folder), only as a
// regular file that no one but the user or root owns or can write, in a folder that passes the
// folder-trust rule (UntrustedFolderReason), and only when it is the very build this program was
// linked with (its GNU build id). The file checked is the file loaded: dlopen gets it through
// /proc/self/fd/N of the open descriptor.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/base/ScopedForTesting.h"

/// The folder the modules come from: that of the executable (links resolved) for a copy of its
/// own and the build tree, or the system package's private library folder. Never relative.
std::string ModuleFolder();

/// Why a module cannot be used, for the words the user reads (they choose what to say to do).
enum class ModuleFault {
  None,
  Missing,     ///< nothing at its path, or its folder cannot be opened: reinstall
  Untrusted,   ///< someone else could have put it there: refused unread
  OtherBuild,  ///< another build than this program's (replaced while it ran): start again
  Broken,      ///< it does not load, or lacks what the program calls: reinstall
};

/// The address of `symbol` in the module `file` (a bare file name, "ventrask-qr.so", in
/// ModuleFolder()), loading the module the first time; `build` is the GNU build id (hex) that
/// the module file must carry. nullptr, with `problem` set to an English sentence naming the
/// module and why (the file is missing, untrusted, of another build, fails to load, or lacks the
/// symbol), when it cannot be used; nothing of a refused file is loaded. `fault` (when given)
/// receives the kind of refusal and `reason` (when given) the facts alone: the path and what the
/// system, the folder-trust rule or the loader said. A loaded module stays until exit. Any
/// thread.
void* ModuleSymbol(const char* file, const char* build, const char* symbol, std::string& problem,
                   ModuleFault* fault = nullptr, std::string* reason = nullptr);

/// The GNU build id (lower-case hex) of the ELF file open at `fd`, read without loading it; ""
/// when the file is no ELF object of this machine's class or carries none.
std::string ElfBuildId(int fd);

/// One function of a module, of type `Function` (a function pointer), looked up at the first
/// Get() and kept once found; after a failure the next Get() looks again, so a module put back
/// meanwhile is found. Meant to be a function-local static. Any thread.
template <typename Function>
class ModuleFunction {
 public:
  ModuleFunction(const char* file, const char* build, const char* symbol)
      : file_(file), build_(build), symbol_(symbol) {}

  /// The function, or nullptr with the sentence in `problem`, the kind in `fault` and the facts
  /// in `reason` (each when given).
  Function Get(std::string* problem = nullptr, ModuleFault* fault = nullptr,
               std::string* reason = nullptr) {
    Function function = found_.load();
    if (function != nullptr) return function;
    std::string why;
    function = reinterpret_cast<Function>(ModuleSymbol(file_, build_, symbol_, why, fault, reason));
    if (function != nullptr) {
      found_.store(function);
    } else if (problem != nullptr) {
      *problem = why;
    }
    return function;
  }

 private:
  const char* file_;
  const char* build_;
  const char* symbol_;
  std::atomic<Function> found_{nullptr};
};

/// Makes ModuleFolder() return `folder` while the guard lives (the test programs, which do not
/// sit beside the modules; a test's own folder of planted files); std::nullopt puts the rule
/// of the build back. The previous choice comes back at its end.
class ScopedModuleFolderForTesting : public ScopedForTesting<std::optional<std::string>> {
 public:
  explicit ScopedModuleFolderForTesting(std::optional<std::string> folder);
};
