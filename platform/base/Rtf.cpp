#include "platform/base/Rtf.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/base/Files.h"

namespace {

// Decodes one UTF-8 character at `i`, advancing `i`; a malformed sequence yields U+FFFD and
// consumes one byte, so decoding always makes progress.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  uint32_t cp = 0;
  uint32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  }
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return cp;
}

// \u takes a signed 16-bit number; the '?' after it is what a reader without Unicode shows.
void AppendUnicode(std::string& out, uint32_t unit) {
  out += "\\u";
  out += std::to_string(unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit));
  out += '?';
}

void AppendText(std::string& out, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    switch (cp) {
      case '\\':
      case '{':
      case '}':
        out += '\\';
        out += static_cast<char>(cp);
        break;
      case '\n':
        out += "\\par\n";
        break;
      case '\r':
        break;
      case '\t':
        out += "\\tab ";
        break;
      case 0x2028:  // a line break inside a paragraph
        out += "\\line ";
        break;
      default:
        if (cp >= 0x20 && cp < 0x7F) {
          out += static_cast<char>(cp);
        } else if (cp < 0x20 || cp == 0x7F) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(cp));
          out += hex;
        } else if (cp <= 0xFFFF) {
          AppendUnicode(out, cp);
        } else {
          const uint32_t v = cp - 0x10000;
          AppendUnicode(out, 0xD800 + (v >> 10));
          AppendUnicode(out, 0xDC00 + (v & 0x3FF));
        }
    }
  }
}

template <class T>
size_t IndexOf(std::vector<T>& table, const T& value) {
  auto it = std::find(table.begin(), table.end(), value);
  if (it != table.end()) return static_cast<size_t>(it - table.begin());
  table.push_back(value);
  return table.size() - 1;
}

}  // namespace

std::string RtfDocument(const std::vector<RtfRun>& runs) {
  std::vector<std::string> fonts;
  std::vector<uint32_t> colors;
  for (const RtfRun& run : runs) {
    IndexOf(fonts, run.font);
    IndexOf(colors, run.rgb & 0xFFFFFFu);
  }
  if (fonts.empty()) fonts.emplace_back("Courier New");

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
    AppendText(out, fonts[i]);
    out += ";}";
  }
  // Entry 0 of the colour table is the reader's automatic colour; ours start at 1.
  out += "}\n{\\colortbl ;";
  for (uint32_t rgb : colors) {
    out += "\\red" + std::to_string((rgb >> 16) & 0xFF) + "\\green" +
           std::to_string((rgb >> 8) & 0xFF) + "\\blue" + std::to_string(rgb & 0xFF) + ";";
  }
  out += "}\n";

  size_t font = SIZE_MAX, color = SIZE_MAX;
  int size = -1;
  for (const RtfRun& run : runs) {
    const size_t f = IndexOf(fonts, run.font);
    const size_t c = IndexOf(colors, run.rgb & 0xFFFFFFu) + 1;
    const int s = std::max(1, run.halfPoints);
    if (f != font || c != color || s != size) {
      font = f, color = c, size = s;
      out +=
          "\\f" + std::to_string(f) + "\\fs" + std::to_string(s) + "\\cf" + std::to_string(c) + ' ';
    }
    AppendText(out, run.text);
  }
  out += "}\n";
  return out;
}

void SaveRtfFile(const std::string& path, const std::vector<RtfRun>& runs) {
  const std::string document = RtfDocument(runs);
  std::string problem;
  // Through a link to the file it names, as an editor saves; a device or FIFO chosen in the
  // dialog is refused rather than replaced by a regular file. A file saved over keeps its
  // rights: a log the user keeps private stays private.
  if (WriteFileAtomically(path, document, WriteMode::ThroughLinks, 0666, problem,
                          NewRights::OfReplaced) != WriteStatus::Written) {
    throw std::runtime_error("Cannot save the log to \"" + path + "\": " + problem);
  }
}
