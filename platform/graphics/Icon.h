#pragma once

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// The largest, deepest picture of an icon file, which draws through its mask or its alpha.
class TIcon final : public TGraphic {
 public:
  int Width() const override { return Image.Width(); }
  int Height() const override { return Image.Height(); }

  void LoadFromStream(TStream& stream) override;
  void Draw(TCanvas& canvas, int x, int y) const override;
  TBitmap Flatten() && override;

 private:
  TBitmap Image;  // with 32 bits a pixel the fourth byte is opacity; any other format is opaque
};

}  // namespace tovrin
