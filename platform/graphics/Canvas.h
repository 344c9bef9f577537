// Drawing on a bitmap.
#pragma once

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// Pictures are drawn at their natural size, on 32-bit bitmaps only, and clipped to the bitmap.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

  TBitmap& Bitmap() const { return bitmap_; }

  // Paints the whole bitmap, of any pixel format, in the nearest colour that it can show.
  void Fill(TColor color);

  void Draw(int x, int y, const TGraphic& graphic);

  // Copies a bitmap's colours, but for its transparent colour, and blends nothing.
  void Copy(int x, int y, const TBitmap& source);

  // Lays a 32-bit bitmap over the canvas with its fourth byte as opacity.
  void Blend(int x, int y, const TBitmap& source);

  // Makes the canvas's own 32-bit pixels what they would be, laid over white in that way.
  void BlendOnWhite();

 private:
  TBitmap& bitmap_;
};

}  // namespace tovrin
