// A 32-byte header, 256 colours of three 6-bit components, and a byte for each pixel, top row first.
#include "readers/AutodeskGraphic.h"

namespace tovrin {
namespace {

constexpr std::uint16_t Magic = 0x9119;
constexpr std::size_t HeaderSize = 32;

struct CelHeader {
  std::uint16_t width, height;
  std::uint8_t depth, compression;
};

// The fields behind the magic number.
CelHeader ReadCelHeader(ByteReader bytes) {
  CelHeader header{};
  header.width = bytes.U16LE();
  header.height = bytes.U16LE();
  bytes.Skip(4);  // screen position
  header.depth = bytes.U8();
  header.compression = bytes.U8();
  return header;
}

TPalette ReadCelPalette(ByteReader bytes) {
  // Six-bit components are widened by a shift alone, so 63 becomes 252, not 255.
  const auto component = [&] { return static_cast<std::uint8_t>(bytes.U8() << 2); };
  TPalette palette{.Count = TPalette::MaxCount};
  // A braced list is evaluated from left to right, which keeps the three reads in file order.
  for (TPaletteEntry& entry : palette.Entries) entry = {component(), component(), component()};
  return palette;
}

}  // namespace

bool TAutodeskGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [](ByteReader bytes) {
    // Reading the magic number also moves the reader on to the width, where ReadCelHeader has to
    // start.
    if (bytes.U16LE() != Magic) return false;
    const CelHeader header = ReadCelHeader(bytes);
    return header.depth == 8 && header.compression == 0;
  });
}

bool TAutodeskGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  if (stream.Remaining() < sizeof Magic || stream.ReadU16LE() != Magic) return false;
  // With the 2 bytes of the magic number this takes 32 in all and leaves the stream at the
  // palette, which LoadFromStream reads without a seek of its own.
  const CelHeader header = ReadCelHeader(ByteReader(stream.ReadArray<HeaderSize - sizeof Magic>()));
  ImageProperties.Width = header.width;
  ImageProperties.Height = header.height;
  ImageProperties.Compression = icNone;
  SetStoredLayout({cmIndexed, 8, 1});
  return true;
}

void TAutodeskGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage("Autodesk");
  const TPalette palette = ReadCelPalette(ByteReader(stream.ReadArray<3 * TPalette::MaxCount>()));
  // Comes after the 768 palette bytes, so that it concerns the pixels alone, and before the bitmap
  // is sized. A 320 by 200 cel needs 64000 bytes here.
  stream.Require(StoredSize());
  SetPixelFormat(pf8bit);
  SizeBitmap();
  SetPalette(palette);
  TransferRows([&](int y) { stream.ReadBuffer(ScanLine(y)); });
}

}  // namespace tovrin
