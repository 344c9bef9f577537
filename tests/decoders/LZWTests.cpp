#include <string>

#include "tests/decoders/Decoding.h"

namespace tovrin::test {
namespace {

// So many codes of one width.
struct Codes {
  int width;
  std::vector<int> values;
};

Bytes Pack(const std::vector<Codes>& groups, BitOrder order) {
  std::string text;
  for (const auto& [width, values] : groups)
    for (const int value : values)
      for (int i = 0; i < width; ++i)
        text += (value >> (order == BitOrder::LowFirst ? i : width - 1 - i) & 1) ? '1' : '0';
  Bytes bytes = Bits(text);
  if (order == BitOrder::LowFirst) std::ranges::transform(bytes, bytes.begin(), ReverseBits);
  return bytes;
}

Bytes FromTIFF(const std::vector<Codes>& codes, std::size_t room = 5000) {
  return Decoded(TTIFFLZWDecoder(), Pack(codes, BitOrder::HighFirst), room);
}

Bytes FromGIF(std::uint8_t minimumCodeSize, const std::vector<Codes>& codes) {
  return Decoded(TGIFLZWDecoder(minimumCodeSize), Pack(codes, BitOrder::LowFirst), 5000);
}

Codes Same(int width, int count, int value) { return {width, std::vector<int>(count, value)}; }

TEST(LZW, TIFFCodes) {
  EXPECT_EQ(FromTIFF({{9, {256, 65, 66, 258, 257, 67}}}), Join("ABAB"));
  EXPECT_EQ(FromTIFF({{9, {65, 66, 256, 67, 68, 258}}}), Join("ABCDCD"));
  // Undefined codes are dropped; the first code has no string before it to define one.
  EXPECT_EQ(FromTIFF({{9, {256, 65, 66, 261, 258, 257}}}), Join("ABAB"));
  EXPECT_EQ(FromTIFF({{9, {256, 258, 65, 258, 257}}}), Join("AAA"));
}

TEST(LZW, GIFCodes) {
  EXPECT_EQ(FromGIF(2, {{3, {4, 1, 6, 5}}}), (Bytes{1, 1, 1}));
  // Codes behind the end code count, the padding of the last byte does not.
  EXPECT_EQ(FromGIF(2, {{3, {4, 1, 5, 2, 4, 4, 4, 5}}}), (Bytes{1, 2}));
  EXPECT_EQ(FromGIF(2, {{3, {4, 1, 5}}}), (Bytes{1}));
  // The last code ends on the last bit.
  EXPECT_EQ(FromGIF(3, {{4, {8, 1, 2, 3}}}), (Bytes{1, 2, 3}));
  EXPECT_EQ(FromGIF(1, {{2, {2, 1}}, {3, {0, 4, 3}}}), (Bytes{1, 0, 1, 0}));
  for (const std::uint8_t size : Bytes{12, 32, 255}) EXPECT_EQ(FromGIF(size, {{13, {1, 2, 3}}}), Bytes{});
}

// The table fills up, its last entry being 1, 2. Any later string would overwrite that with another.
TEST(LZW, CodesWidenInTimeAndAFullTableStays) {
  const Codes end{12, {2, 3, 4, 4095, 5, 4095, 256}};
  const Codes afterClear{9, {6, 258, 257}};
  const Bytes expected = Join(Bytes(3838, 1), 2, 3, 4, 1, 2, 5, 1, 2, 6, 6, 6);
  EXPECT_EQ(FromTIFF({Same(9, 254, 1), Same(10, 512, 1), Same(11, 1024, 1), Same(12, 2048, 1), end, afterClear}),
            expected);
  EXPECT_EQ(FromGIF(8, {Same(9, 255, 1), Same(10, 512, 1), Same(11, 1024, 1), Same(12, 2047, 1), end, afterClear}),
            expected);
}

// Each code is the one being defined, so the strings grow from 2 to 40 bytes.
TEST(LZW, StringsAreCutAtTheEndOfTheRoom) {
  Codes codes{9, {7}};
  for (int code = 258; code < 297; ++code) codes.values.push_back(code);
  for (std::size_t room = 0; room < 860; ++room)
    ASSERT_EQ(FromTIFF({codes}, room), Bytes(std::min<std::size_t>(room, 820), 7));
}

}  // namespace
}  // namespace tovrin::test
