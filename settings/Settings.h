// All options of the program, and their JSON file (SettingsFileName() says where it lives).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "settings/StoredSecret.h"

namespace Json {
class Value;
}
struct FileIdentity;
struct ScreenSize;

/// The options themselves: the three groups of the settings file, and nothing of where they came
/// from. A plain value, which the settings dialog edits (TfrmSettings::tmpSettings) and hands back
/// with Settings::TakeValues, so that nothing a record remembers about its file or its keyring
/// travels in a copy the user edits.
///
/// In memory `Totp.Password` always holds the plain secret; only the file holds it protected.
struct SettingsValues {
  /// The main window's place and look. No constructor: zeros until Default() runs.
  struct _frmMain {
    int32_t AppPositionX;  ///< left edge of the main window, screen pixels
    int32_t AppPositionY;  ///< top edge of the main window, screen pixels
    int32_t AppHeight;     ///< outer height of the main window, pixels
    int32_t AppWidth;      ///< outer width of the main window, pixels
    bool Maximized;        ///< the main window was maximised when it closed
    bool AlwaysOnTop;      ///< the main window stays above other windows
    bool TrayIcon;         ///< an icon in the system tray stands for the program
    /// The key that copies the code from any program: the portable text of a key sequence
    /// ("Ctrl+Alt+O", as QKeySequence::toString writes it); "" for none. In the file only when set.
    std::string CopyShortcut;

    bool operator==(const _frmMain&) const = default;
  };
  /// Logging options. No constructor: zeros until Default() runs.
  struct _Logging {
    bool LogToFile;          ///< log lines also go to the log file (LogFileName())
    bool Flush;              ///< carried through the file only
    int32_t MaxFileSize;     ///< bytes, 0 or more; carried through the file only
    uint32_t MaxUiLogLines;  ///< number of lines that the log window keeps

    bool operator==(const _Logging&) const = default;
  };
  /// The secret and its switches. Default(): never; the constructor empties the secret, clears
  /// both flags and sets ClearClipboardAfter to its default, and after that only Read and the
  /// program's own changes touch them.
  struct _Totp {
    /// ClearClipboardAfter: its default, and its limits.
    static constexpr int32_t kDefaultClearClipboardAfter = 30;
    static constexpr int32_t kMaxClearClipboardAfter = 3600;

    _Totp()
        : StorePasswordInFile(false),
          RefreshAutomatically(false),
          ClearClipboardAfter(kDefaultClearClipboardAfter) {}
    std::string Password;         ///< the TOTP shared secret, base32 text
    bool StorePasswordInFile;     ///< keep the secret (protected) in the settings file
    bool RefreshAutomatically;    ///< the main window's automatic refresh box, kept between runs
    int32_t ClearClipboardAfter;  ///< seconds from a copy of the code to its clearing from the
                                  ///< clipboard, 0 to kMaxClearClipboardAfter; 0 never clears

    bool operator==(const _Totp&) const = default;
  };

  SettingsValues() : frmMain(), Logging() {}

  _frmMain frmMain;
  _Logging Logging;
  _Totp Totp;
};

/// The record of all options: their values, and what it remembers about the file they were read
/// from and the secret stored there (see Read and Write). Copying copies all of it; TakeValues
/// changes the values alone.
class Settings : public SettingsValues {
 public:
  Settings() = default;

  /// Takes every option of `values`; what the record remembers about its file and its stored
  /// secret stays, so a Write or a keyring unlock since `values` was taken is not undone.
  void TakeValues(const SettingsValues& values) { static_cast<SettingsValues&>(*this) = values; }

  /// The defaults of `frmMain` and `Logging`, the one place their values are written: what
  /// Default() sets, and what each key missing from the file reads as.
  static const _frmMain kDefaultMainWindow;
  static const _Logging kDefaultLogging;

  /// Sets every field of `frmMain` and `Logging` to its default (kDefaultMainWindow,
  /// kDefaultLogging); `Totp` is left alone.
  void Default();

  /// Fills the record from the settings file at `path`: first Default(), then each value the
  /// file holds, with the main window's size and place kept on `screen` (the primary screen in
  /// device-independent pixels, whose usable height leaves 32 pixels for a task bar). A protected
  /// "Password" is turned back into the plain secret; one that cannot be turned back now leaves
  /// `Totp.Password` as it was and is remembered for Write. A key this program added to the
  /// format (`frmMain.TrayIcon`) never changes the status: a value of it that cannot be used reads
  /// as the key's default, and the log says so.
  /// Returns 0 when the file was read; 1 when a value could not be converted (the read stopped at
  /// that field, the fields before it are set, the rest keep their defaults, and the TOTP group
  /// is unread when the error came before it); 2 when there is no file, it cannot be opened, it
  /// is not a regular file (a FIFO, device or folder, never waited on), it is larger than 1 MiB,
  /// or its text is not valid JSON (main-window and logging defaults, TOTP group untouched; the
  /// log says why; also 2, without reading, when the file's folder, or that of a link on the way
  /// to it, belongs to a user other than this one or root, or others may write in it).
  int Read(const std::string& path, const ScreenSize& screen);
  /// Read(path, PrimaryScreenSize()): against the real primary screen.
  int Read(const std::string& path);

  /// Writes the whole record to `path`, replacing the file in one step (a temporary file in the
  /// same folder, flushed to disk, then renamed; mode 0600), so a crash or a full disk leaves
  /// either the old file or the new one, never a damaged one. A symbolic link at `path` stays:
  /// the file it names is replaced. Anything but a regular file there (or at the link's end) is
  /// left alone and gives 1, and so are the folders that Read refuses. The file replaced is kept
  /// as `<path>.bak` unless it is the version this record holds whole (the one Read took over
  /// completely, or the one the last Write made): a file that Read could not take over, or that
  /// changed since, is never lost; when it cannot be kept, nothing is written and 1 is returned.
  /// "Password" is written only when
  /// `Totp.StorePasswordInFile` is true, and then only protected, as ChooseSecretAtWrite says: the
  /// secret that Read opened, unchanged, goes back as the protected text read, without asking any
  /// key store; a value Read could not open goes back as read while `Totp.Password` is empty; an
  /// empty secret is written as ""; any other secret is sealed anew.
  /// Returns 0 when the file was written; 1 when it was not (the old file is left whole), or
  /// when a new secret could not be sealed (the file is then written without "Password", and the
  /// log says why: an old protected value never stands in for a secret the user has changed).
  int Write(const std::string& path);

  /// True when the last Read kept a protected "Password" that it could not open because the
  /// keyring holding its key is locked: a SecretUnlock may open it.
  bool KeptSecretIsLocked() const;

 private:
  // The TOTP group's reader and writer: the only ones that need the record's memory of the file.
  void ReadTotp(const Json::Value& group);
  Json::Value TotpJson(bool& secretStored) const;
  friend class SecretUnlock;  // opens a kept secret once its keyring is unlocked

  // What the last Read found in "Password", for the rule of what Write puts there.
  StoredSecret storedSecret_;

  // The file that Read could not take over completely; empty when Read took it over, or after
  // a Write.
  std::string backupPending_;
  // The version of the file that Read saw, or that the last Write made: unless Read left it
  // pending, the one version a Write replaces without keeping a copy. Shared between copies and
  // never changed, only replaced, so copies still behave as values.
  std::shared_ptr<const FileIdentity> backupSeen_;
};

/// The one process-wide instance: empty secret, both TOTP flags false, every other field 0
/// until the main window's first Read.
extern Settings appSettings;
