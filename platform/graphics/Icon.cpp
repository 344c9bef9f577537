// A directory of pictures, each either a PNG file or a bitmap followed by a mask whose set bits are transparent.
#include "platform/graphics/Icon.h"

#include <bit>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DIB.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Pixels.h"

namespace tovrin {
namespace {

constexpr std::uint32_t IconMagic = 0x00010000;  // a reserved word of 0, then the type 1
constexpr std::uint32_t PNGMagic = 0x89504E47;

struct Entry {
  int area = 0, depth = 0;
  std::uint32_t offset = 0;
};

[[noreturn]] void RaiseInvalidIcon() { throw EInvalidGraphic("Icon image is not valid"); }

Entry ReadEntry(ByteReader bytes) {
  const auto byteOr256 = [&] { return (bytes.U8() + 255U) % 256 + 1; };
  Entry entry;
  entry.area = static_cast<int>(byteOr256() * byteOr256());
  const unsigned colorCount = byteOr256();
  bytes.Skip(3);  // reserved, planes
  entry.depth = bytes.U16LE();
  if (entry.depth == 0) entry.depth = static_cast<int>(std::bit_width(colorCount - 1));
  bytes.Skip(4);  // data size
  entry.offset = bytes.U32LE();
  return entry;
}

Entry ReadBestEntry(TStream& stream) {
  if (stream.ReadU32LE() != IconMagic) RaiseInvalidIcon();
  Entry best;
  for (int left = stream.ReadU16LE(); left > 0; --left) {
    const Entry entry = ReadEntry(ByteReader(stream.ReadArray<16>()));
    if (std::pair(entry.area, entry.depth) > std::pair(best.area, best.depth)) best = entry;
  }
  if (best.area == 0) RaiseInvalidIcon();
  return best;
}

// Older 32-bit icons leave the fourth byte 0 throughout and rely on their mask.
bool HasAlpha(const TBitmap& bitmap) {
  if (bitmap.PixelFormat() != pf32bit) return false;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if ((LoadPixel(bitmap.ScanLine(y), x) & Opaque) != 0) return true;
  return false;
}

TBitmap ReadMaskedBitmap(TStream& stream) {
  TBitmap image = ReadIconBitmap(stream);
  if (HasAlpha(image)) return image;
  const TBitmap mask = ReadIconMask(stream, image.Width(), image.Height());
  image.SetPixelFormat(pf32bit);
  for (int y = 0; y < image.Height(); ++y) {
    const ByteSpan row = image.ScanLine(y);
    const ByteView hidden = mask.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x)
      StorePixel(row, x, LoadField(hidden.data(), x, 1) != 0 ? 0 : LoadPixel(row, x) | Opaque);
  }
  return image;
}

TBitmap ReadPNG(TStream& stream) {
  const std::unique_ptr<TGraphic> png = TPicture::CreateGraphic("png");
  png->LoadFromStream(stream);
  return std::move(*png).Flatten();
}

}  // namespace

void TIcon::LoadFromStream(TStream& stream) {
  const std::int64_t start = stream.Position();
  stream.SetPosition(start + ReadBestEntry(stream).offset);
  const bool isPNG = stream.ReadU32BE() == PNGMagic;
  stream.Seek(-4);
  Image = isPNG ? ReadPNG(stream) : ReadMaskedBitmap(stream);
}

void TIcon::Draw(TCanvas& canvas, int x, int y) const {
  if (Image.PixelFormat() == pf32bit) canvas.Blend(x, y, Image);
  else canvas.Copy(x, y, Image);
}

// In place, because a PNG entry can be of any size.
TBitmap TIcon::Flatten() && {
  if (Image.PixelFormat() == pf32bit) TCanvas(Image).BlendOnWhite();
  return std::move(Image).Flatten();
}

}  // namespace tovrin
