// All options of the program, and their JSON file beside the executable.
#pragma once

#include <cstdint>
#include <string>

/// The record of all options. A value type: copying copies every member.
///
/// In memory `Totp.Password` always holds the plain secret; only the file holds it protected.
class Settings {
 public:
  struct _frmMain {
    int32_t AppPositionX;  ///< left edge of the main window, screen pixels
    int32_t AppPositionY;  ///< top edge of the main window, screen pixels
    int32_t AppHeight;     ///< outer height of the main window, pixels
    int32_t AppWidth;      ///< outer width of the main window, pixels
    bool Maximized;        ///< the main window was maximised when it closed
    bool AlwaysOnTop;      ///< the main window stays above other windows
  };
  struct _Logging {
    bool LogToFile;          ///< log lines also go to the log file beside the executable
    bool Flush;              ///< carried through the file only
    int32_t MaxFileSize;     ///< bytes; carried through the file only
    uint32_t MaxUiLogLines;  ///< number of lines that the log window keeps
  };
  struct _Totp {
    _Totp() : StorePasswordInFile(false), RefreshAutomatically(false) {}
    std::string Password;       ///< the TOTP shared secret, base32 text
    bool StorePasswordInFile;   ///< keep the secret (protected) in the settings file
    bool RefreshAutomatically;  ///< carried through the file only
  };

  Settings() : frmMain(), Logging() {}

  _frmMain frmMain;
  _Logging Logging;
  _Totp Totp;

  /// Sets every field of `frmMain` and `Logging` to its default; `Totp` is left alone.
  void Default();

  /// Fills the record from the settings file at `path` (see Settings.cpp for the rules).
  /// Returns 0 when the file was read, 1 when a value could not be converted (the read stopped
  /// at that field), 2 when the file cannot be opened or is not valid JSON.
  int Read(const std::string& path);

  /// Writes the whole record to `path`. Returns 0 when written, 1 when not.
  int Write(const std::string& path);
};

/// The one process-wide instance.
extern Settings appSettings;
