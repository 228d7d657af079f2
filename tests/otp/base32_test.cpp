/*
 * Pins down what base32_decode returns, which bytes it writes and where it stops, mostly through
 * tables of inputs. The result is the number of bytes written, or -1 for invalid text, and output
 * comes in whole groups of five unless the capacity cuts it. Rows() supplies the general cases
 * that the Table test runs with ample room; the later tests shrink the length or the capacity
 * instead. Most buffers are filled with 0xAA beforehand, so a byte the decoder left alone can be
 * told from a zero it wrote.
 */
#include "otp/base32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct DecodeRow {
  const char* name;
  std::string text;
  int32_t expected;  // result; -1 for invalid text
  Bytes bytes;       // the output when expected >= 0
};

// Parentheses matter here: braces would make a list of the two elements n and 0 rather than n
// zeros.
Bytes Zeros(size_t n) { return Bytes(n, 0); }
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<DecodeRow>& Rows() {
  // "MY======" shows the padding count: two symbols and the first "=" make one group of 5, and the
  // other five "=" add 25, hence 30. Unpadded "MZXW6YTBOI" has ten symbols, so two started groups
  // and 10 bytes. In "77" the ten one-bits fill 0xFF and leave 0xC0. Texts with a NUL byte need
  // the explicit length, or the string would end there.
  static const std::vector<DecodeRow> rows = {
      {"empty", "", 0, {}},
      {"eight_A_one_group", "AAAAAAAA", 5, Zeros(5)},
      {"nine_A_two_groups", "AAAAAAAAA", 10, Zeros(10)},
      // RFC 4648 section 10 vectors, padded: data bytes, then zeros to the group's end, then five
      // zero bytes for every "=" after the first.
      {"rfc4648_f", "MY======", 30, Concat(Bytes{'f', 0, 0, 0, 0}, Zeros(25))},
      {"rfc4648_fo", "MZXQ====", 20, Concat(Bytes{'f', 'o', 0, 0, 0}, Zeros(15))},
      {"rfc4648_foo", "MZXW6===", 15, Concat(Bytes{'f', 'o', 'o', 0, 0}, Zeros(10))},
      {"rfc4648_foob", "MZXW6YQ=", 5, Bytes{'f', 'o', 'o', 'b', 0}},
      {"rfc4648_fooba", "MZXW6YTB", 5, Bytes{'f', 'o', 'o', 'b', 'a'}},
      {"rfc4648_foobar", "MZXW6YTBOI======", 35,
       Concat(Bytes{'f', 'o', 'o', 'b', 'a', 'r', 0, 0, 0, 0}, Zeros(25))},
      {"unpadded_foobar", "MZXW6YTBOI", 10, Bytes{'f', 'o', 'o', 'b', 'a', 'r', 0, 0, 0, 0}},
      {"lower_case", "mzxw6ytb", 5, Bytes{'f', 'o', 'o', 'b', 'a'}},
      {"mixed_case", "mZxW6yTb", 5, Bytes{'f', 'o', 'o', 'b', 'a'}},
      // A last symbol's bits beyond a whole byte stay in the next byte.
      {"single_symbol_top_bits", "7", 5, Bytes{0xF8, 0, 0, 0, 0}},
      {"two_symbols", "77", 5, Bytes{0xFF, 0xC0, 0, 0, 0}},
      {"all_values", "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", 20,
       Bytes{0x00, 0x44, 0x32, 0x14, 0xC7, 0x42, 0x54, 0xB6, 0x35, 0xCF,
             0x84, 0x65, 0x3A, 0x56, 0xD7, 0xC6, 0x75, 0xBE, 0x77, 0xDF}},
      {"pad_alone", "=", 5, Zeros(5)},
      {"pad_then_symbol", "=7", 10, Concat(Zeros(5), Bytes{0xF8, 0, 0, 0, 0})},
      {"five_symbols_three_pads", "MZXW6===", 15, Concat(Bytes{'f', 'o', 'o', 0, 0}, Zeros(10))},
      {"space", "MZXW 6YTB", -1, {}},
      {"leading_space", " MZXW6YTB", -1, {}},
      {"line_break", "MZXW6YTB\n", -1, {}},
      {"digit_0", "MZXW0YTB", -1, {}},
      {"digit_1", "1", -1, {}},
      {"digit_8", "8", -1, {}},
      {"digit_9", "AAAAAAAA9", -1, {}},
      {"hyphen", "AB-C", -1, {}},
      {"nul_byte", std::string("AB\0C", 4), -1, {}},
      {"byte_0x80", "AB\x80", -1, {}},
      {"byte_0xff", "\xff", -1, {}},
      {"latin1_lowercase_not_folded", "\xe9", -1, {}},
      {"invalid_after_pad", "MY=!", -1, {}},
      {"space_after_pad", "MY====== ", -1, {}},
  };
  return rows;
}

