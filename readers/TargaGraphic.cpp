// An 18-byte header, an identification text, perhaps a colour map, and the rows, plain or run-length coded. Targa
// pixels are laid out as a bitmap's are, so rows go straight into and out of the scan lines.
#include "readers/TargaGraphic.h"

#include "decoders/GraphicCompression.h"

namespace tovrin {

// Loads and saves Targa images around a fixed header that decides how the rest of the stream is
// read. Loading takes the parts in file order, so Prepare must pass exactly over the
// identification text and the colour map before the rows are read. Prepare also settles the pixel
// format, palette and size that the rows need. Saving writes the header and any palette first,
// then the rows from the top down.
struct TTargaHeader {
  enum Kind : std::uint8_t { NoImage = 0, Mapped = 1, TrueColor = 2, Gray = 3 };
  static constexpr std::uint8_t RunLengthType = 8;  // added to the kind
  static constexpr std::uint8_t RightToLeft = 0x10, TopToBottom = 0x20;
  static constexpr std::size_t Size = 18;

  explicit TTargaHeader(ByteReader bytes) {
    idLength = bytes.U8();
    mapType = bytes.U8();
    type = bytes.U8();
    firstEntry = bytes.U16LE();
    mapLength = bytes.U16LE();
    entryBits = bytes.U8();
    bytes.Skip(4);  // origin
    width = bytes.U16LE();
    height = bytes.U16LE();
    depth = bytes.U8();
    descriptor = bytes.U8();
  }

  // Either coding matches: Is(Mapped) holds for types 1 and 9. Is(NoImage) would hold for 8 as
  // well, so the reading code compares the type with NoImage directly.
  bool Is(Kind kind) const { return type == kind || type == kind + RunLengthType; }
  bool HasPixels() const { return Is(Mapped) || Is(TrueColor) || Is(Gray); }
  bool IsRunLength() const { return HasPixels() && type > RunLengthType; }

  std::uint8_t idLength, mapType, type;
  std::uint16_t firstEntry, mapLength;
  std::uint8_t entryBits;
  std::uint16_t width, height;
  std::uint8_t depth, descriptor;
};

namespace {

constexpr std::string_view Name = "TGA";
// A bound that packets stay below: the longest covers 128 pixels, which at 4 bytes a pixel packs
// 512 bytes into 5.
constexpr int BestCompression = 128;

bool IsColorDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

TSampleLayout LayoutOf(const TTargaHeader& header) {
  switch (header.depth) {
    case 8: return {header.Is(TTargaHeader::Gray) ? cmGray : cmIndexed, 8, 1};
    case 15:
    case 16: return {cmRGB, 5, 3};
    case 24: return {cmRGB, 8, 3};
    case 32: return {cmRGBA, 8, 4};
    default: return {cmUnknown, 8, 0};
  }
}

TPalette Read555Palette(ByteReader words) {
  TPalette palette;
  for (; !words.Empty() && palette.Count < TPalette::MaxCount; ++palette.Count) {
    const unsigned word = words.U16LE();
    // The cast drops the bits of the higher components, so no mask is needed. The word 0x7C00
    // gives 31 << 3 = 248 for red and 0 for the others.
    const auto component = [&](int shift) { return static_cast<std::uint8_t>(word >> shift << 3); };
    palette.Entries[palette.Count] = {component(10), component(5), component(0)};
  }
  return palette;
}

// The palette with its entries moved up to begin at index `first`.
TPalette StartingAt(int first, const TPalette& palette) {
  // Entries moved past MaxCount are cut off. With `first` 16 and 16 entries the count becomes 32,
  // and the lower 16 keep their defaults.
  TPalette moved{.Count = std::min(first + palette.Count, TPalette::MaxCount)};
  for (int i = first; i < moved.Count; ++i) moved.Entries[i] = palette.Entries[i - first];
  return moved;
}

// Reversing all the bytes also turns each pixel round, so each is then turned back: 1 2 3 4 5 6
// becomes 6 5 4 3 2 1, and with 3-byte pixels 4 5 6 1 2 3. The row must hold whole pixels.
void Mirror(ByteSpan row, std::size_t pixelSize) {
  std::reverse(row.begin(), row.end());
  for (std::size_t i = 0; i < row.size(); i += pixelSize) std::reverse(&row[i], &row[i] + pixelSize);
}

// Decodes one row and leaves the stream behind the packets that it took.
void ReadPackedRow(TStream& stream, TTargaRLEDecoder& decoder, ByteSpan lineBuffer, ByteSpan row, int width) {
  // The packed length of a row is not known beforehand, so as much as the buffer holds is read. A
  // short read near the end of the stream does no harm if it still fills the row.
  const auto count = static_cast<int>(stream.Read(lineBuffer));
  const std::uint8_t* source = lineBuffer.data();
  std::uint8_t* target = row.data();
  if (decoder.Decode(source, target, count, width) < row.size()) throw EReadError();
  // Decode has moved `source` past the bytes it used. If 600 were read and 200 used, this seeks by
  // -400, to the first packet of the next row.
  stream.Seek(source - lineBuffer.data() - count);
}

void Repack565As555(ByteView source, ByteSpan target) {
  ByteWriter out(target);
  for (ByteReader in(source); !in.Empty();) {
    const unsigned word = in.U16LE();
    // Red and green move down one bit, and green loses its lowest; blue stays. Full green, 0x07E0,
    // becomes 0x03E0.
    out.PutU16LE(static_cast<std::uint16_t>((word >> 1 & 0x7FE0) | (word & 0x1F)));
  }
}

}  // namespace

bool TTargaGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, TTargaHeader::Size, [](ByteReader bytes) {
    const TTargaHeader header(bytes);
    return (header.type == TTargaHeader::NoImage || header.HasPixels()) && header.mapType <= 1 &&
           IsColorDepth(header.entryBits) && (header.depth == 8 || IsColorDepth(header.depth));
  });
}

