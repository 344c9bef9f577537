// Rows of CIE L*a*b*, which reach red, green and blue by way of CIE XYZ, with no white point and no gamma.
//
// The colours are defined in extended precision. Doubles give the same bytes much faster, because no sample's colour
// comes close enough to a half for the difference to tell; the tests try every sample.
#include "colour/ExactArithmetic.h"
#include "colour/RowWalk.h"

namespace tovrin {
namespace {

// Below this lightness XYZ is linear in the samples; from it on, XYZ is the cube of a linear term.
constexpr Extended CubicFrom = 7.9996L;

// What an L* sample settles: the linear term of Y, and what a step of a* adds to X's and a step of b* takes from Z's.
struct Lightness {
  double y, xPerA, zPerB;
  bool cubed;
};

constexpr std::array<Lightness, 256> LightnessTable(Extended samplesPerUnit) {
  std::array<Lightness, 256> table{};
  for (int sample = 0; sample < 256; ++sample) {
    const Extended l = sample / samplesPerUnit;
    table[sample] = l < CubicFrom ? Lightness{static_cast<double>(l / 903.3L), 1 / 3893.5, 1 / 1557.4, false}
                                  : Lightness{static_cast<double>((l + 16) / 116), 1 / 500.0, 1 / 200.0, true};
  }
  return table;
}

constexpr auto PlainLightness = LightnessTable(1);
constexpr auto ScaledLightness = LightnessTable(2.55L);

// No colour lies on a half, so it does not matter which way halves go.
std::uint8_t ToByte(double intensity) {
  return ClampToByte(static_cast<int>(intensity * 255 + 0.5));  // NOLINT(bugprone-incorrect-roundings)
}

// Without the hint GCC makes a call for each pixel, which doubles the time.
inline TByteColor LabToRGB(const Lightness& lightness, int a, int b) {
  double x = lightness.y + a * lightness.xPerA;
  double y = lightness.y;
  double z = lightness.y - b * lightness.zPerB;
  if (lightness.cubed) {
    x = x * x * x;
    y = y * y * y;
    z = z * z * z;
  }
  return {ToByte(2.998 * x - 1.458 * y - 0.541 * z), ToByte(-0.952 * x + 1.893 * y + 0.059 * z),
          ToByte(0.099 * x - 0.198 * y + 1.099 * z)};
}

// 16-bit chroma counts in 256ths, so its high byte is the 8-bit sample. Scaling it like L* would tint neutral 0x8000.
template <class Sample>
std::uint8_t HighByte(Sample sample) {
  return static_cast<std::uint8_t>(sample >> 8 * (sizeof(Sample) - 1));
}

void ConvertLabRow(const TRow& row, TSampleOrder order) {
  const auto* lightness = (row.SourceFlags.Has(cfLabLightnessScaled) ? ScaledLightness : PlainLightness).data();
  const int offset = row.SourceFlags.Has(cfLabChromaUnsigned) ? 128 : 0;
  const auto formula = [=](auto lab) {
    const auto chroma = [=](auto sample) { return static_cast<std::int8_t>(HighByte(sample) - offset); };
    return LabToRGB(lightness[Rescale<std::uint8_t>(lab[0])], chroma(lab[1]), chroma(lab[2]));
  };
  WithExactArithmetic([&] {
    WithValueMapper(row.SourceBits, row.SourceFlags,
                    [&](auto mapper) { WalkByteColors(row, order, ThreeSamplePixels(row, mapper), formula); });
  });
}

}  // namespace

void LabRowToRGB(const TRow& row) { ConvertLabRow(row, TSampleOrder::Kept); }
void LabRowToBGR(const TRow& row) { ConvertLabRow(row, TSampleOrder::Reversed); }

}  // namespace tovrin
