// Pixels in memory, and the reader of Windows and OS/2 bitmap files.
#pragma once

#include <optional>

#include "platform/graphics/Graphic.h"
#include "platform/graphics/Palette.h"

namespace tovrin {

// Rows lie top first, each padded to a multiple of four bytes.
class TBitmap : public TGraphic {
 public:
  static constexpr const char* InvalidPixelFormat = "Invalid pixel format";

  // A bitmap of up to this many pixels is likely to be shown as it is, and so to end up with 32 bits a pixel.
  static constexpr std::size_t ScreenPixels = 4 << 20;

  TBitmap() = default;
  // A white bitmap.
  TBitmap(int width, int height, TPixelFormat format);

  int Width() const override { return Image.width; }
  int Height() const override { return Image.height; }
  TPixelFormat PixelFormat() const { return Image.format; }

  // A new size is white, with the old pixels in its top left corner. Sizes beyond the limits raise EInvalidGraphic.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }

  // Converts the pixels that there are. pfCustom raises EInvalidGraphic.
  void SetPixelFormat(TPixelFormat format);

  // A grey ramp until one is set.
  TPalette Palette() const;
  void SetPalette(const TPalette& palette) { Image.palette = palette; }

  // While the bitmap is transparent, drawing it leaves out the pixels of its transparent colour.
  bool Transparent() const { return Image.transparentColor != clNone; }
  TColor TransparentColor() const { return Image.transparentColor; }
  void SetTransparentColor(TColor color) { Image.transparentColor = color; }

  // The pixels of row y, counted from the top, without the padding.
  ByteSpan ScanLine(int y) { return {Image.pixels.data() + RowOffset(y), Image.rowSize}; }
  ByteView ScanLine(int y) const { return {Image.pixels.data() + RowOffset(y), Image.rowSize}; }

  // Back to a new bitmap: no pixels, no format, no palette and no transparent colour.
  void Clear() { Image = {}; }

  // Copies the picture of another bitmap.
  virtual void Assign(const TBitmap& source) { Image = source.Image; }

  // Reads a bitmap file.
  void LoadFromStream(TStream& stream) override;
  // Raises EInvalidGraphic: a class that can write its format overrides it.
  virtual void SaveToStream(TStream& stream);

  void Draw(TCanvas& canvas, int x, int y) const override;
  TBitmap Flatten() && override;

 private:
  struct Raster {
    int width = 0, height = 0;
    TPixelFormat format = pfDevice;
    std::size_t rowSize = 0;
    TByteArray pixels;
    std::optional<TPalette> palette;
    TColor transparentColor = clNone;
  };

  std::size_t RowOffset(int y) const;
  void Widen(TPixelFormat format);

  Raster Image;
};

}  // namespace tovrin