bool TTargaGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  const TTargaHeader header{ByteReader(stream.ReadArray<TTargaHeader::Size>())};
  ImageProperties.Width = header.width;
  ImageProperties.Height = header.height;
  ImageProperties.Compression = header.IsRunLength() ? icRLE : icNone;
  SetStoredLayout(LayoutOf(header));
  return true;
}

void TTargaGraphic::LoadFromStream(TStream& stream) {
  BeginLoad(stream);
  SeekTo(0);
  const TTargaHeader header{ByteReader(stream.ReadArray<TTargaHeader::Size>())};
  Prepare(header);
  if (!header.HasPixels()) {
    const TStage stage(*this, GraphicStrings::Transfering);
    return;
  }

  const std::size_t pixelSize = StorageBits(PixelFormat()) / 8;
  TTargaRLEDecoder decoder(header.depth);
  // At worst each pixel has a packet of its own, 1 + pixelSize bytes, which is never more than 2 *
  // pixelSize.
  TByteArray lineBuffer(header.IsRunLength() ? 2 * pixelSize * Width() : 0);
  TransferRows([&](int i) {
    const ByteSpan row = ScanLine((header.descriptor & TTargaHeader::TopToBottom) != 0 ? i : Height() - 1 - i);
    if (header.IsRunLength()) ReadPackedRow(stream, decoder, lineBuffer, row, Width());
    else stream.ReadBuffer(row);
    if ((header.descriptor & TTargaHeader::RightToLeft) != 0) Mirror(row, pixelSize);
  });
}

void TTargaGraphic::Prepare(const TTargaHeader& header) {
  const TStage stage(*this, GraphicStrings::Preparing);
  const bool oneByte = header.Is(TTargaHeader::Mapped) || header.Is(TTargaHeader::Gray);
  // Type 8 is refused here, being neither NoImage nor a kind with pixels.
  if (header.type != TTargaHeader::NoImage && (!header.HasPixels() || (oneByte && header.depth != 8)))
    RaiseInvalidImage(Name);
  SetPixelFormat(SetUpConversion(StoredLayout()));

  CurrentStream->Seek(header.idLength);
  // The map is read even for an image that does not use it, because the rows lie behind it.
  if (header.mapType == 1) ReadColorMap(header);
  if (header.Is(TTargaHeader::Gray)) SetPalette(ColorManager.BuildGrayPalette(false));

  // Checked before the bitmap is sized, so that a tiny file cannot claim a huge picture.
  // Run-length rows of 1,280,000 bytes need at least 10,000 in the stream.
  if (header.HasPixels()) CurrentStream->Require(StoredSize() / (header.IsRunLength() ? BestCompression : 1));
  else Assign(TBitmap(0, 0, pf1bit));  // it stays white, for which a bit a pixel will do
  SizeBitmap();
}

