// The lines that the log receives while the program starts, kept until the log file has been
// chosen and the log window takes them.
#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "log/Log.h"

/// While the program starts, the log has neither its file (the settings that name it are being
/// read) nor its receiver (the log window binds at the main window's first showing), and every
/// line written in that time, such as those of the settings read, would be lost. A CStartupLog
/// is the log's receiver meanwhile: it keeps each line, writes the ones that went to no file into
/// the file once it is chosen, and hands all of them, in order, to the log window before that
/// window takes over as the receiver. No line is lost and none is doubled, whichever thread
/// writes it.
///
/// Locks: a line reaches OnLog under the log lock and then takes the hold's own lock, and the
/// receiver it is handed to may take its own lock after that; so HandOver, which takes the
/// hold's lock first, must not be called under the log lock or the receiver's lock.
class CStartupLog {
 public:
  /// Becomes the receiver of `log`, which must outlive this object.
  explicit CStartupLog(CLog* log);
  /// Stops receiving, if still the log's receiver. Lines not handed over are dropped.
  ~CStartupLog();
  CStartupLog(const CStartupLog&) = delete;
  CStartupLog& operator=(const CStartupLog&) = delete;

  /// The log's file has just been chosen (CLog::SetFile): the lines kept so far that went to no
  /// file are written to it now, in order. Without an open file, nothing happens. UI thread.
  void FileChosen();

  /// Hands every kept line, in order, to `receiver`, and from then on passes each new line
  /// straight to it, until the caller makes `receiver` the log's own receiver. UI thread.
  void HandOver(const LogClosure& receiver);

 private:
  void OnLog(const char* text);

  struct Line {
    std::string text;
    bool inFile;  // the log had a file open when the line was written
  };

  CLog* log_;
  Mutex mutex_;  // guards everything below
  std::vector<Line> lines_;
  LogClosure target_;  // after HandOver: where lines go instead of lines_
  // While FileChosen writes kept lines into the file: its thread, and which lines it writes.
  std::thread::id writing_;
  std::vector<size_t> rewriting_;
  size_t nextRewritten_ = 0;
};
