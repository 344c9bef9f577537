// Rows of palette indices and of greys: one sample a pixel, rescaled from the source's range to the target's.
//
// Samples of fewer than 8 bits are packed from the top of their byte down. Gamma is left to the palette.
#include <algorithm>

#include "colour/RowWalk.h"
#include "platform/graphics/Pixels.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

// The two kinds of row that indices are read from and written to.

template <int Bits>
struct PackedFields {
  static constexpr std::uint16_t Max = MaxSample(Bits);
  static std::uint16_t Load(const std::uint8_t* row, std::size_t x) {
    return static_cast<std::uint16_t>(LoadField(row, x, Bits));
  }
  static void Store(std::uint8_t* row, std::size_t x, std::uint16_t value) { StoreField(row, x, Bits, value); }
};

template <class Mapper>
struct Words {
  static constexpr std::uint16_t Max = MaxSample(16);
  static std::uint16_t Load(const std::uint8_t* row, std::size_t x) {
    return Mapper{}(LoadSample<std::uint16_t>(row, x));
  }
  static void Store(std::uint8_t* row, std::size_t x, std::uint16_t value) { StoreSample(row, x, value); }
};
using HostWords = Words<MapWordDirect>;

// Fields of any other width would straddle bytes.
template <class Use>
void WithPackedFields(int bits, Use use) {
  switch (bits) {
    case 1: return use(PackedFields<1>{});
    case 2: return use(PackedFields<2>{});
    case 4: return use(PackedFields<4>{});
    case 8: return use(PackedFields<8>{});
    default: RaiseConversionError(GraphicStrings::ConversionUnsupported);
  }
}

template <class Use>
void WithSourceWords(const TRow& row, Use use) {
  WithWordMapper(row.SourceFlags, [&]<class Mapper>(Mapper) { use(Words<Mapper>{}); });
}

template <class From, class To>
void RescaleIndices(const TRow& row, From /*sourceKind*/, To /*targetKind*/) {
  WalkRow(row, [source = row.Sources[0], target = row.Target](std::size_t from, std::size_t to) {
    To::Store(target, to, WordMulDiv(From::Load(source, from), To::Max, From::Max));
  });
}

// The last byte goes whole, with its bits beyond the last pixel.
void CopyRow(const TRow& row) {
  const std::uint64_t size = DivideRoundingUp(std::uint64_t{row.Count} * row.SourceBits, 8);
  std::copy_n(row.Sources[0], static_cast<std::size_t>(size), row.Target);
}

template <class Sample, class Mapper>
void ConvertGrays(const TRow& row, Mapper map) {
  const std::size_t step = row.SourceFlags.Has(cfHasAlpha) ? 2 : 1;
  WalkRow(row, [=, source = row.Sources[0], target = row.Target](std::size_t from, std::size_t to) {
    StoreSample(target, to, Rescale<Sample>(map(LoadSample<typename Mapper::Sample>(source, from * step))));
  });
}

}  // namespace

void PackedIndexRow(const TRow& row) {
  // A copy of 9- to 15-bit fields would overrun the 8-bit scan line that such samples are given.
  if (row.SourceBits == row.TargetBits && row.SourceBits <= 8 && row.Mask == AllPixels) return CopyRow(row);
  WithPackedFields(row.SourceBits, [&](auto source) {
    WithPackedFields(row.TargetBits, [&](auto target) { RescaleIndices(row, source, target); });
  });
}

// Both bytes of a widened field are equal, so byte order plays no part.
void PackedIndexRowTo16(const TRow& row) {
  WithPackedFields(row.SourceBits, [&](auto source) { RescaleIndices(row, source, HostWords{}); });
}

void Index16RowToPacked(const TRow& row) {
  WithSourceWords(row, [&](auto source) {
    WithPackedFields(row.TargetBits, [&](auto target) { RescaleIndices(row, source, target); });
  });
}

void Index16RowTo16(const TRow& row) {
  if (!row.SourceFlags.Has(cfSwapSampleBytes) && row.Mask == AllPixels) return CopyRow(row);
  WithSourceWords(row, [&](auto source) { RescaleIndices(row, source, HostWords{}); });
}

void GrayRowToGray(const TRow& row) {
  WithValueMapper(row.SourceBits, row.SourceFlags, [&](auto mapper) {
    if (row.TargetBits == 16) return ConvertGrays<std::uint16_t>(row, mapper);
    ConvertGrays<std::uint8_t>(row, mapper);
  });
}

}  // namespace tovrin
