/*
 * Prepares a picture once and then copies it as often as frames are wanted. LoadFrame reads the
 * file and passes the graphic to MakeFrame, which flattens it and brings it to size. CopyFrame
 * only reads the result, so the costly work is not repeated for each frame.
 */
#include "filter/FrameStore.h"

#include <cmath>

#include "colour/ExactArithmetic.h"
#include "filter/StretchBilinear.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Pixels.h"

namespace tovrin {
namespace {

// For slivers too thin to interpolate. Like the bilinear shrink, it leaves the fourth bytes alone.
void StretchNearest(const TBitmap& source, TBitmap& target) {
  // Takes the source pixel under the middle of the target pixel: from 5 pixels to 2, it picks 1
  // and 3.
  const auto nearest = [](int i, int from, int to) { return static_cast<int>((2LL * i + 1) * from / (2LL * to)); };
  TWideRows rows(source);
  for (int y = 0; y < target.Height(); ++y) {
    const ByteView row = rows[nearest(y, source.Height(), target.Height())];
    for (int x = 0; x < target.Width(); ++x)
      StorePixel(target.ScanLine(y), x, LoadPixel(row, nearest(x, source.Width(), target.Width())) | Opaque);
  }
}

TBitmap Shrink(const TBitmap& picture, int width, int height) {
  TBitmap frame(width, height, pf32bit);
  if (std::min(width, height) < SmallestStretchedSide) StretchNearest(picture, frame);
  else StretchBilinear(picture, frame, 0, 0, picture.Width(), picture.Height(), 0, 0, width, height);
  return frame;
}

}  // namespace

TBitmap MakeFrame(TGraphic&& graphic) {
  // MaxFrameSide is among the candidates, so the scale is never below 1 and nothing is enlarged. A
  // picture of 4000 by 3000 has scale 2 and becomes 2000 by 1500; one of 5000 by 1 has 2.5, and
  // its height rounds to 0.
  const double scale = std::max({graphic.Width(), graphic.Height(), MaxFrameSide}) / double{MaxFrameSide};
  const auto width = static_cast<int>(std::lrint(graphic.Width() / scale));
  const auto height = static_cast<int>(std::lrint(graphic.Height() / scale));
  if (width == 0 || height == 0) throw EInvalidGraphic("The picture is empty");

  TBitmap picture = std::move(graphic).Flatten();
  if (scale > 1) return Shrink(picture, width, height);
  picture.SetPixelFormat(pf32bit);
  return picture;
}

// The host may round otherwise, or have an absurd number in a file raise a floating-point exception.
TBitmap LoadFrame(const std::filesystem::path& fileName) {
  TBitmap frame;
  WithExactArithmetic([&] {
    TPicture picture;
    picture.LoadFromFile(fileName);
    frame = MakeFrame(std::move(*picture.Graphic()));
  });
  return frame;
}

bool CopyFrame(const TBitmap& frame, ByteSpan buffer, std::int64_t stride, RowOrder order) {
  if (frame.Empty()) return true;
  const int lastRow = frame.Height() - 1;
  // The last row needs no padding: 2 rows of 3 pixels at a stride of 4 take 4 * (4 + 3) = 28
  // bytes.
  if (stride < frame.Width() || 4 * (stride * lastRow + frame.Width()) > std::ssize(buffer)) return false;
  for (int i = 0; i <= lastRow; ++i) {
    const ByteView row = frame.ScanLine(order == RowOrder::TopDown ? i : lastRow - i);
    std::memcpy(&buffer[static_cast<std::size_t>(4 * stride * i)], row.data(), row.size());
  }
  return true;
}

}  // namespace tovrin
