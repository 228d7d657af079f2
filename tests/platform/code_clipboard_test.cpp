// The clipboard that forgets the code: the copy goes after its time or at the end, and only while
// the clipboard still holds that very copy.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/desktop/Clipboard.h"

namespace {

constexpr int kWaitMs = 5000;

QTimer* ClearTimer(CodeClipboard& clipboard) {
  return clipboard.findChild<QTimer*>("tmrClearClipboard");
}

bool Marked() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->data("x-kde-passwordManagerHint") == "secret";
}

// What happens between the copy and its time, and what the clipboard holds afterwards.
TEST(CodeClipboard, ClearsOnlyItsOwnCopy) {
  struct Row {
    const char* name;
    int clearAfter;
    const char* copiedMeanwhile;  // by the user or another program; null: nothing
    std::string after;            // the clipboard's text once the time is up
    int cleared;                  // times the clearing was announced
  } rows[] = {
      {"the code goes after its time", 1, nullptr, "", 1},
      {"a text copied meanwhile stays", 1, "the user's text", "the user's text", 0},
      {"the code copied again by hand stays", 1, "123456", "123456", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetClipboardText("before");
    CodeClipboard clipboard;
    QSignalSpy cleared(&clipboard, &CodeClipboard::cleared);
    clipboard.SetClearAfter(row.clearAfter);
    clipboard.Copy("123456");
    EXPECT_EQ(ClipboardText(), "123456");
    EXPECT_TRUE(Marked()) << "kept out of clipboard managers' history";
    if (row.copiedMeanwhile != nullptr) SetClipboardText(row.copiedMeanwhile);
    ASSERT_TRUE(ClearTimer(clipboard)->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!ClearTimer(clipboard)->isActive(), kWaitMs);
    EXPECT_EQ(ClipboardText(), row.after);
    EXPECT_EQ(cleared.count(), row.cleared);
  }
}

TEST(CodeClipboard, ZeroKeepsTheCode) {
  CodeClipboard clipboard;
  clipboard.SetClearAfter(0);
  clipboard.Copy("123456");
  EXPECT_FALSE(ClearTimer(clipboard)->isActive());
  EXPECT_EQ(ClipboardText(), "123456");
}

TEST(CodeClipboard, EachCopyStartsTheTimeAgain) {
  CodeClipboard clipboard;
  clipboard.SetClearAfter(2);
  clipboard.Copy("123456");
  QTimer* timer = ClearTimer(clipboard);
  QTRY_VERIFY_WITH_TIMEOUT(timer->remainingTime() < 1500, kWaitMs);
  clipboard.Copy("654321");
  EXPECT_GT(timer->remainingTime(), 1500);
  EXPECT_EQ(ClipboardText(), "654321");
}

TEST(CodeClipboard, TheEndClearsTheCodeButNothingElse) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "another copy since" : "the code still there");
    auto clipboard = std::make_unique<CodeClipboard>();
    clipboard->SetClearAfter(0);  // never by the time: only the end clears
    clipboard->Copy("123456");
    if (replaced) SetClipboardText("the user's text");
    clipboard.reset();
    EXPECT_EQ(ClipboardText(), replaced ? "the user's text" : "");
  }
}

// With no code to copy, the clipboard gets the empty field's text, unmarked, and nothing is left
// to clear; an earlier code's time ends with it.
TEST(CodeClipboard, NoCodeLeavesAnEmptyText) {
  CodeClipboard clipboard;
  QSignalSpy cleared(&clipboard, &CodeClipboard::cleared);
  clipboard.SetClearAfter(30);
  clipboard.Copy("123456");
  clipboard.Copy("");
  EXPECT_EQ(ClipboardText(), "");
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(ClearTimer(clipboard)->isActive());
  EXPECT_FALSE(clipboard.ClearNow());
  EXPECT_EQ(cleared.count(), 0);
}

TEST(CodeClipboard, FailureKeepsTheClipboardAndStartsNoTime) {
  SetClipboardText("kept");
  CodeClipboard clipboard;
  clipboard.SetClearAfter(30);
  {
    const ScopedClipboardFailureForTesting failing;
    EXPECT_THROW(clipboard.Copy("123456"), std::runtime_error);
  }
  EXPECT_EQ(ClipboardText(), "kept");
  EXPECT_FALSE(ClearTimer(clipboard)->isActive());
}

}  // namespace
