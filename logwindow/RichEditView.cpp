#include "logwindow/RichEditView.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/base/Rtf.h"

namespace {

uint32_t Rgb(const QColor& color) { return static_cast<uint32_t>(color.rgb()) & 0xFFFFFFu; }

}  // namespace

CRichEditView::CRichEditView(QPlainTextEdit* edit) : edit_(edit) {}

int CRichEditView::TextLength() const { return edit_->document()->characterCount() - 1; }

int CRichEditView::SelStart() const { return edit_->textCursor().selectionStart(); }

int CRichEditView::SelLength() const {
  const QTextCursor cursor = edit_->textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void CRichEditView::SetSelection(int start, int length) {
  const int end = TextLength();
  const int from = std::clamp(start, 0, end);
  const int to = std::clamp(from + std::max(length, 0), from, end);
  QTextCursor cursor(edit_->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  // setTextCursor scrolls the caret into view; the caller decides the scroll position after.
  edit_->setTextCursor(cursor);
}

// The plain edit scrolls by screen lines: its scroll bar's value is the number of the top screen
// line counted over the whole document, the document's own line numbering of the paragraphs it has
// laid out (one line each for those it has not). Reading and setting it through the same numbering
// finds the top paragraph in logarithmic time and lays out nothing but that paragraph.
ViewLine CRichEditView::FirstVisibleLine() const {
  const QTextDocument* doc = edit_->document();
  const int top = edit_->verticalScrollBar()->value();
  QTextBlock block = doc->findBlockByLineNumber(top);
  if (!block.isValid()) block = doc->lastBlock();
  ViewLine result;
  result.paragraph = block.blockNumber();
  result.wrappedLine = std::max(0, top - block.firstLineNumber());
  return result;
}

void CRichEditView::ScrollToLine(const ViewLine& line) {
  QTextDocument* doc = edit_->document();
  QTextBlock block = doc->findBlockByNumber(std::max(line.paragraph, 0));
  if (!block.isValid()) block = doc->lastBlock();
  // Lays the paragraph out, so that its line count is its real one and not the one-line guess.
  doc->documentLayout()->blockBoundingRect(block);
  const int wrapped = std::clamp(line.wrappedLine, 0, std::max(block.lineCount() - 1, 0));
  edit_->verticalScrollBar()->setValue(block.firstLineNumber() + wrapped);
}

void CRichEditView::ScrollCaret() { edit_->ensureCursorVisible(); }

int CRichEditView::LineCount() const {
  const QTextDocument* doc = edit_->document();
  return doc->blockCount() - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

void CRichEditView::DeleteFirstLines(int count) {
  if (count <= 0) return;
  QTextDocument* doc = edit_->document();
  QTextCursor cursor(doc);
  const QTextBlock next = doc->findBlockByNumber(count);
  if (next.isValid()) {
    cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
  } else {
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
}

void CRichEditView::BeginAppend(const QString& fontFamily) {
  fontFamily_ = fontFamily;
  pending_.clear();
}

void CRichEditView::Append(const QColor& color, std::string_view text) {
  // Neighbours of one colour become one insertion: a log is mostly one colour, and each
  // insertion costs far more than its length.
  if (!pending_.empty() && pending_.back().color == color) {
    pending_.back().text.append(text);
  } else {
    pending_.push_back({color, std::string(text)});
  }
}

void CRichEditView::EndAppend() {
  if (pending_.empty()) return;
  QTextCursor cursor(edit_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (const Pending& run : pending_) {
    QTextCharFormat format;
    format.setFontFamilies({fontFamily_});
    // Laying out the new lines is most of a tick; skipping the shaper where the script does not
    // need it (log text is mostly Latin) cuts that by a third. Scripts that need shaping get it.
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    if (run.color.isValid()) format.setForeground(run.color);
    cursor.insertText(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())),
                      format);
  }
  cursor.endEditBlock();
  pending_.clear();
  pending_.shrink_to_fit();
}

void CRichEditView::BeginUpdate() { edit_->setUpdatesEnabled(false); }

void CRichEditView::EndUpdate() { edit_->setUpdatesEnabled(true); }

std::vector<RtfRun> CRichEditView::ToRtfRuns() const {
  const QFont base = edit_->font();
  const QColor text = edit_->palette().color(QPalette::Text);
  std::vector<RtfRun> runs;
  const auto add = [&](const QTextCharFormat& format, const QString& s) {
    RtfRun run;
    const QStringList families = format.fontFamilies().toStringList();
    run.font = (families.isEmpty() ? base.family() : families.first()).toStdString();
    const qreal points =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : base.pointSizeF();
    run.halfPoints = static_cast<int>(std::lround(points * 2));
    run.rgb =
        Rgb(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : text);
    run.text = s.toStdString();
    if (!runs.empty() && runs.back().font == run.font && runs.back().rgb == run.rgb &&
        runs.back().halfPoints == run.halfPoints) {
      runs.back().text += run.text;
    } else {
      runs.push_back(std::move(run));
    }
  };
  const QTextDocument* doc = edit_->document();
  for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid()) add(fragment.charFormat(), fragment.text());
    }
    if (block.next().isValid()) {
      if (runs.empty()) add(block.charFormat(), QString());
      runs.back().text += '\n';
    }
  }
  return runs;
}
