// The manager's settings, its refusals, and when a change takes effect.
#include <gmock/gmock.h>

#include "tests/colour/Conversions.h"
#include "tests/support/Raises.h"

namespace tovrin::test {
namespace {

constexpr auto Refused = Raises<EColorConversionError>;
constexpr const char* NoMethod = "Color conversion failed. Could not find a proper method.";

// One manager serves all four conversions, so a converter picked for an earlier row must give way
// once a setting changes, even where the change is a plain assignment to TargetFlags. The gamma
// results fit 255 * (v / 255)^(1 / 2.2): 1 gives 20.5, stored as 21, and 128 gives 186.
TEST(ColorManager, StartsWithRGBToBGRAndFollowsEachChange) {
  TColorManager manager;
  EXPECT_EQ(Convert(manager, {{1, 2, 3}}, 3), (Bytes{3, 2, 1}));
  manager.SetTargetColorModel(cmRGB);
  EXPECT_EQ(Convert(manager, {{1, 2, 3}}, 3), (Bytes{1, 2, 3}));
  manager.TargetFlags = {cfGammaCorrect};
  EXPECT_EQ(Convert(manager, {{1, 2, 128}}, 3), (Bytes{21, 28, 186}));
  manager = {};
  EXPECT_EQ(Convert(manager, {{1, 2, 3}}, 3), (Bytes{3, 2, 1}));
}

TEST(ColorManager, RefusesSettingsOutOfRangeAndKeepsTheOldOnes) {
  const auto badDepth = Refused("Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.");
  const auto badCount = Refused("Sample count per pixel does not correspond to the given color scheme.");
  TColorManager manager;
  manager.SetSourceSampleBits(5);
  EXPECT_THAT([&] { manager.SetSourceSampleBits(0); }, badDepth);
  // 264 would turn into a valid 8 if it were cut to a byte before the check.
  EXPECT_THAT([&] { manager.SetSourceSampleBits(256 + 8); }, badDepth);
  EXPECT_THAT([&] { manager.SetTargetSampleBits(17); }, badDepth);
  EXPECT_THAT([&] { manager.SetSourceSampleCount(0); }, badCount);
  EXPECT_THAT([&] { manager.SetTargetSampleCount(5); }, badCount);
  // A refused call leaves the earlier value in place: the 5 set above and the default count of 3.
  EXPECT_EQ(manager.SourceSampleBits(), 5);
  EXPECT_EQ(manager.TargetSampleCount(), 3);
}

TEST(ColorManager, NamesThePixelFormatOfEitherSide) {
  const std::tuple<int, int, TPixelFormat> cases[] = {
      {1, 1, pf1bit},   {1, 2, pf4bit},   {1, 4, pf4bit},   {1, 5, pfCustom}, {1, 7, pfCustom},
      {1, 8, pf8bit},   {1, 16, pf8bit},  {2, 8, pfCustom}, {3, 5, pf15bit},  {3, 6, pf24bit},
      {3, 16, pf24bit}, {4, 7, pfCustom}, {4, 8, pf32bit},
  };
  for (const auto& [count, bits, format] : cases) {
    TColorManager manager;
    manager.SetTargetSampleCount(count);
    manager.SetTargetSampleBits(bits);
    EXPECT_EQ(manager.QueryPixelFormat(TColorManager::TargetSide), format) << count << " x " << bits;
    // The loop sets the target alone, so the source keeps its default of three samples of 8 bits.
    EXPECT_EQ(manager.QueryPixelFormat(TColorManager::SourceSide), pf24bit);
  }
}

TEST(ColorManager, RefusesEveryRowThatItCannotConvert) {
  const char* mismatch = "Conversion between indexed and non-indexed pixel formats is not supported.";
  const std::tuple<Side, Side, const char*> cases[] = {
      {{cmGrayAlpha}, {cmGrayAlpha}, mismatch},
      {{cmRGB}, {cmIndexed}, mismatch},
      {{cmIndexed}, {cmBGR}, mismatch},
      {{cmRGB}, {cmGrayAlpha}, NoMethod},
      {{cmCMY}, {cmBGR}, NoMethod},
      {{cmUnknown}, {cmBGR}, NoMethod},
      {{cmGray, 16}, {cmGray, 4}, NoMethod},
      {{cmGray, 12}, {cmGray, 16}, NoMethod},
      {{cmGrayAlpha, 4}, {cmGray}, NoMethod},
      {{cmRGB, 4}, {cmBGR}, NoMethod},
      {{cmCMYK}, {cmBGR, 5}, NoMethod},
      {{cmIndexed, 3}, {cmIndexed, 4}, NoMethod},
      {{cmIndexed, 12}, {cmIndexed, 12}, NoMethod},
      {{cmIndexed, 16}, {cmIndexed, 7}, NoMethod},
      {{cmIndexed, 9}, {cmIndexed, 16}, NoMethod},
  };
  for (const auto& [source, target, message] : cases) {
    SCOPED_TRACE(testing::Message() << "model " << int{source.Model} << ", " << source.Bits << " bits");
    TColorManager manager = Manager(source, target);
    // The second row meets the same manager after a refusal, which must not have left behind a
    // converter that a later row would use.
    for (int row = 0; row < 2; ++row) EXPECT_THAT([&] { Convert(manager, {Bytes(8)}, 8); }, Refused(message));
  }
}

TEST(ColorManager, RefusesARowThatLacksAPlane) {
  TColorManager manager = Manager({cmRGBA}, {cmBGRA});
  // Several pointers mean one plane per sample, and RGBA needs four of them.
  EXPECT_THAT([&] { Convert(manager, {{1}, {2}, {3}}, 4); }, Refused(NoMethod));
}

TEST(ColorManager, TakesAlphaFromTheModelsOnlyWhenItChoosesAConverter) {
  TColorManager manager = Manager({cmRGBA, 8, {cfSwapSampleBytes}}, {cmBGR, 8, {cfHasAlpha}});
  // A row of no pixels still makes the manager choose its converter. That adds cfHasAlpha for
  // RGBA, removes it for BGR and keeps the unrelated cfSwapSampleBytes.
  manager.ConvertPixelRow({}, nullptr, 0, AllPixels);
  EXPECT_EQ(manager.SourceFlags, (TConversionFlags{cfHasAlpha, cfSwapSampleBytes}));
  EXPECT_EQ(manager.TargetFlags, TConversionFlags{});

  manager.SourceFlags = {};
  // Setting the depth to the 8 it already has is no change, so alpha is not derived from RGBA
  // again. The source pixels are then three bytes long, and the second one starts at the value 4,
  // not 5.
  manager.SetSourceSampleBits(8);
  EXPECT_EQ(Convert(manager, {{1, 2, 3, 4, 5, 6}}, 6, 2), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(ColorManager, ChecksSubsampling) {
  const auto invalid = Refused("Subsampling value is invalid. Allowed are 1, 2 and 4.");
  TColorManager manager;
  EXPECT_NO_THROW(manager.SetYCbCrCoding({}, 4, 2));
  // The pair 3, 4 breaks both rules, and the message shows that the allowed values are checked
  // before their order.
  EXPECT_THAT([&] { manager.SetYCbCrCoding({}, 3, 4); }, invalid);
  EXPECT_THAT([&] { manager.SetYCbCrCoding({}, 2, 0); }, invalid);
  EXPECT_THAT([&] { manager.SetYCbCrCoding({}, 1, 2); },
              Refused("Vertical subsampling value must be <= horizontal subsampling value."));
}

TEST(ColorManager, NewLumaCoefficientsCountFromTheNextChange) {
  TColorManager manager = Manager({cmYCbCr}, {cmRGB});
  const Bytes pixel{0, 255, 255};
  EXPECT_EQ(Convert(manager, {pixel}, 3), (Bytes{178, 0, 225}));
  // A single coefficient replaces the first and leaves the others. Once the converter is chosen
  // anew, red goes from 127 * 2 * (1 - 0.299) = 178 to 127 * 2 * (1 - 0.5) = 127, while blue stays
  // at 225.
  manager.SetYCbCrCoding(std::array{0.5F}, 1, 1);
  EXPECT_EQ(Convert(manager, {pixel}, 3), (Bytes{178, 0, 225}));
  manager.SetSourceSampleCount(4);
  EXPECT_EQ(Convert(manager, {pixel}, 3), (Bytes{127, 0, 225}));
}

TEST(ColorManager, TakesOnlyThreeLumaCoefficients) {
  TColorManager manager = Manager({cmYCbCr}, {cmRGB});
  // The first three values count and the rest are ignored. Blue falls to 127 as well, since its
  // coefficient is now 0.5.
  manager.SetYCbCrCoding(std::vector(4096, 0.5F), 1, 1);
  EXPECT_EQ(Convert(manager, {{0, 255, 255}}, 3), (Bytes{127, 0, 127}));
}

}  // namespace
}  // namespace tovrin::test