void TTargaGraphic::ReadColorMap(const TTargaHeader& header) {
  const std::uint64_t entrySize = header.entryBits == 24 ? 3 : header.entryBits == 32 ? 4 : 2;
  const TByteArray map = CurrentStream->ReadBytes(entrySize * header.mapLength);
  if (header.Is(TTargaHeader::Mapped) && (map.empty() || header.firstEntry >= TPalette::MaxCount))
    RaiseInvalidPalette(Name);
  const TPaletteLayout layout = entrySize == 3 ? plPacked8x3 : plPacked8x4;
  const TPalette palette = entrySize == 2
                               ? Read555Palette(ByteReader(map))
                               : ColorManager.BuildColorPalette(std::array{map.data()}, layout, header.mapLength, true);
  SetPalette(StartingAt(header.firstEntry, palette));
}

void TTargaGraphic::WriteImage(TStream& stream, bool compressed) {
  ProgressArea = {0, 0, Width(), 1};
  // Has to come before WriteHeader, which writes a colour map only for pf8bit.
  if (HasPalette(PixelFormat())) SetPixelFormat(pf8bit);
  if (Empty()) return Report(psStarting, 0, false, GraphicStrings::Preparing);
  WriteHeader(stream, compressed);

  const TStage stage(*this, GraphicStrings::Transfering);
  TTargaRLEDecoder encoder(StorageBits(PixelFormat()));
  TByteArray repacked(ScanLine(0).size());
  TByteArray packets(2 * repacked.size());
  for (int y = 0; y < Height(); ++y) {
    ByteView row = ScanLine(y);
    if (PixelFormat() == pf16bit) {
      Repack565As555(row, repacked);
      row = repacked;
    }
    if (compressed) {
      std::uint32_t size = 0;
      encoder.Encode(row.data(), packets.data(), Width(), size);
      row = ByteView(packets).first(size);
    }
    stream.WriteBuffer(row);
    Report(psRunning);
    MoveProgressAreaDown();
  }
}

void TTargaGraphic::WriteHeader(TStream& stream, bool compressed) {
  const TStage stage(*this, GraphicStrings::Preparing);
  // The header has 16 bits for each dimension, and the casts below would cut a larger one.
  if (std::max(Width(), Height()) > 0xFFFF) RaiseInvalidGraphic(InvalidSize);
  const bool mapped = PixelFormat() == pf8bit;
  const int kind = mapped ? TTargaHeader::Mapped : TTargaHeader::TrueColor;

  std::array<std::uint8_t, TTargaHeader::Size + 3 * std::size_t{TPalette::MaxCount}> bytes{};
  ByteWriter out(bytes);
  out.Put(0);  // no identification
  out.Put(mapped ? 1 : 0);
  out.Put(static_cast<std::uint8_t>(compressed ? kind + TTargaHeader::RunLengthType : kind));
  out.PutU16LE(0);  // first entry
  out.PutU16LE(TPalette::MaxCount);
  // Given without a map too, since IsStreamLoadable tests it whatever the map type.
  out.Put(24);     // bits of an entry
  out.Fill(0, 4);  // origin
  out.PutU16LE(static_cast<std::uint16_t>(Width()));
  out.PutU16LE(static_cast<std::uint16_t>(Height()));
  out.Put(static_cast<std::uint8_t>(StorageBits(PixelFormat())));
  out.Put(TTargaHeader::TopToBottom);

  const TPalette palette = Palette();
  for (int i = 0; mapped && i < TPalette::MaxCount; ++i)
    out.Copy(std::array{palette.At(i).Blue, palette.At(i).Green, palette.At(i).Red});
  // True colour sends the 18 header bytes alone; a mapped image adds three for each palette entry.
  stream.WriteBuffer(ByteView(bytes).first(out.Written()));
}

}  // namespace tovrin
