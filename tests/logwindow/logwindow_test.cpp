// The log window: queue and bounded view, scrolling, keys, the log-file box, copy and clear.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QMenu>

#include "platform/desktop/Clipboard.h"
#include "tests/logwindow/LogWindowFixture.h"

TEST_F(LogWindowTest, FormAsDesigned) {
  EXPECT_EQ(form->windowTitle(), "Log");
  EXPECT_EQ(form->size(), QSize(635, 294));
  // At least the designed least size, and room for the bottom row's texts.
  form->layout()->activate();
  EXPECT_GE(form->minimumSize().width(), 200);
  EXPECT_GE(form->minimumSize().height(), 80);
  EXPECT_GE(form->minimumSize().width(), form->layout()->minimumSize().width());
  // The desktop's UI font stands for the designed 8-point one.
  EXPECT_EQ(form->font(), QApplication::font());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->uiCapacity, 1000u);
  EXPECT_TRUE(redMain->isReadOnly());
  EXPECT_FALSE(redMain->isUndoRedoEnabled());
  EXPECT_EQ(redMain->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(redMain->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(btnClear->text(), "Clear");
  EXPECT_EQ(chbAutoScroll->text(), "Auto Scroll");
  EXPECT_TRUE(chbAutoScroll->isChecked());
  EXPECT_EQ(chbLogToFile->text(), "Log to file");
  EXPECT_FALSE(chbLogToFile->isChecked());
  auto* menu = form->findChild<QMenu*>("pmenuRichEdit");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "&Copy");
  EXPECT_EQ(menu->actions()[1]->text(), "Save to file");
  EXPECT_EQ(redMain->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Capacity, the queue and the view's line count, step by step: each step sets the capacity,
// writes its lines, runs one tick and checks the view.
TEST_F(LogWindowTest, QueueAndViewStayWithinCapacity) {
  struct Step {
    uint32_t capacity;
    std::vector<std::string> lines;
    std::string view;
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Row> rows = {
      {"more lines than the capacity between two ticks: only the newest",
       {{3, Numbered("line ", 1, 8), "line 5\nline 6\nline 7\n"}}},
      {"capacity 0: nothing is queued and the view stays",
       {{5, {"kept\n"}, "kept\n"}, {0, {"a\n", "b\n"}, "kept\n"}}},
      {"lines without a line end join on one line",
       {{1000, {"a", "b"}, "ab"}, {1000, {"c\n", "d"}, "abc\nd"}}},
      {"a lower capacity trims at the next tick with entries, not before",
       {{5, Numbered("", 1, 6), "1\n2\n3\n4\n5\n"},
        {2, {}, "1\n2\n3\n4\n5\n"},
        {2, {"6\n"}, "5\n6\n"}}},
      {"a line holding line breaks is several lines of the view",
       {{2, {"a\nb\nc\n"}, "b\nc\n"}, {2, {"d\ne"}, "d\ne"}}},
      {"a trailing line without line end counts as a line", {{2, {"1\n", "2\n", "3"}, "2\n3"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    btnClear->click();
    for (size_t i = 0; i < row.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = row.steps[i];
      form->uiCapacity = step.capacity;
      Write(step.lines);
      EXPECT_LE(Queued(), step.capacity);
      form->tmrUpdateTimer();
      EXPECT_EQ(Queued(), 0u);
      EXPECT_EQ(ViewText(), step.view);
    }
  }
}

TEST_F(LogWindowTest, EntriesKeepTheirColourInCourierNew) {
  {
    ScopedLock<Mutex> lock(form->mutex);
    form->AddEntry(Qt::red, "red ");
    form->AddEntry(TfrmLog::clWindowText, "plain\n");
  }
  form->tmrUpdateTimer();
  const QTextBlock block = redMain->document()->firstBlock();
  std::vector<std::pair<std::string, QTextCharFormat>> fragments;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    fragments.emplace_back(it.fragment().text().toStdString(), it.fragment().charFormat());
  }
  ASSERT_EQ(fragments.size(), 2u);
  EXPECT_EQ(fragments[0].first, "red ");
  EXPECT_EQ(fragments[0].second.foreground().color(), QColor(Qt::red));
  EXPECT_EQ(fragments[1].first, "plain");
  EXPECT_FALSE(fragments[1].second.hasProperty(QTextFormat::ForegroundBrush));
  for (const auto& [text, format] : fragments) {
    SCOPED_TRACE(text);
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontPointSize));
  }
}

TEST_F(LogWindowTest, EmptyTickLeavesViewSelectionAndScrollAlone) {
  ShowForm();
  Write(Numbered("line ", 0, 300));
  form->tmrUpdateTimer();
  for (bool autoScroll : {false, true}) {
    SCOPED_TRACE(autoScroll ? "Auto Scroll on" : "Auto Scroll off");
    chbAutoScroll->setChecked(autoScroll);
    Select(100, 25);
    QScrollBar* bar = redMain->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const std::string text = ViewText();
    const int value = bar->value();
    form->tmrUpdateTimer();
    EXPECT_EQ(ViewText(), text);
    EXPECT_EQ(redMain->textCursor().selectionStart(), 100);
    EXPECT_EQ(redMain->textCursor().selectionEnd(), 125);
    EXPECT_EQ(bar->value(), value);
  }
}

// A long view of short and long (wrapped) lines, scrolled so that the top of the view is inside
// a wrapped line: a tick keeps the selection and the paragraph and wrapped line at the top.
TEST_F(LogWindowTest, AutoScrollOffKeepsSelectionAndFirstVisibleLine) {
  struct Row {
    const char* name;
    uint32_t capacity;
    int newLines;
  };
  const Row rows[] = {
      {"view not full", 5000, 40},
      {"view full: the oldest lines go", 400, 42},
      {"more new lines than the view keeps", 400, 900},
  };
  ShowForm();
  chbAutoScroll->setChecked(false);
  // Every third line wraps; the counts below move whole groups of three out of the view, so a
  // long paragraph stays at number 150.
  const auto lines = [](int from, int to) {
    std::vector<std::string> result;
    for (int i = from; i < to; ++i) {
      result.push_back("line " + std::to_string(i) +
                       (i % 3 == 0 ? " words " + std::string(400, 'w') : "") + "\n");
    }
    return result;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    btnClear->click();
    form->uiCapacity = row.capacity;
    Write(lines(0, 400));
    form->tmrUpdateTimer();
    ASSERT_EQ(redMain->document()->blockCount(), 401);

    // Selecting scrolls to the selection, so select first. Paragraph 150 is a long one; put its
    // second wrapped line at the top.
    Select(1234, 56);
    QScrollBar* bar = redMain->verticalScrollBar();
    ScrollToScreenLine(150, 1);
    ASSERT_GT(redMain->document()->findBlockByNumber(150).layout()->lineCount(), 2);
    ASSERT_EQ(TopLine(), std::make_pair(150, 1));
    const int topPosition = redMain->cursorForPosition(QPoint(2, 1)).position();

    Write(lines(400, 400 + row.newLines));
    form->tmrUpdateTimer();

    EXPECT_EQ(TopLine(), std::make_pair(150, 1));
    EXPECT_EQ(redMain->textCursor().selectionStart(), 1234);
    EXPECT_EQ(redMain->textCursor().selectionEnd(), 1234 + 56);
    EXPECT_LT(bar->value(), bar->maximum());
    if (row.capacity > 1000) {
      // Same text: the same character at the top. (The scroll bar counts screen lines, and its
      // value may change as paragraphs above are laid out and found to wrap.)
      EXPECT_EQ(redMain->cursorForPosition(QPoint(2, 1)).position(), topPosition);
    }
  }
}

TEST_F(LogWindowTest, AutoScrollOnEndsAtTheEndWithoutSelection) {
  struct Row {
    const char* name;
    uint32_t capacity;
    int newLines;
  };
  const Row rows[] = {{"view not full", 5000, 20}, {"view full", 200, 50}};
  ShowForm();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    btnClear->click();
    form->uiCapacity = row.capacity;
    Write(Numbered("line ", 0, 200));
    form->tmrUpdateTimer();
    Select(10, 30);
    redMain->verticalScrollBar()->setValue(0);
    Write(Numbered("new ", 0, row.newLines));
    form->tmrUpdateTimer();
    const QTextCursor cursor = redMain->textCursor();
    EXPECT_FALSE(cursor.hasSelection());
    EXPECT_EQ(cursor.position(), redMain->document()->characterCount() - 1);
    EXPECT_GT(redMain->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(redMain->viewport()->rect().contains(redMain->cursorRect()))
        << redMain->cursorRect().y() << " in a view " << redMain->viewport()->height() << " high";
  }
}

TEST_F(LogWindowTest, EscHidesWhicheverControlHasTheFocus) {
  QWidget* const controls[] = {redMain, btnClear, chbAutoScroll, chbLogToFile};
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    ShowForm();
    form->activateWindow();
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
  }
}

// Esc in the view's popup menu closes the menu and leaves the window shown; the next Esc is the
// window's again.
TEST_F(LogWindowTest, EscInThePopupMenuClosesOnlyTheMenu) {
  ShowForm();
  form->activateWindow();
  redMain->setFocus();
  emit redMain->customContextMenuRequested(QPoint(5, 5));
  auto* menu = form->findChild<QMenu*>("pmenuRichEdit");
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, 5000));
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);  // to the open menu
  EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000));
  EXPECT_TRUE(form->isVisible());
  QTest::keyClick(redMain, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
}

