#include "logwindow/LogUnit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "logwindow/RichEditView.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/base/Rtf.h"
#include "platform/base/Strings.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/KeyPreview.h"
#include "platform/desktop/SaveDialog.h"
#include "settings/Settings.h"

#include "ui_LogUnit.h"

TfrmLog* frmLog = nullptr;

namespace {

// Ends a view update on every way out of the tick.
class UpdateGuard {
 public:
  explicit UpdateGuard(CRichEditView& view) : view_(view) { view_.BeginUpdate(); }
  ~UpdateGuard() { view_.EndUpdate(); }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

 private:
  CRichEditView& view_;
};

}  // namespace

TfrmLog::TfrmLog(QWidget* owner) : QWidget(owner, Qt::Window), ui(new Ui::frmLog) {
  ui->setupUi(this);
  // Named in the .ui otherwise: uic's setupUi parameter would shadow the global reference.
  setObjectName("frmLog");
  // A secondary window: the program ends with its main window, whether this one is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The user may make it as small as the designed least size, but never so small that the
  // bottom row's texts are cut (a larger font or a longer translation needs more).
  layout()->setSizeConstraint(QLayout::SetMinimumSize);
  ui->redMain->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view_ = std::make_unique<CRichEditView>(ui->redMain);

  pmenuRichEdit = new QMenu(this);
  pmenuRichEdit->setObjectName("pmenuRichEdit");
  pmenuRichEdit->addAction(ui->miCopy);
  pmenuRichEdit->addAction(ui->miSaveToFile);
  connect(ui->redMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    pmenuRichEdit->popup(ui->redMain->viewport()->mapToGlobal(pos));
  });

  tmrUpdate = new QTimer(this);
  tmrUpdate->setObjectName("tmrUpdate");
  tmrUpdate->setInterval(500);

  connect(tmrUpdate, &QTimer::timeout, this, &TfrmLog::tmrUpdateTimer);
  connect(ui->btnClear, &QPushButton::clicked, this, &TfrmLog::btnClearClick);
  connect(ui->miCopy, &QAction::triggered, this, &TfrmLog::miCopyClick);
  connect(ui->miSaveToFile, &QAction::triggered, this, &TfrmLog::miSaveToFileClick);
  // toggled, not clicked: a change of state made from code runs the handler too, and setting the
  // state it already has runs nothing.
  connect(ui->chbLogToFile, &QCheckBox::toggled, this, &TfrmLog::chbLogToFileClick);

  // Key preview: the form sees each key before whichever control has the focus; an open popup
  // menu keeps its keys, so Esc there closes the menu, not the window.
  InstallKeyPreview(this, [this](QObject* sender, char& key) { FormKeyPress(sender, key); });

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  tmrUpdate->start();
}

TfrmLog::~TfrmLog() {
  // Waits for a line being delivered on another thread; none reaches this window afterwards.
  // Without a log object there is nothing to unbind, and none is created for it.
  if (CLog* log = CSingleton<CLog>::Existing()) log->callbackLog.Unbind(this);
}

void TfrmLog::BindToLog() { CSingleton<CLog>::Instance()->callbackLog.Bind<&TfrmLog::OnLog>(this); }

void TfrmLog::OnLog(const char* text) {
  ScopedLock<Mutex> lock(mutex);
  AddEntry(clWindowText, std::string(text));
}

void TfrmLog::AddEntry(const QColor& color, const std::string& text) {
  entries.push_back({color, text});
  if (entries.size() > uiCapacity.load()) entries.pop_front();
}

void TfrmLog::tmrUpdateTimer() {
  ScopedLock<Mutex> lock(mutex);
  if (entries.empty()) return;

  const int selStart = view_->SelStart();
  const int selLength = view_->SelLength();
  const ViewLine firstLine = view_->FirstVisibleLine();
  UpdateGuard update(*view_);

  view_->BeginAppend("Courier New");
  for (const LogEntry& entry : entries) view_->Append(entry.color, entry.text);
  view_->EndAppend();
  entries.clear();

  const int64_t excess = int64_t{view_->LineCount()} - int64_t{uiCapacity.load()};
  if (excess > 0) view_->DeleteFirstLines(static_cast<int>(excess));

  view_->SetSelection(selStart, selLength);
  if (ui->chbAutoScroll->isChecked()) {
    view_->SetSelection(view_->TextLength(), 0);
    view_->ScrollCaret();
  } else {
    view_->ScrollToLine(firstLine);
  }
}

void TfrmLog::btnClearClick() { ui->redMain->clear(); }

void TfrmLog::miCopyClick() {
  // Paragraph breaks come out of a selection as U+2029; plain text wants line feeds.
  QString text = ui->redMain->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  SetClipboardText(text.toStdString());
}

void TfrmLog::miSaveToFileClick() {
  const std::string fileName = FormatDateTime("yyyymmdd_hhnnss", static_cast<std::time_t>(Now()));
  const std::string path = AskSaveFileName(
      this, fileName, {tr("Log files (*.log)"), tr("Text files (*.txt)"), tr("Any files (*)")},
      "log");
  if (path.empty()) return;
  SaveRtfFile(path, view_->ToRtfRuns());
}

void TfrmLog::chbLogToFileClick() {
  const bool on = ui->chbLogToFile->isChecked();
  appSettings.Logging.LogToFile = on;
  CSingleton<CLog>::Instance()->SetFile(on ? LogFileName() : std::string());
}

void TfrmLog::FormShow() { ui->chbLogToFile->setChecked(appSettings.Logging.LogToFile); }

void TfrmLog::FormKeyPress(QObject*, char& Key) {
  if (Key == 27) {
    Key = 0;
    close();
  }
}

void TfrmLog::FormResize() { ui->redMain->viewport()->update(); }

void TfrmLog::FormClose() {}

void TfrmLog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system (a restore from minimised), not from
  // showing the window.
  if (!event->spontaneous()) FormShow();
}

void TfrmLog::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TfrmLog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}
