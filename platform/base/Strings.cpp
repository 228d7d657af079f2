/*
 * Three text helpers that share no state. StrToInt parses what Trim leaves but quotes the
 * untrimmed input in its errors, and FormatDateTime walks its pattern once from left to right.
 */
#include "platform/base/Strings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string Trim(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return s.substr(begin, end - begin);
}

int32_t StrToInt(const std::string& s) {
  const std::string t = Trim(s);
  if (t.empty()) throw std::invalid_argument("'" + s + "' is not a valid integer value");
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  // For "12x" end stops at the x, so trailing text is refused; 2147483648 fits a long long but
  // fails the INT32_MAX test.
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
    throw std::invalid_argument("'" + s + "' is not a valid integer value");
  }
  return static_cast<int32_t>(v);
}

std::string FormatDateTime(const std::string& pattern, std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  std::string out;
  char buf[16];
  for (size_t i = 0; i < pattern.size();) {
    auto starts = [&](const char* token) {
      return pattern.compare(i, std::char_traits<char>::length(token), token) == 0;
    };
    if (starts("yyyy")) {
      std::snprintf(buf, sizeof buf, "%04d", tm.tm_year + 1900);
      out += buf;
      i += 4;
      continue;
    }
    // -1 means no two-letter token starts here; hour 0 is a real value and prints as "00".
    int value = -1;
    if (starts("mm"))
      value = tm.tm_mon + 1;
    else if (starts("dd"))
      value = tm.tm_mday;
    else if (starts("hh"))
      value = tm.tm_hour;
    else if (starts("nn"))
      value = tm.tm_min;
    else if (starts("ss"))
      value = tm.tm_sec;
    if (value >= 0) {
      std::snprintf(buf, sizeof buf, "%02d", value);
      out += buf;
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}
