// Colour palettes in every layout, their fitting to the target depth, and grey ramps.
#include <gmock/gmock.h>

#include <numeric>

#include "tests/colour/Conversions.h"

namespace tovrin::test {
namespace {

// Red comes first here whatever the stored order was, so a palette can be compared with plain
// bytes.
Bytes Components(const TPalette& palette) {
  Bytes bytes;
  for (int i = 0; i < palette.Count; ++i)
    Append(bytes, Join(palette.At(i).Red, palette.At(i).Green, palette.At(i).Blue));
  return bytes;
}

Bytes Greys(const Bytes& levels) {
  Bytes bytes;
  for (const std::uint8_t level : levels) Append(bytes, Bytes(3, level));
  return bytes;
}

Bytes AllLevels() {
  Bytes levels(256);
  std::iota(levels.begin(), levels.end(), std::uint8_t{0});
  return levels;
}

TEST(ColorPalette, ReadsEveryLayout) {
  const Bytes stored{1, 2, 3, 4, 5, 6};
  const Bytes exchanged{3, 2, 1, 6, 5, 4};
  // Both bytes of a word are equal, so it reads the same in either byte order: 0x0101 is 257,
  // which comes down to 1 at 8 bits.
  const std::vector<Bytes> wordPlanes{{1, 1, 4, 4}, {2, 2, 5, 5}, {3, 3, 6, 6}};
  const std::tuple<TPaletteLayout, std::vector<Bytes>, Bytes> cases[] = {
      {plPacked8x3, {stored}, exchanged},
      {plPacked8x4, {{1, 2, 3, 9, 4, 5, 6, 9}}, exchanged},
      {plPlanar8x3, {{1, 4}, {2, 5}, {3, 6}}, stored},
      {plPlanar8x4, {{1, 4}, {2, 5}, {3, 6}}, stored},
      {plPacked16x3, {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}}, exchanged},
      {plPacked16x4, {{1, 1, 2, 2, 3, 3, 9, 9, 4, 4, 5, 5, 6, 6, 9, 9}}, exchanged},
      {plPlanar16x3, wordPlanes, stored},
      {plPlanar16x4, wordPlanes, stored},
  };
  const TColorManager manager;
  for (const auto& [layout, data, ifBlueFirst] : cases) {
    EXPECT_EQ(Components(manager.BuildColorPalette(Planes(data).Sources(), layout, 2, false)), stored) << int{layout};
    // The last argument exchanges red and blue in the packed layouts and has no effect on planes.
    EXPECT_EQ(Components(manager.BuildColorPalette(Planes(data).Sources(), layout, 2, true)), ifBlueFirst);
  }
  // 8 lies past the layouts listed above. The result keeps its two entries but leaves them black,
  // and there is no plane to read.
  EXPECT_EQ(Components(manager.BuildColorPalette({}, TPaletteLayout{8}, 2, false)), Bytes(6));
}

TEST(ColorPalette, FollowsByteOrderAndGamma) {
  const TColorManager manager = Manager({cmIndexed, 8, {cfSwapSampleBytes}}, {cmIndexed, 8, {cfGammaCorrect}});
  // With the high byte first, 129, 0 is 33024, and 33024 / 257 gives 128, which gamma turns into
  // 186. In the same way 512 gives 1 and then 21, and 1023 gives 3 and then 34.
  const Planes data({{129, 0}, {2, 0}, {3, 255}});
  EXPECT_EQ(Components(manager.BuildColorPalette(data.Sources(), plPlanar16x3, 1, false)), (Bytes{186, 21, 34}));
}

TEST(ColorPalette, FitsTheRescaledIndices) {
  const struct {
    int sourceBits, targetBits;
    Bytes levels;
    std::uint32_t count;
    Bytes expected;
  } cases[] = {
      {8, 8, AllLevels(), 300, AllLevels()},
      {8, 2, AllLevels(), 256, {0, 85, 170, 255}},
      {1, 2, {7, 9}, 2, {7, 7, 7, 9}},
      {2, 4, {1, 2, 3}, 3, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0}},
      {4, 16, {1, 2, 3}, 3, {1, 2, 3}},
      {16, 8, AllLevels(), 65536, AllLevels()},
      {16, 2, AllLevels(), 65536, {0, 85, 170, 255}},
  };
  for (const auto& c : cases) {
    const TColorManager manager = Manager({cmIndexed, c.sourceBits}, {cmIndexed, c.targetBits});
    // Below 16 bits, target entry t takes the colour of source index t * (source maximum) /
    // (target maximum), rounded down. From 2 to 4 bits that is t * 3 / 15, so entries 5 to 9 take
    // index 1, and entry 15 asks for index 3, which a palette of three lacks, and stays black.
    // Counts of 300 and 65536 are cut to 256 entries, which is what the plane holds.
    const TPalette palette =
        manager.BuildColorPalette(Planes({Greys(c.levels)}).Sources(), plPacked8x3, c.count, false);
    EXPECT_EQ(Components(palette), Greys(c.expected)) << c.sourceBits << " to " << c.targetBits;
  }
}

TEST(GrayPalette, SpansTheTargetDepth) {
  TColorManager manager;
  EXPECT_EQ(Components(manager.BuildGrayPalette(false)), Greys(AllLevels()));
  manager.SetTargetSampleCount(1);
  manager.SetTargetSampleBits(2);
  EXPECT_EQ(Components(manager.BuildGrayPalette(true)), Greys({255, 170, 85, 0}));
  manager.TargetFlags = {cfGammaCorrect};
  // The four levels stand 85 apart. Gamma lifts 85 to 155 and 170 to 212, while the ends stay.
  EXPECT_EQ(Components(manager.BuildGrayPalette(false)), Greys({0, 155, 212, 255}));
}

}  // namespace
}  // namespace tovrin::test
