/*
 * Checks bitmaps in memory: their limits, and what becomes of their pixels when they are resized,
 * converted, flattened or drawn onto one another. Most tests write raw bytes into a single row
 * with RowOf and compare the colours that come out, so the expected values also pin down the byte
 * order and default palette of each format.
 */
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pixels.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

using testing::ElementsAre;

// The bytes are in the format's own layout, so 24-bit pixels are given as blue, green, red.
TBitmap RowOf(int width, TPixelFormat format, const Bytes& bytes) {
  TBitmap bitmap(width, 1, format);
  ByteWriter(bitmap.ScanLine(0)).Copy(bytes);
  return bitmap;
}

TEST(Bitmap, RefusesSizesBeyondItsLimitsAndStaysAsItWas) {
  TBitmap bitmap(2, 1, pf1bit);
  // A side must stay below 1 << 20. The last pair keeps to that, but its area is just over 1 << 28
  // pixels.
  for (const auto& size : {std::pair(-1, 1), {1, -1}, {1 << 20, 1}, {0, 1 << 20}, {(1 << 14) + 1, 1 << 14}})
    EXPECT_THAT([&] { bitmap.SetSize(size.first, size.second); }, Raises<EInvalidGraphic>(SizeError));
  EXPECT_THAT([&] { bitmap.SetPixelFormat(pfCustom); }, Raises<EInvalidGraphic>("Invalid pixel format"));
  EXPECT_THROW(bitmap.ScanLine(1), EInvalidGraphic);
  EXPECT_EQ(bitmap.Width(), 2);
  // The longest side allowed, on the bitmap that refused all the others.
  bitmap.SetWidth((1 << 20) - 1);
}

TEST(Bitmap, GrowsInWhiteAroundItsPixels) {
  // Both halves of the byte hold index 2, red, but only the first is in the picture. Widening
  // brings the second into view, where it must turn white instead of showing the old red. White is
  // index 1 in this palette, neither the first nor the last.
  TBitmap bitmap = RowOf(1, pf4bit, {0x22});
  bitmap.SetPalette({3, {{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}}}});
  bitmap.SetWidth(2);
  bitmap.SetHeight(2);
  EXPECT_EQ(Shown(bitmap), (Picture{{Red, White}, {White, White}}));

  bitmap.Clear();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
}

TEST(Bitmap, EveryFormatShowsItsColoursAndKeepsThemInAWiderOne) {
  // In 0xFC00 the unused top bit is set and must not matter. In 0x0210 green and blue are 16 of
  // 31, which widens to 0x84. The 5-6-5 row survives in 5-5-5 because its channels are either
  // empty or full.
  const std::vector<std::tuple<TPixelFormat, Bytes, Picture, TPixelFormat>> cases{
      {pf1bit, {0x40}, {{Black, White}}, pf8bit},
      {pf4bit, {0x1F}, {{Gray(17), White}}, pf8bit},
      {pf8bit, {7, 200}, {{Gray(7), Gray(200)}}, pf24bit},
      {pf15bit, Join(LE16(0xFC00), LE16(0x0210)), {{Red, 0x008484}}, pf24bit},
      {pf16bit, Join(LE16(0x07E0), LE16(0x001F)), {{Green, Blue}}, pf15bit},
      {pf24bit, {1, 2, 3, 4, 5, 6}, {{0x030201, 0x060504}}, pf32bit},
  };
  for (const auto& [format, bytes, picture, other] : cases) {
    TBitmap bitmap = RowOf(2, format, bytes);
    EXPECT_EQ(Shown(bitmap), picture) << "format " << int{format};
    bitmap.SetPixelFormat(other);
    EXPECT_EQ(Shown(bitmap), picture) << "format " << int{format} << ", converted";
  }
}

TEST(Bitmap, FlatteningCarriesTheFourthByteAndBlendsNothing) {
  EXPECT_THAT(RowOf(1, pf32bit, {1, 2, 3, 4}).Flatten().ScanLine(0), ElementsAre(1, 2, 3, 4));
}

TEST(Bitmap, FlatteningWhitensTheTransparentColourInPlace) {
  // The 24-bit pixels mirror each other, so mixing up red and blue would whiten the wrong one.
  const std::vector<std::tuple<TPixelFormat, Bytes, TColor, std::uint32_t>> cases{
      {pf1bit, {0x40}, Rgb(0, 0, 0), White},
      {pf8bit, {7, 8}, Rgb(7, 7, 7), Gray(8)},
      {pf24bit, {1, 2, 3, 3, 2, 1}, Rgb(3, 2, 1), 0x010203},
  };
  for (const auto& [format, bytes, key, second] : cases) {
    TBitmap keyed = RowOf(2, format, bytes);
    keyed.SetTransparentColor(key);
    TBitmap flat = std::move(keyed).Flatten();
    EXPECT_EQ(flat.PixelFormat(), format);
    // Done only after the format has been checked, because LoadPixel is used here on 32-bit rows.
    flat.SetPixelFormat(pf32bit);
    EXPECT_THAT((std::array{LoadPixel(flat.ScanLine(0), 0), LoadPixel(flat.ScanLine(0), 1)}),
                ElementsAre(Opaque | White, Opaque | second));
  }
}

TEST(Canvas, ClipsWhatItDraws) {
  const TBitmap source = RowOf(3, pf8bit, {1, 2, 3});
  TBitmap target(2, 2, pf32bit);
  TCanvas canvas(target);
  // At -2 only the third pixel falls inside, at the left edge; at (1, 1) only the first does.
  canvas.Draw(-2, 0, source);
  canvas.Draw(1, 1, source);
  // All of these miss the target. -3 ends exactly at its edge, and INT_MAX would overflow if the
  // width were added to it.
  for (const auto& [x, y] : {std::pair(2, 0), {-3, 0}, {0, 2}, {0, -1}, {INT_MAX, INT_MAX}}) canvas.Draw(x, y, source);
  EXPECT_EQ(Shown(target), (Picture{{Gray(3), White}, {White, Gray(1)}}));
}

}  // namespace
}  // namespace tovrin::test
