/*
 * Checks TThunderDecoder, which unpacks 4-bit pixels from one-byte codes, on short streams with
 * known rows, once with ample room and once with at most one byte.
 */
#include "tests/decoders/Decoding.h"

namespace tovrin::test {
namespace {

TEST(ThunderScan, Codes) {
  struct Case {
    const char* name;
    std::uint32_t width;
    Bytes packed;
    Bytes rows;
  };
  // The two high bits choose the kind of code. In the first case 0xC5 sets 5, 0x49 holds the
  // differences 0, none and +1, and 0x01 repeats the last pixel once, which gives 5, 5, 6, 6. The
  // previous pixel starts at 0 in each row.
  for (const auto& [name, width, packed, rows] : std::vector<Case>{
           {"value, small differences, run", 4, {0xC5, 0x49, 0x01}, {0x55, 0x66}},
           {"large differences; each row starts anew", 3, {0xF6, 0xAF, 0x03}, {0x63, 0x20, 0x00, 0x00}},
           {"the other large differences", 4, {0x8A, 0x86}, {0x13, 0x31}},
           {"differences wrap", 4, {0x7E, 0x9C, 0x00, 0x01}, {0xFE, 0x11}},
           {"a run from an odd pixel", 8, {0xC7, 0x06, 0xC1}, {0x77, 0x77, 0x77, 0x71}},
           {"the longest run", 66, {0xC7, 0x3F, 0xC1, 0xC2}, Join(Bytes(32, 0x77), 0x12)},
           {"codes are cut at the end of the row", 2, {0xC7, 0x3F, 0x55, 0xC9, 0x01}, {0x77, 0x12, 0x99}},
           {"the data ends in the second row", 4, {0x04, 0xC3, 0x01}, {0x00, 0x00, 0x33}},
           {"no width", 0, {0xC1}, {}},
       }) {
    EXPECT_EQ(Decoded(TThunderDecoder(width), packed, 40), rows) << name;
    const std::size_t room = std::min<std::size_t>(rows.size(), 1);
    EXPECT_EQ(Decoded(TThunderDecoder(width), packed, room), Resized(rows, room)) << name;
  }
}

}  // namespace
}  // namespace tovrin::test
