// Everything computed in real numbers: exact, whatever numbers a file gives and whatever modes the host has set.
#include <gmock/gmock.h>
#include <xmmintrin.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numeric>

#include "colour/ExactArithmetic.h"
#include "tests/colour/Conversions.h"

namespace tovrin::test {
namespace {

using Limits = std::numeric_limits<float>;
// Values that break careless formulas: a zero divisor, a negative base, numbers whose reciprocal
// or product overflows, and one that fails every comparison.
constexpr std::array OddNumbers{
    0.0F, -1.0F, Limits::denorm_min(), Limits::max(), Limits::infinity(), Limits::quiet_NaN()};

TGammaTable GammaTable(float fileGamma, float screenGamma) {
  TColorManager manager;
  manager.SetGammaCorrection(fileGamma, screenGamma);
  return manager.GammaLookup();
}

TEST(ClampToByte, HoldsAtTheEndsOfBothRanges) {
  for (const int value : {INT_MIN, -1, 0, 1, 255, 256, INT_MAX})
    EXPECT_EQ(ClampToByte(value), std::clamp(value, 0, 255));
}

TEST(Gamma, KnownTables) {
  const TGammaTable standard = TColorManager().GammaLookup();
  // The outputs follow 255 * (i / 255) ^ (1 / 2.2), rounded: 64 gives 136.4, hence 136.
  for (const auto& [input, output] : {std::pair{0, 0}, {1, 21}, {16, 72}, {64, 136}, {192, 224}, {254, 255}}) {
    EXPECT_EQ(standard[input], output);
  }
  EXPECT_EQ(GammaTable(0, 0), standard);
  EXPECT_EQ(GammaTable(Limits::quiet_NaN(), -1), standard);

  TGammaTable identity{};
  std::iota(identity.begin(), identity.end(), std::uint8_t{0});
  // Each gamma falls back by itself: the bad file gamma is replaced, while the valid screen gamma
  // of 1 still counts.
  EXPECT_EQ(GammaTable(-1, 1), identity);
  EXPECT_EQ(GammaTable(0.45455F, 2.2F), identity);
}

TEST(Gamma, SmallDepthsFillOnlyTheirEntries) {
  TColorManager manager = Manager({cmIndexed, 2}, {cmIndexed, 4});
  manager.SetGammaCorrection(1, 1);
  // Two source bits have four values, spread over the target's 0 to 15 in steps of 5. The fifth
  // entry, 39, is left from the standard table. Both lookups must answer the same table, since
  // their addresses bound one range.
  EXPECT_THAT(std::vector(&manager.GammaLookup()[0], &manager.GammaLookup()[5]),
              testing::ElementsAre(0, 5, 10, 15, 39));
}

TEST(Gamma, AnyGammaRisesFromBlackToWhite) {
  for (const float gamma : OddNumbers) {
    const TGammaTable table = GammaTable(gamma, 2.2F);
    // A positive power leaves 0 and 1 where they are, so both ends are fixed whatever the
    // exponent.
    EXPECT_TRUE(table.front() == 0 && table.back() == 255 && std::is_sorted(table.begin(), table.end())) << gamma;
  }
}

// Under UBSan this also shows that extreme chroma overflows nothing.
TEST(Luma, AnyCoefficientsLeaveGreyAlone) {
  for (const float outer : OddNumbers) {
    for (const float green : OddNumbers) {
      TColorManager manager = Manager({cmYCbCr}, {cmRGB});
      manager.SetYCbCrCoding(std::array{outer, green, outer}, 1, 1);
      // Only the first pixel is compared. Its chroma of 128 means no colour, so all three channels
      // must equal the luma of 99; the other two pixels are there for their extreme chroma.
      EXPECT_EQ(Resized(Convert(manager, {{99, 128, 128, 255, 255, 255, 255, 0, 0}}, 9, 3), 3), Bytes(3, 99));
    }
  }
}

TEST(Luma, HalvesRoundToEven) {
  TColorManager manager = Manager({cmYCbCr}, {cmRGB});
  manager.SetYCbCrCoding(std::array{0.75F, 0.125F, 0.75F}, 1, 1);  // half a level of red and blue for each step
  // Red is 100 + 0.5 = 100.5 and blue 100 + 1.5 = 101.5, both exact in binary. Rounding halves up
  // would give red 101, and truncating would give blue 101, so the two checks together rule out
  // both.
  const Bytes pixel = Convert(manager, {{100, 128 + 3, 128 + 1}}, 3);
  EXPECT_EQ(pixel[0], 100);
  EXPECT_EQ(pixel[2], 102);
}

// The definition of the colours, in extended precision.
std::array<std::uint8_t, 3> ExactLabColor(Extended l, int a, int b) {
  const auto cube = [](Extended value) { return value * value * value; };
  const auto byte = [](Extended value) { return ClampToByte(static_cast<int>(std::lrint(value * 255))); };
  const Extended root = (l + 16) / 116;
  // The lightness at which the straight line and the cube meet, about 903.3 * 0.008856.
  const bool linear = l < 7.9996L;
  const Extended y = linear ? l / 903.3L : cube(root);
  // The linear branch has slope 7.787, so the chroma divisors 500 and 200 become 7.787 * 500 =
  // 3893.5 and 7.787 * 200 = 1557.4.
  const Extended x = linear ? y + a / 3893.5L : cube(root + a / 500.0L);
  const Extended z = linear ? y - b / 1557.4L : cube(root - b / 200.0L);
  return {byte(2.998L * x - 1.458L * y - 0.541L * z), byte(-0.952L * x + 1.893L * y + 0.059L * z),
          byte(0.099L * x - 0.198L * y + 1.099L * z)};
}

TEST(CIELab, EverySampleGivesItsExactColor) {
  constexpr int Count = 256 * 256;
  Bytes as(Count), bs(Count), actual(3 * std::size_t{Count}), expected(actual.size());
  for (int i = 0; i < Count; ++i) {
    // One row holds every pair of chroma samples: pixel 300 has a = 1 and b = 44.
    as[i] = static_cast<std::uint8_t>(i / 256);
    bs[i] = static_cast<std::uint8_t>(i);
  }
  for (const bool scaled : {false, true}) {
    TColorManager manager = Manager({cmCIELab, 8, {cfLabChromaUnsigned}}, {cmRGB});
    manager.SourceFlags.Set(cfLabLightnessScaled, scaled);
    for (int l = 0; l < 256; ++l) {
      const Bytes ls(Count, static_cast<std::uint8_t>(l));
      manager.ConvertPixelRow(std::array<const std::uint8_t*, 3>{ls.data(), as.data(), bs.data()}, actual.data(), Count,
                              AllPixels);
      WithExactArithmetic([&] {
        for (int i = 0; i < Count; ++i) {
          // A scaled sample of 255 stands for lightness 100, and a chroma sample of 128 for zero.
          StoreUnaligned(&expected[3 * std::size_t(i)],
                         ExactLabColor(scaled ? l / 2.55L : l, as[i] - 128, bs[i] - 128));
        }
      });
      // Compared as a whole, so that a failure does not print 196,608 bytes, and stopped at the
      // first lightness that differs.
      ASSERT_TRUE(actual == expected) << "L* sample " << l << ", scaled " << scaled;
    }
  }
}

// The output of every path that computes in real numbers.
[[gnu::noinline]] Bytes ComputeEverything() {
  constexpr std::uint32_t Count = 4096;
  Bytes source(6 * std::size_t{Count});
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * i / 7);

