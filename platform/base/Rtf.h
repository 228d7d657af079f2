// A small Rich Text Format writer: runs of text with a font, a size and a colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One stretch of text that shares its character attributes.
struct RtfRun {
  std::string font;     ///< font family name, e.g. "Courier New"
  int halfPoints = 20;  ///< font size in half points (16 is 8 pt); values below 1 become 1
  uint32_t rgb = 0;     ///< text colour 0xRRGGBB
  std::string text;     ///< UTF-8; '\n' ends a paragraph, '\t' is a tab, '\r' is dropped
};

/// The RTF document of `runs`, in order: a font table and a colour table listing each distinct
/// font and colour once, then the text. `\`, `{` and `}` are escaped, each character outside
/// printable ASCII is written as `\uN?` (characters beyond the BMP as their two UTF-16
/// surrogates), and an invalid UTF-8 byte as U+FFFD. No paragraph mark follows the last run
/// unless its text ends in '\n'. Pure ASCII output.
std::string RtfDocument(const std::vector<RtfRun>& runs);

/// Writes RtfDocument(runs) to the file `path` (UTF-8), replacing it as a whole: the old file
/// stays as it was if anything fails. A link at `path` stays and the file it names is replaced;
/// a folder, FIFO or device there is refused, never replaced. A file replaced keeps its mode
/// (and its owner and group where the system allows); a new one gets 0666 less the umask. Throws
/// std::runtime_error naming the path and the system's reason (a full disk, a file-size limit) when
/// the file cannot be created or written.
void SaveRtfFile(const std::string& path, const std::vector<RtfRun>& runs);
