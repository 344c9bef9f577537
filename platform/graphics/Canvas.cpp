/*
 * Paints rows of pixels straight into the bitmap that the canvas refers to. Draw hands the canvas
 * to the graphic, which paints itself by calling back a method such as Copy or Blend. Those two
 * share CombineRows, which clips the source and passes matching rows, four bytes a pixel, to a
 * callback.
 */
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Pixels.h"

namespace tovrin {
namespace {

// Calls combine(source pixels, target pixels) for each row that `source`, placed at (x, y), shares with `target`.
template <class Combine>
void CombineRows(const TBitmap& source, TBitmap& target, std::int64_t x, std::int64_t y, Combine combine) {
  // Places are 64-bit so that x + width cannot overflow. A source 10 wide at x = -3 on a target 5
  // wide gives left 0, count 5 and 3 hidden pixels.
  const auto clip = [](std::int64_t place, int size) {
    return static_cast<int>(std::clamp<std::int64_t>(place, 0, size));
  };
  const int left = clip(x, target.Width());
  const std::size_t count = clip(x + source.Width(), target.Width()) - left;
  // Must come before `hidden`: for a source wholly to the right, left - x is negative.
  if (count == 0) return;

  TWideRows rows(source);
  const auto hidden = static_cast<std::size_t>(left - x);
  for (int row = clip(y, target.Height()); row < clip(y + source.Height(), target.Height()); ++row)
    combine(rows[static_cast<int>(row - y)].subspan(4 * hidden, 4 * count),
            target.ScanLine(row).subspan(std::size_t{4} * left, 4 * count));
}

// Adding 127 rounds to the nearest: 200 over 100 at opacity 128 gives 38427 / 255 = 150.
std::uint8_t Mix(int above, int below, int opacity) {
  return static_cast<std::uint8_t>((above * opacity + below * (255 - opacity) + 127) / 255);
}

// Leaves the target's fourth byte as it was.
void BlendRow(ByteView source, ByteSpan target) {
  for (std::size_t i = 0; i < source.size(); i += 4)
    for (std::size_t c = i; c < i + 3; ++c) target[c] = Mix(source[c], target[c], source[i + 3]);
}

}  // namespace

void TCanvas::Fill(TColor color) {
  // An empty bitmap has no row 0 to serve as the pattern for the others.
  if (bitmap_.Empty()) return;
  const std::uint32_t value = EncodeColor(color, bitmap_.PixelFormat(), bitmap_.Palette());
  const ByteSpan first = bitmap_.ScanLine(0);
  for (int x = 0; x < bitmap_.Width(); ++x) StoreValue(first, x, bitmap_.PixelFormat(), value);
  for (int y = 1; y < bitmap_.Height(); ++y) ByteWriter(bitmap_.ScanLine(y)).Copy(first);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  if (bitmap_.PixelFormat() != pf32bit) throw EInvalidGraphic(TBitmap::InvalidPixelFormat);
  if (!bitmap_.Empty() && !graphic.Empty()) graphic.Draw(*this, x, y);
}

void TCanvas::Copy(int x, int y, const TBitmap& source) {
  const TColor key = source.TransparentColor();
  CombineRows(source, bitmap_, x, y, [&](ByteView from, ByteSpan to) {
    if (!source.Transparent()) return ByteWriter(to).Copy(from);
    for (std::size_t i = 0; i < from.size() / 4; ++i)
      if (const TPixel32 pixel = LoadPixel(from, i); ToColor(pixel) != key) StorePixel(to, i, pixel);
  });
}

void TCanvas::Blend(int x, int y, const TBitmap& source) { CombineRows(source, bitmap_, x, y, BlendRow); }

void TCanvas::BlendOnWhite() {
  for (int y = 0; y < bitmap_.Height(); ++y) {
    const ByteSpan row = bitmap_.ScanLine(y);
    for (std::size_t i = 0; i < row.size(); i += 4) {
      if (row[i + 3] == 255) continue;
      for (std::size_t c = i; c < i + 3; ++c) row[c] = Mix(row[c], 255, row[i + 3]);
      // Now opaque, so a second call changes nothing.
      row[i + 3] = 255;
    }
  }
}

}  // namespace tovrin
