// Small text helpers of the forms.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

/// `s` without leading and trailing bytes 0 to 32 (control characters and space).
std::string Trim(const std::string& s);

/// Decimal text (optional sign, surrounding blanks allowed) to a signed 32-bit integer.
/// Throws std::invalid_argument for text that is not such a number or is out of range.
int32_t StrToInt(const std::string& s);

/// Local date and time of `t` in a pattern of the letters yyyy, mm, dd, hh, nn (minutes) and ss,
/// each zero-padded; other characters are copied. FormatDateTime("yyyymmdd_hhnnss", t) gives
/// e.g. "20261222_095907".
std::string FormatDateTime(const std::string& pattern, std::time_t t);
