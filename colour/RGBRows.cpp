// Rows of red, green and blue in either order. They alone carry alpha along and apply gamma, which spares the alpha.
#include <algorithm>
#include <bit>

#include "colour/RowWalk.h"

namespace tovrin {
namespace {

// Most pictures come as plain rows: whole, interleaved, and in need only of red and blue exchanged. These two loops do
// that in a shape which compilers turn into vector code.

void ExchangeInQuadruples(const std::uint8_t* source, std::uint8_t* target, std::size_t count) {
  constexpr std::uint32_t RedAndBlue = 0x00FF00FF;
  for (std::size_t x = 0; x < count; ++x) {
    const auto pixel = LoadSample<std::uint32_t>(source, x);
    StoreSample(target, x, (pixel & ~RedAndBlue) | std::rotl(pixel & RedAndBlue, 16));
  }
}

void ExchangeInTriples(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, std::size_t count) {
  // Sixteen pixels fill whole vectors. The pattern, read from place 0, 1 or 2, picks one sample of each.
  constexpr std::size_t Block = 3 * std::size_t{16};
  static constexpr auto EveryThird = [] {
    std::array<std::uint8_t, Block + 2> pattern{};
    for (std::size_t i = 2; i < pattern.size(); i += 3) pattern[i] = 0xFF;
    return pattern;
  }();
  const auto exchangeOne = [=](std::size_t at) { std::reverse_copy(source + at, source + at + 3, target + at); };

  // A block looks two bytes past either end, so the row's first and last pixel are never part of one.
  const std::size_t size = 3 * count;
  exchangeOne(0);
  std::size_t at = 3;
  for (; size - at > Block; at += Block) {
    for (std::size_t i = 0; i < Block; ++i) {
      target[at + i] =
          static_cast<std::uint8_t>((source[at + i + 2] & EveryThird[i + 2]) | (source[at + i] & EveryThird[i + 1]) |
                                    (source[at + i - 2] & EveryThird[i]));
    }
  }
  for (; at < size; at += 3) exchangeOne(at);
}

bool IsPlainRow(const TRow& row) {
  return row.Mask == AllPixels && row.Sources.size() == 1 && row.TargetBits == 8 &&
         row.SourceFlags.Has(cfHasAlpha) == row.TargetFlags.Has(cfHasAlpha) && !row.TargetFlags.Has(cfGammaCorrect);
}

// Words are narrowed first, a piece at a time: apart, both steps become vector code; together, neither does.
void ExchangePlainRow(const TRow& row, std::size_t components) {
  const auto exchange = components == 4 ? ExchangeInQuadruples : ExchangeInTriples;
  if (row.SourceBits == 8) return exchange(row.Sources[0], row.Target, row.Count);

  constexpr std::size_t PiecePixels = 512;
  std::array<std::uint8_t, 4 * PiecePixels> bytes;
  for (std::size_t x = 0; x < row.Count; x += PiecePixels) {
    const std::size_t count = std::min<std::size_t>(row.Count - x, PiecePixels);
    const std::uint8_t* words = row.Sources[0] + 2 * components * x;
    WithWordMapper(row.SourceFlags, [&bytes, words, size = components * count](auto map) {
      for (std::size_t i = 0; i < size; ++i) bytes[i] = Rescale<std::uint8_t>(map(LoadSample<std::uint16_t>(words, i)));
    });
    exchange(bytes.data(), row.Target + components * x, count);
  }
}

template <std::size_t Components>
void ConvertComponents(const TRow& row, TSampleOrder order) {
  const auto pixels = [&]<class Mapper>(Mapper) {
    return TSourcePixels<Components, Mapper>(row.Sources, row.Sources.size() > 1,
                                             row.SourceFlags.Has(cfHasAlpha) ? 4 : 3);
  };
  const auto unchanged = [](auto pixel) { return pixel; };
  const auto corrected = [gamma = row.Gamma.data()](auto pixel) {
    for (std::size_t i = 0; i < 3; ++i) pixel[i] = gamma[pixel[i]];
    return pixel;
  };

  // The gamma table holds bytes, so words that stay words go without it.
  if (row.SourceBits == 16 && row.TargetBits == 16) {
    return WithWordMapper(row.SourceFlags,
                          [&](auto mapper) { WalkColors<std::uint16_t>(row, order, pixels(mapper), unchanged); });
  }
  WithByteMapper(row.SourceBits, row.SourceFlags, [&](auto mapper) {
    if (row.TargetFlags.Has(cfGammaCorrect)) return WalkByteColors(row, order, pixels(mapper), corrected);
    WalkByteColors(row, order, pixels(mapper), unchanged);
  });
}

void ConvertRGBRow(const TRow& row, TSampleOrder order) {
  const bool carriesAlpha = row.SourceFlags.Has(cfHasAlpha) && row.TargetFlags.Has(cfHasAlpha);
  if (order == TSampleOrder::Reversed && IsPlainRow(row)) return ExchangePlainRow(row, carriesAlpha ? 4 : 3);
  (carriesAlpha ? ConvertComponents<4> : ConvertComponents<3>)(row, order);
}

}  // namespace

void RGBRowToRGB(const TRow& row) { ConvertRGBRow(row, TSampleOrder::Kept); }
void RGBRowToBGR(const TRow& row) { ConvertRGBRow(row, TSampleOrder::Reversed); }

}  // namespace tovrin
