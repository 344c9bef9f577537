/*
 * Checks TPCDDecoder on streams built by hand. A stream holds one or three code tables, then rows
 * that each begin with a sync and name a plane and a row, and a row numbered with the image height
 * ends it. Planes::Add pads the data, lets the decoder work on the three planes and records where
 * the stream stopped, so a test can see both the changed samples and the number of sectors read.
 */
#include "tests/decoders/Decoding.h"

namespace tovrin::test {
namespace {

constexpr int Rows = 6;

// The length is stored less one and the code is left-aligned in 16 bits, so the three bits 100
// become 2, 0x80, 0x00 before the residual.
Bytes Entry(int length, int code, int residual) { return Join(length - 1, BE16(code), residual); }

// 0 adds 5, 100 takes 128, 101 adds 127, and 11 is no code. The last two entries never match.
const Bytes LumaTable =
    Join(4, Entry(1, 0, 5), Entry(3, 0x8000, -128), Entry(3, 0xA000, 127), Entry(2, 0, 99), Entry(2, 0xC001, 99));

Bytes Row(int plane, int row, std::string_view codes = "") {
  return Join(0xFF, 0xFF, 0xFE, BE16(plane << 14 | row << 1), Bits(codes));
}

struct Planes {
  explicit Planes(std::size_t stride) : Luma(stride * Rows, 100), Chroma1(stride * Rows / 2, 100), Chroma2(Chroma1) {}

  // The data is padded to whole sectors.
  std::size_t Add(const Bytes& data) {
    TMemoryStream stream(Resized(data, (data.size() / 2048 + 1) * 2048));
    const std::array pointers{Luma.data(), Chroma1.data(), Chroma2.data()};
    // The source argument carries the three plane pointers instead of packed data, and the
    // residuals are added to those planes, so no output buffer is needed.
    const auto* source = reinterpret_cast<const std::uint8_t*>(pointers.data());
    std::uint8_t* dest = nullptr;
    const std::size_t added = TPCDDecoder(stream).Decode(source, dest, static_cast<int>(Luma.size() / Rows), Rows);
    Position = stream.Position();
    return added;
  }

  Bytes Luma, Chroma1, Chroma2;
  std::int64_t Position = 0;
};

TEST(PhotoCDHuffman, AddsClampedResidualsUpToTheNextSync) {
  Planes planes(1536);
  planes.Luma = Patched(planes.Luma, 1536, {100, 200, 10});
  const Bytes expected = Patched(Patched(planes.Luma, 1536, {0, 255, 15, 105}), 0, {105});
  // In row 1, 100 - 128 is clamped to 0 and 200 + 127 to 255. In row 0 the invalid 11 drops the
  // codes behind it, which leaves 4 + 1 = 5 samples.
  EXPECT_EQ(planes.Add(Join(LumaTable, 0x12, Bytes(2500, 0xFF), Row(0, 1, "100 101 0 0"), Row(0, 0, "0 11 00000"),
                            Row(2, 0, "0"), Row(1, Rows), Bytes(3000))),
            5U);
  EXPECT_EQ(planes.Luma, expected);
  EXPECT_EQ(planes.Chroma1, Planes(1536).Chroma1);  // it has no table at this width
  EXPECT_EQ(planes.Position, 4096);
}

TEST(PhotoCDHuffman, WideImagesHaveATableForEachPlane) {
  Planes planes(1537);
  const Bytes plain = planes.Chroma1;
  // A chroma plane has half as many rows, so image row 5 lands in its row 2, at 2 * 1537 = 3074.
  planes.Add(Join(LumaTable, 0, Entry(16, 0x1234, 1), 0, Entry(1, 0x8000, -2), Row(2, 5), 0x12, 0x34, Row(3, 0, "11"),
                  Row(0, Rows)));
  EXPECT_EQ(planes.Chroma1, Patched(plain, 3074, {101}));
  EXPECT_EQ(planes.Chroma2, Patched(plain, 0, {98, 98}));
}

TEST(PhotoCDHuffman, StaysInsideTheRowAndThePlanes) {
  Planes planes(2);
  planes.Add(Join(LumaTable, Row(0, 0, "00000000"), Row(0, Rows + 1, "0"), Row(0, Rows)));
  EXPECT_EQ(planes.Luma, Join(105, 105, Bytes(10, 100)));

  EXPECT_EQ(Planes(1537).Add(Join(LumaTable, LumaTable, LumaTable, Row(2, Rows + 1, "0"), Row(0, Rows))), 0U);
}

TEST(PhotoCDHuffman, ReadsNoSectorBehindTheEndingRow) {
  Planes planes(2);
  const Bytes end = Row(0, Rows);
  planes.Add(Join(Resized(LumaTable, 2047 - end.size()), end));
  EXPECT_EQ(planes.Position, 2048);
}

TEST(PhotoCDHuffman, Failures) {
  Planes planes(2);
  EXPECT_THROW(planes.Add(Join(LumaTable, Row(1, 0))), EAbort);
  // Codes have at most 16 bits. A longer one ends decoding before the rows, or else the lack of an
  // ending row would throw as it does below.
  for (const int length : {17, 256}) EXPECT_EQ(planes.Add(Join(0, Entry(length, 0, 5), Row(0, 0, "0"))), 0U);
  EXPECT_THROW(planes.Add(Join(LumaTable, Row(0, 0, "0"))), EReadError);
}

}  // namespace
}  // namespace tovrin::test
