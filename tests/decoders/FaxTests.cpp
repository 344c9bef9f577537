/*
 * Checks the two fax decoders on short rows spelled as code words, where a 1 in the decoded rows
 * is black. ExpectCases packs the text, decodes it as it is and with the bits of each byte
 * reversed, and compares both the rows and the number of bytes that the decoder claims. Group 3
 * data need an end of line before the first row, while Modified Huffman data do without.
 */
#include <string>

#include "tests/decoders/Decoding.h"

namespace tovrin::test {
namespace {

// The number in a name is the length of the run. Bits skips the space at the end, which just keeps
// the codes apart.
const std::string EOL = "000000000001 ", BadCode = "000000001 ";
const std::string White0 = "00110101 ", White2 = "0111 ", White3 = "1000 ", White8 = "10011 ", White64 = "11011 ";
const std::string Black2 = "11 ", Black6 = "0010 ", Black8 = "000101 ", Black13 = "00000100 ", Black64 = "0000001111 ";

struct Case {
  const char* name;
  std::uint32_t width;
  std::string codes;
  Bytes rows;
  // The bytes that the decoder claims, fewer than rows.size() when rows are missing. The rest of
  // the room is then cleared, though part of an unfinished row may stand in it.
  std::size_t produced = rows.size();
};

// Each case holds for both orders of the bits.
template <class Decoder>
void ExpectCases(const std::vector<Case>& cases, bool wordAligned = false) {
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      Bytes packed = Bits(c.codes);
      if (reversed) std::ranges::transform(packed, packed.begin(), ReverseBits);
      Bytes rows(c.rows.size(), Untouched);
      EXPECT_EQ(Decoder(0, reversed, wordAligned, c.width).DecodeInto(packed, rows), c.produced) << c.name;
      EXPECT_EQ(rows, c.rows) << c.name;
    }
  }
}

// Where a code takes zeros from the end of line, the lone 1 and the first 0 form 10, which is
// black 3. The row becomes 0x38, and the marker must be recognised with the ten zeros that are
// left. Pixels missing from a short row are white, and a run too long is cut at the width.
TEST(Fax, Group3) {
  ExpectCases<TCCITTFax3Decoder>({
      {"white", 8, EOL + White8, {0}},
      {"black across bytes, ending on the last bit", 16, EOL + White3 + Black13, {0x1F, 0xFF}},
      {"make-up code", 68, EOL + White64 + White2 + Black2, Join(Bytes(8), 0x30)},
      {"fill bits", 8, "0000" + EOL + White0 + Black8 + "00000" + EOL + White2 + Black6, {0xFF, 0x3F}},
      {"an early end of line", 8, EOL + White2 + Black2 + EOL + White0 + Black8, {0x30, 0xFF}},
      {"a bad code", 8, EOL + White2 + Black2 + BadCode + "1101" + EOL + White0 + Black8, {0x30, 0xFF}},
      {"fill bits behind a short row", 8, EOL + White2 + Black2 + "000" + EOL + White0 + Black8, {0x30, 0xFF}},
      {"a code that takes zeros from the end of line", 8, EOL + White2 + "1" + EOL + White0 + Black8, {0x38, 0xFF}},
      {"the same, completing its row", 5, EOL + White2 + "1" + EOL + White0 + Black8, {0x38, 0xF8}},
      {"a row without codes", 8, EOL + EOL + White0 + Black8, {0, 0xFF}},
      {"an end of line after a make-up code", 72, EOL + White0 + Black64 + EOL + White2 + Black2 + EOL,
       Join(Bytes(8, 0xFF), 0, 0x30, Bytes(8))},
      {"a run too long", 4, EOL + White2 + Black13 + EOL + White8, {0x30, 0}},
      {"room for half a row", 16, EOL + White3 + Black13 + EOL + White8, {0x1F}},
      {"data for one row and a half", 8, EOL + White8 + EOL + White2 + Black2, {0, 0x30, 0}, 1},
      {"no end of line", 8, White0 + Black8, {0}, 0},
      {"no width", 0, EOL + White8, {0}, 0},
  });
}

TEST(Fax, TwoDimensionalDataYieldsNothing) {
  Bytes row(1);
  EXPECT_EQ(TCCITTFax3Decoder(1, false, false, 8).DecodeInto(Bits(EOL + "1" + White8), row), 0U);
  EXPECT_EQ(TCCITTFax3Decoder(4, false, false, 8).DecodeInto(Bits(EOL + White8), row), 1U);
}

// The 111 behind the first row fills its byte and must not be read as a code. A bad code acts as a
// run of no length, so the black code after it is read in the right table.
TEST(Fax, ModifiedHuffman) {
  ExpectCases<TCCITTMHDecoder>({
      {"rows begin on bytes", 8, White8 + "111" + White2 + Black6 + White0 + Black8, {0, 0x3F, 0xFF}},
      {"bad codes only switch the colour", 8, BadCode + Black2 + EOL + Black6, {0xFF}},
      {"more rows than room", 8, White2 + Black6 + White2 + Black6, {0x3F}},
      {"fewer rows than room", 8, White2 + Black6, {0x3F, 0}, 1},
  });
}

// A row that takes an odd number of bytes is followed by one filler byte, and a row of 16 bits by
// none. In the last case the data end where the filler would be.
TEST(Fax, WordAlignedRows) {
  const std::string ones = "11111111";
  ExpectCases<TCCITTMHDecoder>(
      {
          {"after an odd byte", 8, White2 + Black6 + ones + White0 + Black8, {0x3F, 0xFF}},
          {"after an even byte", 8, White0 + Black8 + "11" + White2 + Black6, {0xFF, 0x3F}},
          {"no byte to skip", 8, White2 + Black6, {0x3F, 0}, 1},
      },
      true);
}

}  // namespace
}  // namespace tovrin::test