TEST(Base32Decode, Table) {
  for (const auto& row : Rows()) {
    SCOPED_TRACE(row.name);
    uint8_t out[1024 + 16];
    std::fill(std::begin(out), std::end(out), 0xAA);
    const int32_t n =
        base32_decode(out, 1024, row.text.data(), static_cast<uint32_t>(row.text.size()));
    // Fatal on a mismatch, because n is used as an index below and must first be known to equal
    // the row's small expected count.
    ASSERT_EQ(n, row.expected);
    if (n >= 0) {
      EXPECT_EQ(Bytes(out, out + n), row.bytes);
      EXPECT_EQ(out[n], 0xAA) << "wrote past the result";
    }
  }
}

TEST(Base32Decode, ReadsNoFurtherThanLength) {
  const char text[] = "MZXW6YTB!!!!";  // the junk lies past the length given
  uint8_t out[16];
  // Eight symbols give 5 bytes while the buffer holds 16, so a full output cannot hide an overrun:
  // reading on would meet "!" and return -1.
  EXPECT_EQ(base32_decode(out, sizeof out, text, 8), 5);
}

struct CapacityRow {
  const char* name;
  size_t symbols;
  std::string tail;
  int32_t expected;
};

TEST(Base32Decode, CapacityCut) {
  // 1632 symbols are 204 groups, or 1020 bytes, and fit. One more symbol starts group 205, whose
  // end at 1025 is past the capacity, so the result is cut to 1024. With 1640 symbols the output
  // is already full when the tail begins, so even junk there does not turn the result into -1.
  const CapacityRow rows[] = {
      {"1632_symbols_fill_204_groups", 1632, "", 1020},
      {"1633_symbols_cut_inside_last_group", 1633, "", 1024},
      {"1640_symbols", 1640, "", 1024},
      {"junk_after_1640_valid_symbols_unseen", 1640, " !\x80", 1024},
      {"more_symbols_after_1640", 1640, "ABCDEFGH", 1024},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string text(row.symbols, '7');
    text += row.tail;
    uint8_t out[1024 + 8];
    std::fill(std::begin(out), std::end(out), 0xAA);
    EXPECT_EQ(base32_decode(out, 1024, text.data(), static_cast<uint32_t>(text.size())),
              row.expected);
    EXPECT_EQ(out[1024], 0xAA) << "wrote past the capacity";
    // The last byte inside the capacity is written exactly when the result says so.
    EXPECT_EQ(out[1023] != 0xAA, row.expected == 1024);
  }
}

// Even with no room at all the first byte is validated, so "!" gives -1 at capacity 0. Once output
// has filled the capacity, later text is not judged: the "!" after eight symbols still gives 5.
TEST(Base32Decode, SmallCapacities) {
  struct Row {
    const char* name;
    int32_t capacity;
    const char* text;
    int32_t expected;
  } rows[] = {
      {"zero_capacity_valid", 0, "MZXW6YTB", 0},
      {"zero_capacity_invalid_first_byte", 0, "!", -1},
      {"three_of_five", 3, "MZXW6YTB", 3},
      {"invalid_beyond_full_output", 5, "MZXW6YTB!", 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    uint8_t out[8];
    std::fill(std::begin(out), std::end(out), 0xAA);
    EXPECT_EQ(base32_decode(out, row.capacity, row.text,
                            static_cast<uint32_t>(std::char_traits<char>::length(row.text))),
              row.expected);
    EXPECT_EQ(out[row.capacity], 0xAA);
  }
}

}  // namespace
