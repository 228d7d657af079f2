// A log window in a throwaway folder, bound to the log, with its controls found by name.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log/Log.h"
#include "logwindow/LogUnit.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "settings/Settings.h"
#include "tests/support/TestFiles.h"

class LogWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    exeName_.emplace(Path("ventrask"));
    appSettings.Logging.LogToFile = false;
    form = std::make_unique<TfrmLog>();
    redMain = form->findChild<QPlainTextEdit*>("redMain");
    chbAutoScroll = form->findChild<QCheckBox*>("chbAutoScroll");
    chbLogToFile = form->findChild<QCheckBox*>("chbLogToFile");
    btnClear = form->findChild<QPushButton*>("btnClear");
    ASSERT_TRUE(redMain && chbAutoScroll && chbLogToFile && btnClear);
    form->BindToLog();
  }

  void TearDown() override {
    form.reset();
    CSingleton<CLog>::Instance()->SetFile("");
    CSingleton<CLog>::Destroy();
  }

  std::string Path(const std::string& name) const { return folder / name; }

  static void Write(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) CSingleton<CLog>::Instance()->Write("%s", line.c_str());
  }

  // Numbered lines "<prefix><i>\n" for i in [from, to).
  static std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i < to; ++i) lines.push_back(prefix + std::to_string(i) + "\n");
    return lines;
  }

  std::string ViewText() const { return redMain->toPlainText().toStdString(); }

  size_t Queued() {
    ScopedLock<Mutex> lock(form->mutex);
    return form->entries.size();
  }

  void ShowForm() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  // The paragraph and wrapped line at the top of the view, read through the hit test and the
  // layout's own line lookup.
  std::pair<int, int> TopLine() const {
    const QTextCursor cursor = redMain->cursorForPosition(QPoint(2, 1));
    const QTextBlock block = cursor.block();
    const QTextLine line =
        block.layout()->lineForTextPosition(cursor.position() - block.position());
    return {block.blockNumber(), line.isValid() ? line.lineNumber() : -1};
  }

  // Scrolls so that the wrapped line `line` of paragraph `paragraph` is at the top. The plain
  // edit's scroll bar counts screen lines; a paragraph it has not laid out yet counts as one.
  void ScrollToScreenLine(int paragraph, int line) {
    const QTextBlock block = redMain->document()->findBlockByNumber(paragraph);
    redMain->document()->documentLayout()->blockBoundingRect(block);  // lays it out
    redMain->verticalScrollBar()->setValue(block.firstLineNumber() + line);
  }

  void Select(int start, int length) {
    QTextCursor cursor(redMain->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    redMain->setTextCursor(cursor);
  }

  TempFolder folder;
  std::unique_ptr<TfrmLog> form;
  QPlainTextEdit* redMain = nullptr;
  QCheckBox* chbAutoScroll = nullptr;
  QCheckBox* chbLogToFile = nullptr;
  QPushButton* btnClear = nullptr;

 private:
  std::optional<ScopedExeNameForTesting> exeName_;
};
