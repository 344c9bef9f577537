// The walk along a row that every converter shares, and on top of it the walk of the colour models.
//
// A converter makes its choices before the walk and brings only a formula for one pixel. Formulas are taken by value:
// a store through a byte pointer could alias anything that the loop reached by reference, and force it to be reloaded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colour/RowConverters.h"
#include "common/GraphicStrings.h"
#include "platform/graphics/Bytes.h"

namespace tovrin {

// Calls convert(from, to) with the numbers of the source and the target pixel, for each pixel that the mask selects.
template <class Convert>
void WalkRow(const TRow& row, Convert convert) {
  const std::size_t count = row.Count;
  const unsigned mask = row.Mask;
  if (mask == AllPixels) {
    for (std::size_t x = 0; x < count; ++x) convert(x, x);
    return;
  }
  for (std::size_t from = 0, to = 0; to < count; ++to) {
    if ((mask & (0x80U >> to % 8)) != 0) convert(from++, to);
  }
}

template <class Sample>
Sample LoadSample(const std::uint8_t* samples, std::size_t index) {
  return LoadUnaligned<Sample>(samples + index * sizeof(Sample));
}

template <class Sample>
void StoreSample(std::uint8_t* samples, std::size_t index, Sample value) {
  StoreUnaligned(samples + index * sizeof(Sample), value);
}

// Whether a formula's three colours go into the target pixel as they come or last to first. Alpha stays fourth.
enum class TSampleOrder : std::uint8_t { Kept, Reversed };

// The first `Components` samples of each source pixel, as the values that `Mapper` makes of them.
template <std::size_t Components, class Mapper>
class TSourcePixels {
  using Sample = typename Mapper::Sample;

 public:
  // An interleaved pixel has `pixelSamples` samples.
  TSourcePixels(TSampleSources sources, bool planar, std::size_t pixelSamples) : Step(planar ? 1 : pixelSamples) {
    if (planar && sources.size() < Components) RaiseConversionError(GraphicStrings::ConversionUnsupported);
    for (std::size_t i = 0; i < Components; ++i) First[i] = planar ? sources[i] : sources[0] + i * sizeof(Sample);
  }

  auto operator[](std::size_t x) const {
    std::array<decltype(Mapper{}(0)), Components> pixel;
    for (std::size_t i = 0; i < Components; ++i) pixel[i] = Mapper{}(LoadSample<Sample>(First[i], x * Step));
    return pixel;
  }

 private:
  std::array<const std::uint8_t*, Components> First{};
  std::size_t Step;
};

// Stores what `formula` makes of each source pixel: three colours, and alpha if it gives a fourth value.
template <class Sample, class Source, class Formula>
void WalkColors(const TRow& row, TSampleOrder order, Source source, Formula formula) {
  const std::size_t step = row.TargetFlags.Has(cfHasAlpha) ? 4 : 3;
  std::uint8_t* const target = row.Target;
  std::uint8_t* const first = target + (order == TSampleOrder::Kept ? 0 : 2 * sizeof(Sample));
  std::uint8_t* const third = target + (order == TSampleOrder::Kept ? 2 * sizeof(Sample) : 0);
  WalkRow(row, [=](std::size_t from, std::size_t to) {
    const auto pixel = formula(source[from]);
    StoreSample(first, to * step, Rescale<Sample>(pixel[0]));
    StoreSample(target, to * step + 1, Rescale<Sample>(pixel[1]));
    StoreSample(third, to * step, Rescale<Sample>(pixel[2]));
    if constexpr (std::tuple_size_v<decltype(pixel)> == 4) {
      StoreSample(target, to * step + 3, Rescale<Sample>(pixel[3]));
    }
  });
}

// The same for a formula that gives bytes, whichever depth the target has.
template <class Source, class Formula>
void WalkByteColors(const TRow& row, TSampleOrder order, Source source, Formula formula) {
  if (row.TargetBits == 16) return WalkColors<std::uint16_t>(row, order, source, formula);
  WalkColors<std::uint8_t>(row, order, source, formula);
}

// The source of the models with three samples and no alpha.
template <class Mapper>
TSourcePixels<3, Mapper> ThreeSamplePixels(const TRow& row, Mapper /*mapper*/) {
  return {row.Sources, row.Sources.size() > 1, 3};
}

using TByteColor = std::array<std::uint8_t, 3>;
using TWordColor = std::array<std::uint16_t, 3>;

}  // namespace tovrin
