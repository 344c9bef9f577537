// The width, the height, a spare word, and run-length coded rows of palette indices, top row first. There is no
// signature, and the colours are in a file of their own.
#include "readers/CUTGraphic.h"

#include "decoders/GraphicCompression.h"

namespace tovrin {
namespace {

constexpr int HeaderSize = 6;
constexpr int BestCompression = 64;

// Blocks of 512 bytes. The colours follow a header in the first, three words each, and never straddle two blocks.
TPalette ReadPaletteFile(TStream& stream) {
  constexpr std::size_t BlockLength = 512;
  constexpr std::size_t EntrySize = 6;
  auto block = stream.ReadArray<BlockLength>();
  ByteReader bytes(block);
  bytes.Skip(12);
  const auto count = static_cast<std::uint16_t>(bytes.U16LE() + 1);
  bytes.Skip(26);

  const auto component = [&] { return static_cast<std::uint8_t>(bytes.U16LE()); };
  TPalette palette{.Count = std::min<int>(count, TPalette::MaxCount)};
  for (int i = 0; i < palette.Count; ++i) {
    if (bytes.Left() < EntrySize) {
      stream.ReadBuffer(block);
      bytes = ByteReader(block);
    }
    palette.Entries[i] = {component(), component(), component()};
  }
  return palette;
}

}  // namespace

bool TCUTGraphic::IsStreamLoadable(TStream& /*stream*/) const { return false; }

bool TCUTGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  SetPixelFormat(pf8bit);
  ImageProperties.Width = stream.ReadU16LE();
  ImageProperties.Height = stream.ReadU16LE();
  ImageProperties.Compression = icRLE;
  SetStoredLayout({cmIndexed, 8, 1});
  return true;
}

void TCUTGraphic::LoadFromFile(const std::filesystem::path& fileName) {
  PaletteFileName = std::filesystem::path(fileName).replace_extension(".pal");
  TRastrelGraphic::LoadFromFile(fileName);
}

void TCUTGraphic::LoadFromStream(TStream& stream) {
  BeginLoad(stream);
  SeekTo(HeaderSize);
  stream.Require(StoredSize() / BestCompression);
  SizeBitmap();
  LoadPalette();

  const TByteArray packed = stream.ReadBytes(stream.Remaining());
  const std::uint8_t* source = packed.data();
  TCUTRLEDecoder decoder;
  TransferRows([&](int y) {
    std::uint8_t* row = ScanLine(y).data();
    const auto left = static_cast<int>(packed.data() + packed.size() - source);
    if (decoder.Decode(source, row, left, Width()) < ScanLine(y).size()) throw EReadError();
  });
}

void TCUTGraphic::LoadPalette() {
  if (!FileExists(PaletteFileName)) return SetPalette(GrayRamp(8));
  TFileStream file(PaletteFileName, smDenyNone);
  SetPalette(ReadPaletteFile(file));
}

}  // namespace tovrin
