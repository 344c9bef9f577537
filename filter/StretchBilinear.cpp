// Positions and weights are fixed-point numbers. Sampling starts on the first source pixel and the steps are truncated,
// so the last sample lies short of the last row and column and every sample has its four neighbours.
#include "filter/StretchBilinear.h"

#include "platform/graphics/Pixels.h"

namespace tovrin {
namespace {

constexpr unsigned FractionBits = 11;
constexpr unsigned One = 1U << FractionBits;

void StretchRow(const std::uint8_t* above, const std::uint8_t* below, unsigned fy, unsigned step, ByteSpan target) {
  unsigned position = 0;
  for (std::size_t i = 0; i < target.size(); i += 4, position += step) {
    const std::size_t left = std::size_t{4} * (position >> FractionBits);
    const unsigned fx = position % One;
    const unsigned topRight = fx * (One - fy) >> FractionBits;
    const unsigned topLeft = One - fy - topRight;
    const unsigned bottomRight = fx * fy >> FractionBits;
    const unsigned bottomLeft = fy - bottomRight;
    for (std::size_t c = 0; c < 3; ++c) {
      const unsigned sum = above[left + c] * topLeft + above[left + 4 + c] * topRight + below[left + c] * bottomLeft +
                           below[left + 4 + c] * bottomRight;
      target[i + c] = static_cast<std::uint8_t>(sum >> FractionBits);
    }
  }
}

}  // namespace

void StretchBilinear(const TBitmap& src, TBitmap& dst, int srcX, int srcY, int srcW, int srcH, int dstX, int dstY,
                     int dstW, int dstH) {
  if (dstW < SmallestStretchedSide || dstH < SmallestStretchedSide) return;
  const unsigned xStep = (srcW - 1) * One / dstW;
  const unsigned yStep = (srcH - 1) * One / dstH;
  TWideRows rows(src);
  const auto sourceRow = [&](int y) { return &rows[srcY + y][std::size_t{4} * srcX]; };

  unsigned position = 0;
  for (int y = 0; y < dstH; ++y, position += yStep) {
    const auto above = static_cast<int>(position >> FractionBits);
    StretchRow(sourceRow(above), sourceRow(std::min(above + 1, srcH - 1)), position % One, xStep,
               dst.ScanLine(dstY + y).subspan(std::size_t{4} * dstX, std::size_t{4} * dstW));
  }
}

}  // namespace tovrin
