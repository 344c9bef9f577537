// Rows of cyan, magenta, yellow and black ink. A colour is the share of the paper that its opposite ink and the black
// leave bare.
#include <limits>

#include "colour/RowWalk.h"

namespace tovrin {
namespace {

template <class Target, class Sample>
Target BarePaper(Sample ink, Sample black) {
  const auto covered = static_cast<Sample>(ink + black - WordMulDiv(ink, black, std::numeric_limits<Sample>::max()));
  return static_cast<Target>(std::numeric_limits<Target>::max() - Rescale<Target>(covered));
}

template <class Target, class Mapper>
void ConvertInks(const TRow& row, TSampleOrder order, Mapper /*mapper*/) {
  const TSourcePixels<4, Mapper> source(row.Sources, row.Sources.size() == 4, 4);
  WalkColors<Target>(row, order, source, [](auto inks) {
    const auto [cyan, magenta, yellow, black] = inks;
    return std::array{BarePaper<Target>(cyan, black), BarePaper<Target>(magenta, black),
                      BarePaper<Target>(yellow, black)};
  });
}

void ConvertCMYKRow(const TRow& row, TSampleOrder order) {
  WithValueMapper(row.SourceBits, row.SourceFlags, [&](auto mapper) {
    if (row.TargetBits == 16) return ConvertInks<std::uint16_t>(row, order, mapper);
    ConvertInks<std::uint8_t>(row, order, mapper);
  });
}

}  // namespace

void CMYKRowToRGB(const TRow& row) { ConvertCMYKRow(row, TSampleOrder::Kept); }
void CMYKRowToBGR(const TRow& row) { ConvertCMYKRow(row, TSampleOrder::Reversed); }

}  // namespace tovrin