TEST_F(LogWindowTest, CloseOnlyHides) {
  ShowForm();
  Write({"queued\n"});
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Queued(), 1u);
  form->tmrUpdateTimer();
  EXPECT_EQ(ViewText(), "queued\n");
}

TEST_F(LogWindowTest, LinesWrittenWhileHiddenAreThereWhenShown) {
  ASSERT_FALSE(form->isVisible());
  Write({"while hidden\n"});
  // The update timer runs whether the window is visible or not.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ViewText() == "while hidden\n"; }, 5000));
  ShowForm();
  EXPECT_EQ(ViewText(), "while hidden\n");
}

// Showing the window sets the box from the LogToFile setting; a change of the box, by code or by
// the user, sets the setting and points the log at the log file or at none.
TEST_F(LogWindowTest, LogToFileBoxFollowsTheSettingAndSwitchesTheFile) {
  const std::string logFile = Path("ventrask.log");
  CLog* log = CSingleton<CLog>::Instance();

  // Setting on, box off: the file is closed and opened again, and nothing written is lost.
  ASSERT_EQ(log->SetFile(logFile), 0);
  Write({"before\n"});
  appSettings.Logging.LogToFile = true;
  ShowForm();
  EXPECT_TRUE(chbLogToFile->isChecked());
  EXPECT_EQ(log->fileName, logFile);
  Write({"after\n"});
  form->hide();

  // Shown again with the setting still on: the box does not change and the file stays open.
  log->SetFile(Path("other.log"));
  ShowForm();
  EXPECT_EQ(log->fileName, Path("other.log"));
  form->hide();

  // The user unticks it: setting off, no log file.
  ShowForm();
  QTest::mouseClick(chbLogToFile, Qt::LeftButton, {}, QPoint(5, chbLogToFile->height() / 2));
  EXPECT_FALSE(chbLogToFile->isChecked());
  EXPECT_FALSE(appSettings.Logging.LogToFile);
  EXPECT_EQ(log->fileName, "");
  EXPECT_EQ(ReadFile(logFile), "before\nafter\n");

  // Setting off and box off: showing calls nothing in the log core.
  form->hide();
  ASSERT_EQ(log->SetFile(Path("third.log")), 0);
  ShowForm();
  EXPECT_EQ(log->fileName, Path("third.log"));
  EXPECT_FALSE(chbLogToFile->isChecked());

  // The user ticks it: setting on, the log at this build's log file.
  QTest::mouseClick(chbLogToFile, Qt::LeftButton, {}, QPoint(5, chbLogToFile->height() / 2));
  EXPECT_TRUE(appSettings.Logging.LogToFile);
  EXPECT_EQ(log->fileName, logFile);
  Write({"ticked\n"});
  log->SetFile("");
  EXPECT_EQ(ReadFile(logFile), "before\nafter\nticked\n");
}

