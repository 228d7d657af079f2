// The RTF writer's output, piece by piece.
#include <gtest/gtest.h>

#include "platform/base/Rtf.h"

namespace {

// The document body after the colour table.
std::string Body(const std::string& document) {
  // No \cf occurs in the font or colour table, so the first match is the first run's colour, just
  // past its \f and \fs words. A document without one comes back whole, so a failed comparison
  // shows all of it.
  const size_t start = document.find("\\cf");
  return start == std::string::npos ? document : document.substr(start);
}

}  // namespace

TEST(RtfTest, TextIsEscapedAndEncoded) {
  struct Row {
    const char* name;
    std::string text;
    std::string body;
  };
  // Code units above 0x7fff are written as signed 16-bit numbers: U+AC00 is 44032 - 65536 =
  // -21504, and U+1F600 splits into 0xD83D and 0xDE00, giving -10179 and -8704. Each undecodable
  // byte becomes U+FFFD, written as -3. The line break after \par ends that control word, so a "1"
  // behind it is not read as its parameter.
  const Row rows[] = {
      {"plain", "abc", "\\cf1 abc}\n"},
      {"specials", "a\\b{c}d", "\\cf1 a\\\\b\\{c\\}d}\n"},
      {"leading and repeated spaces", "  x  y", "\\cf1   x  y}\n"},
      {"line ends", "one\ntwo\n", "\\cf1 one\\par\ntwo\\par\n}\n"},
      {"carriage return dropped", "a\r\nb", "\\cf1 a\\par\nb}\n"},
      {"tab", "a\tb", "\\cf1 a\\tab b}\n"},
      {"latin-1", "caf\xc3\xa9", "\\cf1 caf\\u233?}\n"},
      {"above 0x7fff is negative", "\xea\xb0\x80", "\\cf1 \\u-21504?}\n"},
      {"beyond the BMP as surrogates", "\xf0\x9f\x98\x80", "\\cf1 \\u-10179?\\u-8704?}\n"},
      {"invalid UTF-8",
       "a\xff"
       "b\xc3",
       "\\cf1 a\\u-3?b\\u-3?}\n"},
      {"overlong UTF-8", "\xc0\xaf", "\\cf1 \\u-3?\\u-3?}\n"},
      {"control character", std::string("a\x01z", 3), "\\cf1 a\\'01z}\n"},
      {"digits after a control word", "\n1", "\\cf1 \\par\n1}\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Body(RtfDocument({{"Courier New", 16, 0, row.text}})), row.body);
  }
}

TEST(RtfTest, TablesListEachFontAndColourOnce) {
  // Colours are given as 0xRRGGBB. Fonts count from \f0, but the empty first entry of the colour
  // table takes index 0, so red is \cf1 and blue is \cf2.
  const std::string doc = RtfDocument({{"Courier New", 16, 0xFF0000, "r"},
                                       {"Courier New", 16, 0x0000FF, "b"},
                                       {"Tahoma", 20, 0xFF0000, "t"},
                                       {"Courier New", 16, 0x0000FF, "b2"}});
  EXPECT_EQ(doc.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_NE(
      doc.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}{\\f1\\fnil\\fcharset0 Tahoma;}}"),
      std::string::npos)
      << doc;
  EXPECT_NE(doc.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("\\f0\\fs16\\cf1 r\\f0\\fs16\\cf2 b\\f1\\fs20\\cf1 t\\f0\\fs16\\cf2 b2}"),
            std::string::npos)
      << doc;
  // Every byte is ASCII and the groups balance.
  int depth = 0;
  for (size_t i = 0; i < doc.size(); ++i) {
    ASSERT_LT(static_cast<unsigned char>(doc[i]), 0x80u);
    // A backslash takes the next byte with it, so an escaped brace does not count as a group.
    if (doc[i] == '\\') {
      ++i;
    } else if (doc[i] == '{') {
      ++depth;
    } else if (doc[i] == '}') {
      --depth;
    }
  }
  EXPECT_EQ(depth, 0);
}

TEST(RtfTest, EmptyDocumentIsValid) {
  const std::string doc = RtfDocument({});
  EXPECT_EQ(doc.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(doc.substr(doc.size() - 2), "}\n");
}
