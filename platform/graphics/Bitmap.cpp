#include "platform/graphics/Bitmap.h"

#include <utility>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DIB.h"
#include "platform/graphics/Pixels.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

// Copies the pixels that two bitmaps of one format share.
void CopyCorner(const TBitmap& source, TBitmap& target) {
  const int bits = StorageBits(source.PixelFormat());
  const std::size_t width = std::min(source.Width(), target.Width());
  const std::size_t wholeBytes = width * bits / 8;
  for (int y = 0; y < std::min(source.Height(), target.Height()); ++y) {
    const ByteView from = source.ScanLine(y);
    const ByteSpan to = target.ScanLine(y);
    ByteWriter(to).Copy(from.first(wholeBytes));
    for (std::size_t x = wholeBytes * 8 / bits; x < width; ++x)
      StoreField(to.data(), x, bits, LoadField(from.data(), x, bits));
  }
}

// For a target with at least as many bits an index.
void CopyIndices(const TBitmap& source, TBitmap& target) {
  const int bits = StorageBits(source.PixelFormat());
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x)
      StoreValue(target.ScanLine(y), x, target.PixelFormat(), LoadField(source.ScanLine(y).data(), x, bits));
  target.SetPalette(source.Palette());
}

void CopyColors(const TBitmap& source, TBitmap& target) {
  TWideRows rows(source);
  const TPixelFormat format = target.PixelFormat();
  const TPalette palette = target.Palette();
  for (int y = 0; y < source.Height(); ++y) {
    const ByteView row = rows[y];
    for (int x = 0; x < source.Width(); ++x)
      StoreValue(target.ScanLine(y), x, format, EncodeColor(ToColor(LoadPixel(row, x)), format, palette));
  }
}

// Turns the pixels of one colour white.
void Whiten(TBitmap& bitmap, TColor color) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (HasPalette(format)) {
    const TPalette old = bitmap.Palette();
    TPalette palette{.Count = TPalette::MaxCount};
    for (int i = 0; i < palette.Count; ++i)
      palette.Entries[i] = old.At(i).Color() == color ? TPaletteEntry{255, 255, 255} : old.At(i);
    return bitmap.SetPalette(palette);
  }
  const std::uint32_t white = EncodeColor(clWhite, format, {});
  TWideRows rows(bitmap);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const ByteView colors = rows[y];
    const ByteSpan row = bitmap.ScanLine(y);
    for (std::size_t x = 0; x < colors.size() / 4; ++x)
      if (ToColor(LoadPixel(colors, x)) == color) StoreValue(row, x, format, white);
  }
}

}  // namespace

TBitmap::TBitmap(int width, int height, TPixelFormat format) {
  if (format >= pfCustom) throw EInvalidGraphic(InvalidPixelFormat);
  CheckPictureSize(width, height);
  Image = {.width = width, .height = height, .format = format, .rowSize = PackedRowSize(width, StorageBits(format))};
  // The first touch of a page of memory costs more than decoding its pixels, while a page that is only reserved costs
  // next to nothing. With this room, Widen needs no second block.
  if (const std::size_t count = std::size_t{1} * width * height; count <= ScreenPixels) Image.pixels.reserve(4 * count);
  // All ones are white in every format, under the grey ramp too.
  Image.pixels.assign(PaddedRowSize(Image.rowSize) * height, 0xFF);
}

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  TBitmap resized(width, height, PixelFormat());
  resized.Image.palette = Image.palette;
  resized.Image.transparentColor = Image.transparentColor;
  if (Image.palette && HasPalette(PixelFormat())) TCanvas(resized).Fill(clWhite);
  CopyCorner(*this, resized);
  Image = std::move(resized.Image);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == PixelFormat()) return;
  if (format == pf32bit || format == pfDevice) return Widen(format);
  TBitmap converted(Width(), Height(), format);
  converted.Image.transparentColor = Image.transparentColor;
  if (Empty()) converted.Image.palette = Image.palette;
  else if (HasPalette(PixelFormat()) && HasPalette(format) && format > PixelFormat()) CopyIndices(*this, converted);
  else CopyColors(*this, converted);
  Image = std::move(converted.Image);
}

// From the bottom up, a wide row covers only rows that have been read already.
void TBitmap::Widen(TPixelFormat format) {
  const std::size_t rowSize = std::size_t{4} * Width();
  if (StorageBits(PixelFormat()) != 32) {
    TWideRows rows(*this);
    Image.pixels.resize(rowSize * Height());
    for (int y = Height() - 1; y >= 0; --y) ByteWriter(ByteSpan(Image.pixels).subspan(rowSize * y)).Copy(rows[y]);
  }
  Image.format = format;
  Image.rowSize = rowSize;
}

TPalette TBitmap::Palette() const {
  if (Image.palette) return *Image.palette;
  return HasPalette(PixelFormat()) ? GrayRamp(StorageBits(PixelFormat())) : TPalette{};
}

std::size_t TBitmap::RowOffset(int y) const {
  if (y < 0 || y >= Height()) throw EInvalidGraphic("Scan line index out of range");
  return PaddedRowSize(Image.rowSize) * y;
}

void TBitmap::LoadFromStream(TStream& stream) { Image = ReadBitmapFile(stream).Image; }

void TBitmap::SaveToStream(TStream& /*stream*/) { throw EInvalidGraphic("Saving is not supported for this format"); }

void TBitmap::Draw(TCanvas& canvas, int x, int y) const { canvas.Copy(x, y, *this); }

TBitmap TBitmap::Flatten() && {
  TBitmap flat;
  std::swap(flat.Image, Image);
  if (flat.Transparent()) Whiten(flat, std::exchange(flat.Image.transparentColor, clNone));
  return flat;
}

}  // namespace tovrin
