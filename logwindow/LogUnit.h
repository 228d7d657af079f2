// The log window: queues the lines of the log on any thread and shows them, twice a second, in a
// bounded read-only view that either follows the end or keeps the user's place.
#pragma once

#include <QColor>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "log/Log.h"

namespace Ui {
class frmLog;
}
class CRichEditView;
class QMenu;
class QTimer;

class TfrmLog : public QWidget {
  Q_OBJECT

 public:
  /// One queued line.
  struct LogEntry {
    QColor color;      ///< colour of the line's text; invalid means the view's text colour
    std::string text;  ///< the line as the log formatted it (UTF-8)
  };

  /// The colour of ordinary log lines: the view's text colour.
  static inline const QColor clWindowText{};

  /// Creates the window hidden, with an empty view and queue and the update timer running.
  explicit TfrmLog(QWidget* owner = nullptr);
  /// Unbinds the window from the log first if the log's receiver is this window.
  ~TfrmLog() override;

  Mutex mutex;                   ///< guards `entries`
  std::deque<LogEntry> entries;  ///< lines received and not yet shown, oldest first
  /// Most entries the queue keeps and most lines the view keeps. Assigned on the user-interface
  /// thread, read by writers on any thread, hence atomic; it reads and assigns as a uint32_t.
  std::atomic<uint32_t> uiCapacity{1000};

  /// The log's receiver: queues `text` (NUL-terminated UTF-8) in the text colour. Any thread;
  /// touches no control.
  void OnLog(const char* text);
  /// Appends one entry, dropping the oldest when the queue then holds more than uiCapacity.
  /// Caller holds `mutex`.
  void AddEntry(const QColor& color, const std::string& text);

  /// Makes this window the log's receiver:
  /// CSingleton<CLog>::Instance()->callbackLog.Bind<&TfrmLog::OnLog>(this). User-interface
  /// thread, not while holding `mutex`.
  void BindToLog();

  /// Moves the queued lines into the view and trims it to uiCapacity lines; runs every 500 ms.
  void tmrUpdateTimer();
  /// Empties the view (the queue stays).
  void btnClearClick();
  /// Puts the selected text on the clipboard as plain text; throws as SetClipboardText does.
  void miCopyClick();
  /// Asks for a file and saves the whole view to it as RTF. Throws std::runtime_error naming the
  /// file and the reason when it cannot be written; the view is unchanged either way.
  void miSaveToFileClick();
  /// Makes the "Log to file" box's state the LogToFile setting and points the log at the log file
  /// (LogFileName(): beside the executable, or in the user's state folder for the system
  /// package), or at none.
  void chbLogToFileClick();
  /// Sets the "Log to file" box from the LogToFile setting (which runs chbLogToFileClick when that
  /// changes the box).
  void FormShow();
  /// Esc (27) closes the window and is consumed (`Key` becomes 0); other keys pass unchanged.
  void FormKeyPress(QObject* Sender, char& Key);
  /// Repaints the view.
  void FormResize();
  /// Closing only hides the window: view, queue and timer stay as they are.
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<Ui::frmLog> ui;
  std::unique_ptr<CRichEditView> view_;
  QMenu* pmenuRichEdit = nullptr;
  QTimer* tmrUpdate = nullptr;
};

/// The log window, created by the application object as its fourth form.
extern TfrmLog* frmLog;