  Bytes output;
  for (const Side& side : {Side{cmCIELab}, {cmYCbCr}, {cmYCbCr, 16}, {cmPhotoYCC, 16}}) {
    TColorManager manager = Manager(side, {cmRGB, 16});
    Append(output, Convert(manager, {source}, source.size(), Count));
    manager = Manager(side, {cmRGB, 16});
    // None of these can serve as they are, so this run also covers how unusable coefficients are
    // handled.
    manager.SetYCbCrCoding(std::array{Limits::max(), 0.0F, Limits::quiet_NaN()}, 1, 1);
    Append(output, Convert(manager, {source}, source.size(), Count));
  }
  Append(output, GammaTable(0.7F, 2.2F));
  for (const float gamma : OddNumbers) Append(output, GammaTable(gamma, 2.2F));
  return output;
}

struct Modes {
  std::uint16_t x87;
  std::uint32_t sse;
};

Modes ExchangeModes(Modes modes) {
  Modes old{0, _mm_getcsr()};
  // Pending exceptions are cleared before the new control word is loaded; otherwise one that it
  // unmasks would trap at a following x87 instruction.
  asm volatile("fnstcw %0; fnclex; fldcw %1" : "=m"(old.x87) : "m"(modes.x87) : "memory");
  _mm_setcsr(modes.sse);
  return old;
}

TEST(Host, ItsFloatingPointModesChangeNothingAndAreKept) {
  const Bytes expected = ComputeEverything();
  const Modes hosts[] = {
      {0x027F, 0x1F80},  // 53 bits
      {0x007F, 0x9FC0},  // 24 bits, denormals flushed
      {0x0C40, 0x6000},  // 24 bits, truncating, every exception unmasked
      {0x0B72, 0x5900},  // rounding up; invalid operation, overflow and division by zero unmasked
  };
  for (const Modes& host : hosts) {
    // The test's own modes are back before anything is checked, so the test framework never runs
    // with exceptions unmasked.
    const Modes own = ExchangeModes(host);
    const Bytes actual = ComputeEverything();
    const Modes left = ExchangeModes(own);
    EXPECT_TRUE(actual == expected) << std::hex << host.x87;
    EXPECT_EQ(left.x87, host.x87);
    // This register also holds the sticky exception flags, clear in each host value, so the
    // computation must not leave one raised.
    EXPECT_EQ(left.sse, host.sse);
  }
}

}  // namespace
}  // namespace tovrin::test