TEST_F(LogWindowTest, CopyPutsTheSelectionAsPlainText) {
  Write({"first\n", "second\n", "third\n"});
  form->tmrUpdateTimer();
  struct Row {
    const char* name;
    int start;
    int length;
    std::string clipboard;
  };
  const Row rows[] = {
      {"within a line", 6, 3, "sec"},
      {"across lines", 3, 9, "st\nsecond"},
      {"empty selection", 4, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetClipboardText("old");
    Select(row.start, row.length);
    form->findChild<QAction*>("miCopy")->trigger();
    EXPECT_EQ(ClipboardText(), row.clipboard);
  }
  const ScopedClipboardFailureForTesting failing;
  EXPECT_THROW(form->miCopyClick(), std::runtime_error);
}

TEST_F(LogWindowTest, ClearEmptiesTheViewNotTheQueue) {
  Write({"shown\n"});
  form->tmrUpdateTimer();
  Write({"queued\n"});
  btnClear->click();
  EXPECT_EQ(ViewText(), "");
  EXPECT_EQ(Queued(), 1u);
  form->tmrUpdateTimer();
  EXPECT_EQ(ViewText(), "queued\n");
}

TEST_F(LogWindowTest, DestroyedWindowReceivesNothing) {
  CLog* log = CSingleton<CLog>::Instance();
  form.reset();
  EXPECT_FALSE(log->callbackLog);
  log->Write("after the window\n");  // would reach freed memory if still bound

  // A window that is not the receiver leaves the binding alone when it goes.
  form = std::make_unique<TfrmLog>();
  form->BindToLog();
  auto other = std::make_unique<TfrmLog>();
  other.reset();
  EXPECT_TRUE(log->callbackLog.BoundTo(form.get()));
}

// At the end of the program the log object goes first (the main window's destroy handler), the
// log window after it.
TEST_F(LogWindowTest, WindowDestroyedAfterTheLogBringsNoLogBack) {
  CSingleton<CLog>::Destroy();
  form.reset();
  EXPECT_EQ(CSingleton<CLog>::Existing(), nullptr);
}
