/*
 * Turns the stored differences of a PNG row back into pixel bytes. UnfilterRow chooses a
 * prediction by filter type, and AddPredictions adds it from left to right, so that each pixel
 * builds on the restored one before it. The row above must already be restored, so rows have to
 * come in from top to bottom.
 */
#include "readers/PNGFilters.h"

#include <array>
#include <cstdlib>

namespace tovrin {
namespace {

enum FilterType { None, Sub, Up, Average, Paeth };

// The neighbour that is nearest to left + above - upperLeft.
int PredictPaeth(int left, int above, int upperLeft) {
  // The estimate minus left is above - upperLeft, and likewise for the others. For left 10, above
  // 20 and upperLeft 12 the estimate is 18 and the distances are 8, 2 and 6, so above wins.
  const int toLeft = std::abs(above - upperLeft);
  const int toAbove = std::abs(left - upperLeft);
  const int toUpperLeft = std::abs(left + above - 2 * upperLeft);
  const int other = toAbove <= toUpperLeft ? above : upperLeft;
  // Ties go to left, then above, as the PNG format demands.
  return toLeft <= std::min(toAbove, toUpperLeft) ? left : other;
}

// With the size of a pixel known, its neighbours stay in registers.
template <std::size_t pixelSize, class Predict>
void AddPredictions(ByteSpan line, ByteView previous, Predict predict) {
  std::array<int, pixelSize> left{}, upperLeft{};
  for (std::size_t x = 0; x < line.size(); x += pixelSize)
    for (std::size_t i = 0; i < pixelSize; ++i) {
      const int above = previous[x + i];
      // The sum wraps at 256, as PNG requires: 200 + 100 gives 44.
      left[i] = line[x + i] = static_cast<std::uint8_t>(line[x + i] + predict(left[i], above, upperLeft[i]));
      upperLeft[i] = above;
    }
}

template <class Predict>
void AddPredictions(ByteSpan line, ByteView previous, int bytesPerPixel, Predict predict) {
  switch (bytesPerPixel) {
    case 1: return AddPredictions<1>(line, previous, predict);
    case 2: return AddPredictions<2>(line, previous, predict);
    case 3: return AddPredictions<3>(line, previous, predict);
    case 4: return AddPredictions<4>(line, previous, predict);
    case 6: return AddPredictions<6>(line, previous, predict);
    default: return AddPredictions<8>(line, previous, predict);
  }
}

}  // namespace

bool UnfilterRow(int filterType, ByteSpan line, ByteView previous, int bytesPerPixel) {
  switch (filterType) {
    case None: break;
    case Sub: AddPredictions(line, previous, bytesPerPixel, [](int left, int, int) { return left; }); break;
    // Looks only at the row above, so the pixel size doesn't matter.
    case Up: AddPredictions<1>(line, previous, [](int, int above, int) { return above; }); break;
    case Average:
      AddPredictions(line, previous, bytesPerPixel, [](int left, int above, int) { return (left + above) / 2; });
      break;
    case Paeth:
      AddPredictions(line, previous, bytesPerPixel, [](auto... bytes) { return PredictPaeth(bytes...); });
      break;
    default: return false;
  }
  return true;
}

}  // namespace tovrin
