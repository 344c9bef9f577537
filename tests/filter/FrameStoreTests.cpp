/*
 * Checks the way of a picture to the screen: MakeFrame turns a bitmap into a 32-bit frame of
 * limited size, LoadFrame does so from a file, StretchBilinear does the smooth scaling, and
 * CopyFrame writes the rows into a caller's buffer. Most pictures are painted from a function of x
 * and y, so expected pixels can be worked out by hand.
 */
#include "filter/FrameStore.h"

#include <xmmintrin.h>

#include <random>

#include "filter/StretchBilinear.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pixels.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

template <class Pixel>
TBitmap Painted(int width, int height, Pixel pixel) {
  TBitmap bitmap(width, height, pf32bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) StorePixel(bitmap.ScanLine(y), x, pixel(x, y));
  return bitmap;
}

TEST(MakeFrame, ShrinksTheLongerSideTo2000AndRoundsTheOtherToEven) {
  // Halves go to the even neighbour: 1001 / 2 = 500.5 gives 500, while 1003 / 2 = 501.5 gives 502.
  // A side of 2 * 2000 / 5000 = 0.8 still gives 1.
  const std::vector<std::array<int, 4>> cases{
      {2000, 7, 2000, 7}, {2001, 10, 2000, 10}, {4000, 1001, 2000, 500}, {1003, 4000, 502, 2000}, {5000, 2, 2000, 1}};
  for (const auto& [width, height, frameWidth, frameHeight] : cases) {
    const TBitmap frame = MakeFrame(TBitmap(width, height, pf1bit));
    EXPECT_EQ(std::tuple(frame.Width(), frame.Height(), frame.PixelFormat()),
              std::tuple(frameWidth, frameHeight, pf32bit));
  }
  // 2000 / 6000 rounds to a height of 0, which no frame can have.
  EXPECT_THROW(MakeFrame(TBitmap(6000, 1, pf1bit)), EInvalidGraphic);
  EXPECT_THROW(MakeFrame(TBitmap(0, 5, pf1bit)), EInvalidGraphic);
}

TEST(MakeFrame, EveryPixelFormatGivesTheFrameOfItsDrawing) {
  std::minstd_rand random(1);
  // Width 2503 forces shrinking, the others do not. With a height of 2 the frame has only two
  // rows, fewer than the three that StretchBilinear is shown to draw below.
  for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit})
    for (const auto& [width, height] : {std::pair(1, 9), {37, 9}, {2503, 9}, {2503, 2}}) {
      TBitmap bitmap(width, height, format), drawing(width, height, pf32bit);
      for (int y = 0; y < height; ++y)
        for (std::uint8_t& byte : bitmap.ScanLine(y)) byte = static_cast<std::uint8_t>(random() >> 8);
      TCanvas(drawing).Draw(0, 0, bitmap);

      const TBitmap frame = MakeFrame(std::move(bitmap));
      EXPECT_TRUE(Shown(frame) == Shown(MakeFrame(std::move(drawing))))
          << "format " << int{format} << ", width " << width;
      // The last byte of the row is the fourth byte of its last pixel, which must be opaque.
      EXPECT_EQ(frame.ScanLine(0).back(), 255);
    }
}

TEST(MakeFrame, ASliverShowsThePicture) {
  const Picture shown =
      Shown(MakeFrame(Painted(4000, 4, [](int x, int y) { return y < 2      ? Green
                                                                 : x < 2000 ? Red
                                                                            : Blue; })));
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_THAT((std::array{shown[0][0], shown[1][999], shown[1][1000]}), testing::ElementsAre(Green, Red, Blue));
}

