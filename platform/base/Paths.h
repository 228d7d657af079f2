// File names of the program: the executable and the files named after it.
#pragma once

#include <string>

#include "ScopedForTesting.h"

/// Full path of the running executable, links resolved (/proc/self/exe); "" if it cannot be read.
std::string ExeName();

/// Makes ExeName return `path` while the guard lives (tests place the files named after the
/// executable in a scratch folder); the path in place before comes back at its end.
class ScopedExeNameForTesting : public ScopedForTesting<std::string> {
 public:
  explicit ScopedExeNameForTesting(std::string path);
};

/// `path` with the extension of its last component replaced by `ext` (which includes the dot),
/// or `ext` appended when that component has none. Dots in folder names are not extensions:
/// ChangeFileExt("/opt/a.b/ventrask", ".json") is "/opt/a.b/ventrask.json". A leading dot of the
/// last component (".profile") does not start an extension.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
