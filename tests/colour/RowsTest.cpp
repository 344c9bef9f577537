// The row converters: known pixels of each family, and the walk that they share.
#include <gmock/gmock.h>

#include <random>

#include "tests/colour/Conversions.h"

namespace tovrin::test {
namespace {

constexpr TConversionFlags Swap{cfSwapSampleBytes};
constexpr TConversionFlags Gamma{cfGammaCorrect};

// The target is made as large as `expected`, so an Old in there marks a byte that the converter
// must leave alone.
struct Case {
  Side source, target;
  Bytes samples, expected;
  std::uint32_t count = 1;
  std::uint8_t mask = AllPixels;
};

void Check(const std::vector<Case>& cases, std::span<const float> luma = {}) {
  for (const Case& c : cases) {
    TColorManager manager = Manager(c.source, c.target);
    // This comes before the first conversion, so the coefficients count when the converter is
    // chosen. An empty span keeps the default ones.
    manager.SetYCbCrCoding(luma, 1, 1);
    EXPECT_EQ(Convert(manager, {c.samples}, c.expected.size(), c.count, c.mask), c.expected)
        << "case " << &c - cases.data();
  }
}

// Going from 16 to 8 bits divides by 257 and rounds down, so 65534 gives 254 and 256 gives 0;
// going up multiplies by 257. Gamma leaves alpha as it is and has no effect from 16 to 16 bits. A
// target alpha that has no source keeps its old byte.
TEST(Rows, RGB) {
  Check({
      {{cmRGB}, {cmBGR}, {10, 20, 30}, {30, 20, 10}},
      {{cmBGR}, {cmRGB}, {10, 20, 30}, {30, 20, 10}},
      {{cmRGB}, {cmRGB}, {10, 20, 30}, {10, 20, 30}},
      {{cmBGRA}, {cmBGRA}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {{cmRGBA}, {cmBGRA}, {1, 2, 3, 4}, {3, 2, 1, 4}},
      {{cmRGBA}, {cmBGR}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 7, 6, 5}, 2},
      {{cmRGB}, {cmBGRA}, {1, 2, 3, 4, 5, 6}, {3, 2, 1, Old, 6, 5, 4, Old}, 2},
      {{cmRGBA}, {cmBGRA, 8, Gamma}, {1, 2, 128, 128}, {186, 28, 21, 128}},
      {{cmRGBA}, {cmBGRA, 16, Gamma}, {1, 0, 255, 1}, Words({65535, 0, 21 * 257, 257})},
      {{cmRGBA, 16}, {cmRGBA}, Words({65535, 65534, 257, 256}), {255, 254, 1, 0}},
      {{cmRGBA, 16, Swap}, {cmBGRA, 8, Gamma}, {255, 0, 2, 0, 129, 0, 255, 0}, {186, 21, 255, 254}},
      {{cmRGB, 16}, {cmBGR, 16, Gamma}, Words({1000, 2000, 3000}), Words({3000, 2000, 1000})},
      {{cmRGBA, 16, Swap}, {cmRGBA, 16}, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 6, 5, 8, 7}},
  });
}

// Values are rescaled by their maxima and rounded down: 14 of 15 becomes 0 at one bit. Between
// equal depths below 8 bits a plain row is copied in whole bytes, padding included. Under a mask
// the source moves on just for the pixels that are written: 0x90 with mask 0x15 puts 1, 0, 0, 1
// into pixels 3, 5, 7 and 11, which turns 0xEE 0xEE into 0xFA 0xFE. Gamma does not change greys.
TEST(Rows, IndicesAndGreys) {
  Check({
      {{cmIndexed, 1}, {cmIndexed, 1}, {0xA5, 0x5A}, {0xA5, 0x5A}, 10},
      {{cmIndexed, 3}, {cmIndexed, 3}, {0xA5, 0x5A}, {0xA5, 0x5A}, 3},
      {{cmGray, 1}, {cmGray, 8, Gamma}, {0xA0}, {255, 0, 255, 0}, 4},
      {{cmGray, 2}, {cmGray, 4}, {0x1B}, {0x05, 0xAF}, 4},
      {{cmIndexed, 8}, {cmIndexed, 4}, {0, 255, 17, 34}, {0x0F, 0x12}, 4},
      {{cmIndexed, 4}, {cmIndexed, 1}, {0xEF}, {0x40 | (Old & 0x3F)}, 2},
      {{cmIndexed, 4}, {cmIndexed, 4}, {0xAB}, {0xAE, Old, Old, Old, 0xBE, Old, Old, Old}, 16, 0x80},
      {{cmIndexed, 1}, {cmIndexed, 1}, {0x90}, {0xFA, 0xFE}, 12, 0x15},
      {{cmIndexed, 16}, {cmIndexed, 8}, Words({65535, 257, 256}), {255, 1, 0}, 3},
      {{cmIndexed, 16, Swap}, {cmIndexed, 4}, {255, 255, 0, 255, 255, 0}, {0xF0, 0xEE}, 3},
      {{cmIndexed, 16}, {cmIndexed, 16}, {18, 52, 1, 2}, {18, 52, 1, 2}, 2},
      {{cmIndexed, 16, Swap}, {cmIndexed, 16}, {18, 52}, {52, 18}},
      {{cmIndexed, 2, Swap}, {cmIndexed, 16}, {0x70}, Words({21845, 65535}), 2},
      {{cmGrayAlpha}, {cmGray, 8, Gamma}, {10, 200, 20, 200}, {10, 20}, 2},
      {{cmGrayAlpha, 16, Swap}, {cmIndexed}, {255, 0, 9, 9, 2, 0, 9, 9}, {254, 1}, 2},
      {{cmGray}, {cmGray, 16}, {255, 1}, Words({65535, 257}), 2},
      {{cmGray, 16, Swap}, {cmGray, 16}, {18, 52}, {52, 18}},
  });
}

// A colour is (255 - ink) * (255 - black) / 255, rounded down: 155 * 205 / 255 gives 124. A 16-bit
// source for an 8-bit target is reduced first, so 32768 becomes 127, and 128 * 128 / 255 gives 64.
// Between 16-bit sides the full precision is kept: 65535 - 65280 = 255.
TEST(Rows, CMYK) {
  Check({
      {{cmCMYK}, {cmRGB}, {255, 0, 0, 0, 1, 99, 255, 255}, {0, 255, 255, 0, 0, 0}, 2},
      {{cmCMYK}, {cmBGRA, 8, Gamma}, {100, 0, 255, 50}, {0, 205, 124, Old}},
      {{cmCMYK}, {cmRGB, 16}, {100, 0, 255, 50}, Words({124 * 257, 205 * 257, 0})},
      {{cmCMYK, 16}, {cmRGB}, Words({32768, 0, 65535, 32768}), {64, 128, 0}},
      {{cmCMYK, 16, Swap}, {cmBGR, 16}, {255, 0, 255, 255, 0, 0, 0, 0}, Words({65535, 0, 255})},
  });
}

// Plain lightness runs from 0 to 100 and chroma is signed, so 236 means -20. The flags select
// lightness stretched to the full range and chroma counted from 128, or from 0x8000 in 16 bits.
// 153 of 255 is thus lightness 60, and the last case gives the same colour as 60, 20, 236.
TEST(Rows, CIELab) {
  constexpr TConversionFlags Offset{cfLabLightnessScaled, cfLabChromaUnsigned};
  constexpr TConversionFlags SwappedOffset{cfLabLightnessScaled, cfLabChromaUnsigned, cfSwapSampleBytes};
  Check({
      {{cmCIELab}, {cmRGB}, {0, 127, 0, 100, 127, 128, 7, 0, 0}, {25, 0, 1, 255, 70, 255, 2, 2, 2}, 3},
      {{cmCIELab}, {cmBGRA, 8, Gamma}, {60, 20, 236}, {115, 61, 93, Old}},
      {{cmCIELab}, {cmRGB, 16}, {100, 0, 0}, Words({65535, 65535, 65535})},
      {{cmCIELab, 8, Offset}, {cmRGB}, {255, 128, 128, 128, 128, 128}, {255, 255, 255, 47, 47, 47}, 2},
      {{cmCIELab, 16, SwappedOffset}, {cmRGB}, {128, 128, 128, 0, 128, 0}, {47, 47, 47}},
      {{cmCIELab, 16, {cfLabLightnessScaled}}, {cmRGB}, Words({153 * 257, 20 << 8, 236 << 8}), {93, 61, 115}},
  });
}

// Chroma is counted from 128, or from 128 * 257 = 32896 in 16 bits. In the last case red is 30000
// - 2000 * 1.402 = 27196 and blue is 30000 + 1000 * 1.772 = 31772. Results outside the range are
// clamped: for 0, 128, 255 green would be negative and becomes 0.
TEST(Rows, YCbCr) {
  Check({
      {{cmYCbCr}, {cmBGR}, {128, 128, 128, 0, 128, 255, 255, 0, 0}, {128, 128, 128, 0, 0, 178, 28, 255, 76}, 3},
      {{cmYCbCr}, {cmRGBA, 8, Gamma}, {150, 44, 21, 29, 255, 107}, {0, 255, 1, Old, 0, 0, 254, Old}, 2},
      {{cmYCbCr}, {cmRGB, 16}, {255, 0, 0}, Words({76 * 257, 65535, 28 * 257})},
      {{cmYCbCr, 16, Swap}, {cmRGB}, {100, 200, 128, 200, 128, 200}, {100, 100, 100}},
      {{cmYCbCr, 16}, {cmRGB, 16}, Words({30000, 32896 + 1000, 32896 - 2000}), Words({27196, 31084, 31772})},
  });
}

TEST(Rows, PhotoYCC) {
  // 40092 and 35209 are 156 * 257 and 137 * 257, the zero points of the two chroma samples, so the
  // pixel is grey. From 16 to 16 bits the first sample is also scaled by about 1.3584, which takes
  // 25700 to 34911.
  const Bytes grey = Join(BE16(25700), BE16(40092), BE16(35209));
  Check(
      {
          {{cmPhotoYCC}, {cmBGR}, {100, 156, 137, 128, 128, 128, 0, 0, 0}, {100, 100, 100, 76, 137, 114, 0, 93, 0}, 3},
          {{cmPhotoYCC, 16, Swap}, {cmBGR, 16}, grey, Words({34911, 34911, 34911})},
          {{cmPhotoYCC, 16}, {cmBGR, 16}, Words({65535, 40092, 35209}), Words({65535, 65535, 65535})},
          {{cmPhotoYCC, 16}, {cmBGR, 16}, Words({0, 0, 0}), Words({0, 49894, 0})},
          {{cmPhotoYCC, 16}, {cmRGB, 16}, Words({10000, 41092, 37209}), Words({17227, 11299, 15802})},
      },
      std::array{0.2125F, 0.7154F, 0.0721F});
}

struct Pairing {
  TColorModel source, target;
  int sourceSamples, targetSamples;
};

// A row of noise, interleaved and in planes, must give what its pixels give one at a time through the masked walk.
void CheckWalk(const Pairing& pairing, int sourceBits, int targetBits, std::uint32_t count, std::uint8_t mask) {
  TColorManager manager = Manager({pairing.source, sourceBits, Swap}, {pairing.target, targetBits});
  const std::size_t sampleSize = sourceBits / 8;
  const std::size_t targetSize = pairing.targetSamples * targetBits / 8;
  std::minstd_rand noise(count);
  Bytes interleaved, expected;
  std::vector<Bytes> planes(pairing.sourceSamples);
  for (std::uint32_t x = 0; x < count; ++x) {
    // The highest bit of the mask belongs to the first pixel of eight: 0x22 selects pixels 2 and
    // 6. A skipped pixel takes no bytes from the source.
    if ((mask << x % 8 & 0x80) == 0) {
      Append(expected, Bytes(targetSize, Old));
      continue;
    }
    Bytes pixel(planes.size() * sampleSize);
    for (std::size_t i = 0; i < pixel.size(); ++i) {
      pixel[i] = static_cast<std::uint8_t>(noise());
      // Both bytes of a 16-bit sample go to the same plane, in their stored order.
      planes[i / sampleSize].push_back(pixel[i]);
    }
    Append(interleaved, pixel);
    // The expected pixels come from the same manager, so this compares ways of walking a row. The
    // colours themselves are checked by the tables above.
    Append(expected, Convert(manager, {pixel}, targetSize, 1, 0x80));
  }
  SCOPED_TRACE(testing::Message() << "model " << int{pairing.source} << ", " << sourceBits << " to " << targetBits
                                  << " bits, " << count << " pixels, mask " << int{mask});
  EXPECT_EQ(Convert(manager, {interleaved}, expected.size(), count, mask), expected);
  // Greys and indices have fewer than three samples and are tried interleaved only.
  if (planes.size() >= 3) {
    EXPECT_EQ(Convert(manager, planes, expected.size(), count, mask), expected);
  }
}

TEST(Rows, EveryFamilyWalksMasksAndPlanesAlike) {
  const Pairing pairings[] = {
      {cmRGB, cmBGR, 3, 3},   {cmRGBA, cmBGRA, 4, 4},      {cmRGBA, cmRGB, 4, 3},        {cmBGR, cmRGBA, 3, 4},
      {cmCMYK, cmBGR, 4, 3},  {cmCIELab, cmBGRA, 3, 4},    {cmYCbCr, cmBGR, 3, 3},       {cmPhotoYCC, cmRGBA, 3, 4},
      {cmGray, cmGray, 1, 1}, {cmGrayAlpha, cmGray, 2, 1}, {cmIndexed, cmIndexed, 1, 1},
  };
  for (const Pairing& pairing : pairings) {
    for (const auto& [sourceBits, targetBits] : {std::pair{8, 8}, {8, 16}, {16, 8}, {16, 16}}) {
      // 19 pixels are two rounds of the mask and three pixels more, so the walk has to start the
      // mask over and to stop within a round.
      for (const std::uint8_t mask : Bytes{0xFF, 0x80, 0x22, 0x55})
        CheckWalk(pairing, sourceBits, targetBits, 19, mask);
    }
  }
}

TEST(Rows, PlainRowsAreRightAtEveryBlockBoundary) {
  for (const Pairing& pairing : {Pairing{cmRGB, cmBGR, 3, 3}, Pairing{cmRGBA, cmBGRA, 4, 4}}) {
    for (const int bits : {8, 16}) {
      // The counts lie at or next to 16, 32 and 512, and 1100 holds 512 twice with 76 left over.
      for (const int count : {1, 2, 16, 17, 18, 33, 34, 512, 513, 1100}) CheckWalk(pairing, bits, 8, count, AllPixels);
    }
  }
}

}  // namespace
}  // namespace tovrin::test