TEST(LoadFrame, TakesNoNoticeOfTheHostsFloatingPointMode) {
  // This is a bitmap without a file header: 12 bytes of core header, two palette entries of 3
  // bytes, then 1001 rows of 4000 / 8 = 500 bytes.
  const Bytes header = Join(LE32(12), LE16(4000), LE16(1001), LE16(1), LE16(1));
  const TemporaryFile file("wide.bmp", Resized(header, 18 + 500 * 1001));
  // Setting only the rounding bits clears the exception masks, so even an inexact result would
  // trap. Rounding up would turn 500.5 into 501.
  const unsigned usual = _mm_getcsr(), upwardsAndTrapping = _MM_ROUND_UP;
  _mm_setcsr(upwardsAndTrapping);
  const int height = LoadFrame(file.Path).Height();
  const unsigned afterwards = _mm_getcsr();
  // The usual mode must be back before the expectations run, as they would otherwise work under
  // the trapping one.
  _mm_setcsr(usual);
  EXPECT_EQ(height, 500);
  EXPECT_EQ(afterwards, upwardsAndTrapping);
}

TEST(StretchBilinear, TruncatesItsFixedPointSums) {
  const TBitmap source = Painted(5, 4, [](int x, int) { return std::array{0U, 100U, 200U, 250U, 255U}[x]; });
  TBitmap target = Painted(3, 3, [](int, int) { return 0x07FFFFFFU; });
  StretchBilinear(source, target, 0, 0, 5, 4, 0, 0, 3, 2);
  EXPECT_EQ(Shown(target)[0][0], White) << "too small to draw";

  StretchBilinear(source, target, 0, 0, 5, 4, 0, 0, 3, 3);
  // The columns are read at 0, 1.33 and 2.67: 100 + 100 / 3 gives 133 and 200 + 2 * 50 / 3 gives
  // 233. The fourth byte of the target stays 7.
  EXPECT_THAT(target.ScanLine(2), testing::ElementsAre(0, 0, 0, 7, 133, 0, 0, 7, 233, 0, 0, 7));
}

TEST(StretchBilinear, WeighsAllFourNeighboursInsideItsRectangles) {
  const TBitmap source = Painted(7, 7, [](int x, int y) { return (30 * x) << 16 | (30 * y) << 8 | 7 * x * y; });
  TBitmap target(5, 5, pf32bit);
  StretchBilinear(source, target, 1, 1, 6, 6, 1, 1, 4, 4);
  const Picture shown = Shown(target);
  EXPECT_EQ(shown[0][0], White);
  EXPECT_EQ(shown[1][1], 0x1E1E07U);
  // Red is 30 * 2.25 = 67.5, cut to 0x43; green is 30 * 3.5 = 105, or 0x69; blue is 7 * 2.25 * 3.5
  // = 55.1, or 0x37.
  EXPECT_EQ(shown[3][2], 0x436937U) << "at 2.25, 3.5";
}

TEST(CopyFrame, WritesOnlyTheRowsAndOnlyIfAllFit) {
  const TBitmap frame = Painted(1, 2, [](int, int y) { return 0x01010101U * (y + 1); });
  Bytes buffer(12, 9);
  // The stride counts pixels, and the last row needs no padding: 8 + 4 = 12 bytes are just enough.
  // A stride below the width or one too large for the buffer is refused before anything is
  // written.
  EXPECT_FALSE(CopyFrame(frame, ByteSpan(buffer).first(11), 2, RowOrder::TopDown));
  EXPECT_FALSE(CopyFrame(frame, buffer, 0, RowOrder::TopDown));
  EXPECT_FALSE(CopyFrame(frame, buffer, INT_MAX, RowOrder::TopDown));
  EXPECT_EQ(buffer, Bytes(12, 9));

  EXPECT_TRUE(CopyFrame(frame, buffer, 2, RowOrder::TopDown));
  EXPECT_EQ(buffer, Join(Bytes(4, 1), Bytes(4, 9), Bytes(4, 2)));
  EXPECT_TRUE(CopyFrame(frame, buffer, 1, RowOrder::BottomUp));
  EXPECT_EQ(Resized(buffer, 8), Join(Bytes(4, 2), Bytes(4, 1)));
}

}  // namespace
}  // namespace tovrin::test
