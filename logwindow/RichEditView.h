// What the log window needs of its rich edit: selection, scrolling by paragraph and wrapped line,
// appending coloured text in one batch, and trimming the oldest paragraphs.
//
// The edit is a QPlainTextEdit holding a formatted document: each run keeps its own colour and
// font through its character format. Unlike QTextEdit, it lays out only the paragraphs it shows or
// scrolls past, so appending thousands of lines to a long view does not lay them all out.
#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
struct RtfRun;

/// The line at the top of the view: a paragraph (one log line up to its line break) and the
/// wrapped screen line inside it. The view scrolls by whole screen lines.
struct ViewLine {
  int paragraph = 0;    ///< 0-based paragraph number
  int wrappedLine = 0;  ///< 0-based screen line within the paragraph
  bool operator==(const ViewLine&) const = default;
};

/// An adapter over a QPlainTextEdit used as a read-only log view. Positions and lengths count
/// characters (UTF-16 units) of the document, each paragraph break counting one. The edit must
/// outlive the adapter. User-interface thread only.
class CRichEditView {
 public:
  explicit CRichEditView(QPlainTextEdit* edit);

  /// Number of characters in the view.
  int TextLength() const;
  /// Start of the selection (the caret when nothing is selected), 0..TextLength().
  int SelStart() const;
  /// Number of selected characters, 0 when nothing is selected.
  int SelLength() const;
  /// Selects `length` characters from `start`; both are clamped to the text. Does not scroll.
  void SetSelection(int start, int length);

  /// The line at the top of the view.
  ViewLine FirstVisibleLine() const;
  /// Scrolls so that `line` is at the top again, as far as the text reaches: a paragraph or
  /// wrapped line beyond the end stands for the last one.
  void ScrollToLine(const ViewLine& line);
  /// Scrolls the caret into view.
  void ScrollCaret();

  /// Number of paragraphs; a text ending in a line break has no extra empty one, "" has none.
  int LineCount() const;
  /// Deletes the first `count` paragraphs with their line breaks in one edit (all for
  /// count >= LineCount(), nothing for count <= 0).
  void DeleteFirstLines(int count);

  /// Starts a batch of Append calls whose text is set in the font family `fontFamily` at the
  /// control's size.
  void BeginAppend(const QString& fontFamily);
  /// Queues `text` (UTF-8; '\n' breaks the paragraph) in `color` (invalid: the view's text
  /// colour) for the end of the text.
  void Append(const QColor& color, std::string_view text);
  /// Inserts everything queued since BeginAppend at the end, in one edit block and without undo.
  void EndAppend();

  /// Stops repainting until the matching EndUpdate.
  void BeginUpdate();
  /// Repaints again (and once, now).
  void EndUpdate();

  /// The whole text as runs of equal font, size and colour for the RTF writer.
  std::vector<RtfRun> ToRtfRuns() const;

 private:
  struct Pending {
    QColor color;
    std::string text;
  };

  QPlainTextEdit* edit_;
  QString fontFamily_;
  std::vector<Pending> pending_;
};
