// Field-by-field comparison of two settings records, for tests of everything that copies,
// reads or edits one: a failure names the field that went astray.
#pragma once

#include <gtest/gtest.h>

#include "settings/Settings.h"

inline void ExpectSameRecord(const Settings& actual, const Settings& expected) {
  EXPECT_EQ(actual.frmMain.AppPositionX, expected.frmMain.AppPositionX);
  EXPECT_EQ(actual.frmMain.AppPositionY, expected.frmMain.AppPositionY);
  EXPECT_EQ(actual.frmMain.AppHeight, expected.frmMain.AppHeight);
  EXPECT_EQ(actual.frmMain.AppWidth, expected.frmMain.AppWidth);
  EXPECT_EQ(actual.frmMain.Maximized, expected.frmMain.Maximized);
  EXPECT_EQ(actual.frmMain.AlwaysOnTop, expected.frmMain.AlwaysOnTop);
  EXPECT_EQ(actual.frmMain.TrayIcon, expected.frmMain.TrayIcon);
  EXPECT_EQ(actual.Logging.LogToFile, expected.Logging.LogToFile);
  EXPECT_EQ(actual.Logging.Flush, expected.Logging.Flush);
  EXPECT_EQ(actual.Logging.MaxFileSize, expected.Logging.MaxFileSize);
  EXPECT_EQ(actual.Logging.MaxUiLogLines, expected.Logging.MaxUiLogLines);
  EXPECT_EQ(actual.Totp.Password, expected.Totp.Password);
  EXPECT_EQ(actual.Totp.StorePasswordInFile, expected.Totp.StorePasswordInFile);
  EXPECT_EQ(actual.Totp.RefreshAutomatically, expected.Totp.RefreshAutomatically);
}
