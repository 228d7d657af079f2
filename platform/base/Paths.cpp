#include "Paths.h"

#include <unistd.h>

#include <vector>

namespace {
std::string& ExeNameForTesting() {
  static std::string path;
  return path;
}
}  // namespace

ScopedExeNameForTesting::ScopedExeNameForTesting(std::string path)
    : ScopedForTesting(ExeNameForTesting(), std::move(path)) {}

std::string ExeName() {
  if (!ExeNameForTesting().empty()) return ExeNameForTesting();
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
    buffer.resize(buffer.size() * 2);  // readlink truncates silently; try a larger buffer
  }
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot <= nameStart) return path + ext;
  return path.substr(0, dot) + ext;
}
