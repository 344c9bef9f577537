// The palettes of indexed and grey pictures.
#include <algorithm>
#include <utility>

#include "colour/GraphicColor.h"
#include "colour/RowWalk.h"

namespace tovrin {
namespace {

// How an entry is stored: the bits of a component, whether each colour has its own plane, and the
// components of an entry, of which only the first three are used.
struct LayoutTraits {
  int bits;
  bool planar;
  std::size_t components;
};

// In the order of TPaletteLayout.
constexpr std::array<LayoutTraits, 8> Layouts{{
    {8, false, 3},
    {8, false, 4},
    {8, true, 3},
    {8, true, 4},
    {16, false, 3},
    {16, false, 4},
    {16, true, 3},
    {16, true, 4},
}};

// Rows rescale each index to the target's range; this is the palette in which it still finds its colour.
TPalette FitToRange(const TPalette& palette, std::uint16_t maxSource, std::uint16_t maxTarget) {
  // From 4 to 8 bits the palette grows to 256 entries. A row turns index 1 into 1 * 255 / 15 = 17,
  // and entry 17 here is taken from 17 * 15 / 255 = 1.
  TPalette fitted{.Count = maxTarget + 1};
  for (std::uint16_t i = 0; i <= maxTarget; ++i) fitted.Entries[i] = palette.At(WordMulDiv(i, maxSource, maxTarget));
  return fitted;
}

}  // namespace

std::uint8_t TColorManager::CorrectGamma(std::uint8_t value) const {
  return TargetFlags.Has(cfGammaCorrect) ? gammaLookup_[value] : value;
}

TPalette TColorManager::BuildColorPalette(TSampleSources data, TPaletteLayout layout, std::uint32_t colorCount,
                                          bool blueFirst) const {
  // The count is capped before the cast, so a huge one cannot become negative.
  TPalette palette{.Count = static_cast<int>(std::min<std::uint32_t>(colorCount, TPalette::MaxCount))};
  // With an unknown layout or no colours, the data is not touched.
  if (layout < Layouts.size() && palette.Count > 0) {
    const LayoutTraits& traits = Layouts[layout];
    // Components of 16 bits are narrowed to bytes first, since the gamma table is looked up by
    // byte.
    WithByteMapper(traits.bits, SourceFlags, [&]<class Mapper>(Mapper) {
      const TSourcePixels<3, Mapper> entries(data, traits.planar, traits.components);
      for (int i = 0; i < palette.Count; ++i) {
        auto [red, green, blue] = entries[i];
        if (blueFirst && !traits.planar) std::swap(red, blue);
        palette.Entries[i] = {CorrectGamma(red), CorrectGamma(green), CorrectGamma(blue)};
      }
    });
  }
  // Equal depths leave the indices unchanged, and a target of more than 8 bits has a range beyond
  // the 256 entries of a palette.
  if (Target.SampleBits > 8 || Target.SampleBits == Source.SampleBits) return palette;
  return FitToRange(palette, MaxTableIndex(Source.SampleBits), MaxSample(Target.SampleBits));
}

TPalette TColorManager::BuildGrayPalette(bool minimumIsWhite) const {
  // The ramp covers a whole pixel, up to 8 bits: one 4-bit sample asks for 4, three 8-bit samples
  // for 8 instead of 24.
  TPalette palette = GrayRamp(std::min(Target.SampleBits * Target.SampleCount, 8));
  const auto entries = std::span(palette.Entries).first(palette.Count);
  for (TPaletteEntry& entry : entries) entry.Red = entry.Green = entry.Blue = CorrectGamma(entry.Red);
  // Reversing only the entries in use gives index 0 the colour of the last one. Gamma is already
  // applied, so both directions hold the same greys.
  if (minimumIsWhite) std::reverse(entries.begin(), entries.end());
  return palette;
}

}  // namespace tovrin
