// Comparison of two settings records, for tests of everything that copies, reads or edits one:
// group by group, with each group's own equality, and a failure prints the group that went
// astray.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "settings/Settings.h"

inline void PrintTo(const Settings::_frmMain& g, std::ostream* os) {
  *os << "{AppPositionX " << g.AppPositionX << ", AppPositionY " << g.AppPositionY << ", AppHeight "
      << g.AppHeight << ", AppWidth " << g.AppWidth << ", Maximized " << g.Maximized
      << ", AlwaysOnTop " << g.AlwaysOnTop << ", TrayIcon " << g.TrayIcon << "}";
}

inline void PrintTo(const Settings::_Logging& g, std::ostream* os) {
  *os << "{LogToFile " << g.LogToFile << ", Flush " << g.Flush << ", MaxFileSize " << g.MaxFileSize
      << ", MaxUiLogLines " << g.MaxUiLogLines << "}";
}

inline void PrintTo(const Settings::_Totp& g, std::ostream* os) {
  *os << "{Password \"" << g.Password << "\", StorePasswordInFile " << g.StorePasswordInFile
      << ", RefreshAutomatically " << g.RefreshAutomatically << ", ClearClipboardAfter "
      << g.ClearClipboardAfter << "}";
}

inline void ExpectSameRecord(const SettingsValues& actual, const SettingsValues& expected) {
  EXPECT_EQ(actual.frmMain, expected.frmMain);
  EXPECT_EQ(actual.Logging, expected.Logging);
  EXPECT_EQ(actual.Totp, expected.Totp);
}
