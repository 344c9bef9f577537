// A header, a screen descriptor with perhaps a colour table, then blocks: extensions, images and the trailer. An image
// is a descriptor, perhaps a colour table of its own, and LZW data cut into sub-blocks that each begin with their size.
#include "readers/GIFGraphic.h"

#include "decoders/GraphicCompression.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

constexpr std::string_view Name = "GIF";
constexpr int HeaderSize = 6;
constexpr int ScreenDescriptorSize = 7;
constexpr int ImageDescriptorSize = 9;
// Codes start one bit longer than the minimum code size, so 11 means a start at 12 bits, the
// longest code that GIF allows.
constexpr int LargestMinimumCodeSize = 11;
// The most indices that ReadIndices allows for each packed byte when it sizes its buffer.
constexpr std::uint64_t BestCompression = 4096;

enum Block : std::uint8_t { Extension = 0x21, ImageSeparator = 0x2C, Trailer = 0x3B };
enum Label : std::uint8_t { PlainText = 0x01, GraphicControl = 0xF9 };
enum Flag : std::uint8_t { HasColorTable = 0x80, IsInterlaced = 0x40 };

struct Pass {
  int firstRow, rowStep;
};
// Ten rows are stored in the order 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
constexpr std::array<Pass, 4> InterlacePasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

// What the screen's and an image's descriptor have in common.
struct Descriptor {
  std::uint16_t width, height;
  std::uint8_t flags;
};

Descriptor ReadDescriptor(ByteReader bytes) { return {bytes.U16LE(), bytes.U16LE(), bytes.U8()}; }

Descriptor ReadScreenDescriptor(TStream& stream) {
  // Seven bytes are read though ReadDescriptor uses five, so that the stream ends up behind the
  // whole descriptor, at the colour table if there is one.
  return ReadDescriptor(ByteReader(stream.ReadArray<ScreenDescriptorSize>()));
}

Descriptor ReadImageDescriptor(TStream& stream) {
  stream.Seek(4);  // the position on the screen
  return ReadDescriptor(ByteReader(stream.ReadArray<ImageDescriptorSize - 4>()));
}

// The low three bits hold the number of bits less one: flags of 0xF7 give 8 bits, or 256 colours.
int ColorTableBits(std::uint8_t flags) { return (flags & 7) + 1; }

void SkipSubBlocks(TStream& stream) {
  while (const std::uint8_t size = stream.ReadU8()) stream.Seek(size);
}

// The sub-blocks' data, joined. The end of the stream ends it too.
TByteArray ReadSubBlocks(TStream& stream) {
  // At the end of the stream the size counts as 0, so a missing terminator ends the loops below as
  // a real one would.
  const auto nextSize = [&] { return stream.Remaining() > 0 ? stream.ReadU8() : 0; };
  const std::int64_t start = stream.Position();
  std::uint64_t total = 0;
  while (const int size = nextSize()) {
    // Counts the bytes that are there, not those announced: a sub-block of 200 with 50 left adds
    // 50. The first loop measures and the second copies, so the buffer is allocated once.
    total += std::min<std::uint64_t>(size, stream.Remaining());
    stream.Seek(size);
  }

  TByteArray data(BlockSize({total}));
  ByteWriter out(data);
  stream.SetPosition(start);
  while (const int size = nextSize()) stream.ReadBuffer(out.Take(size));
  return data;
}

}  // namespace

bool TGIFGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize + ScreenDescriptorSize + ImageDescriptorSize,
                    [](ByteReader bytes) { return SameText(bytes.Text(3), Name); });
}

bool TGIFGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  CurrentStream = &stream;
  const auto header = stream.ReadArray<HeaderSize>();
  ByteReader bytes(header);
  if (!SameText(bytes.Text(3), Name)) return false;
  // The signature "GIF89a" gives version 89; the letter is not read.
  ImageProperties.Version = StrToInt(bytes.Text(2));
  ImageProperties.Compression = icLZW;

  int bits = 8;
  const Descriptor screen = ReadScreenDescriptor(stream);
  if ((screen.flags & HasColorTable) != 0) {
    bits = ColorTableBits(screen.flags);
    // Three bytes for each colour: 8 bits give 3 << 8, or 768 bytes.
    stream.Seek(3 << bits);
  }
  // If the trailer comes first, no size is set here, yet the answer is still true. LoadFromStream
  // makes the same test and then returns without reading an image.
  if (SkipExtensions() == ImageSeparator) {
    const Descriptor image = ReadImageDescriptor(stream);
    // A zero in the image descriptor falls back to the size of the screen.
    ImageProperties.Width = image.width != 0 ? image.width : screen.width;
    ImageProperties.Height = image.height != 0 ? image.height : screen.height;
    ImageProperties.Interlaced = (image.flags & IsInterlaced) != 0;
    ImageProperties.GIFLocalPalette = (image.flags & HasColorTable) != 0;
    if (ImageProperties.GIFLocalPalette) bits = ColorTableBits(image.flags);
  }
  SetStoredLayout({cmIndexed, bits, 1});
  return true;
}

void TGIFGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  {
    const TStage stage(*this, GraphicStrings::Preparing);
    SetPixelFormat(pf8bit);
    // Back to the screen descriptor, because ReadProperties passes over the global colours without
    // keeping them.
    SeekTo(HeaderSize);
    ReadColorTable(ReadScreenDescriptor(stream).flags);
    if (SkipExtensions() != ImageSeparator) return;
  }
  const TByteArray indices = ReadIndices();
  TransferIndices(ByteReader(indices));
}

// Passes over everything up to an image or the trailer, and answers which it is.
std::uint8_t TGIFGraphic::SkipExtensions() {
  TStream& stream = *CurrentStream;
  while (true) {
    const std::uint8_t block = stream.ReadU8();
    if (block == ImageSeparator || block == Trailer) return block;
    // Bytes that start no known block, such as stray zeros, are passed over one at a time.
    if (block != Extension) continue;

    const std::uint8_t label = stream.ReadU8();
    // Both labels begin with a block of fixed layout. A graphic control has just that block, so
    // one terminator byte remains to be skipped; after plain text, as after other labels, come
    // sub-blocks up to an empty one.
    if (label == PlainText || label == GraphicControl) stream.Seek(stream.ReadU8());
    if (label == GraphicControl) stream.Seek(1);
    else SkipSubBlocks(stream);
  }
}

void TGIFGraphic::ReadColorTable(std::uint8_t flags) {
  // Without a table the palette stays as it is. So the global colours hold until ReadIndices finds
  // a local table, which replaces them.
  if ((flags & HasColorTable) == 0) return;
  const unsigned count = 1U << ColorTableBits(flags);
  const TByteArray table = CurrentStream->ReadBytes(std::uint64_t{3} * count);
  SetPalette(ColorManager.BuildColorPalette(std::array{table.data()}, plPacked8x3, count, false));
}

// The rows in their stored order, as far as the data can reach.
TByteArray TGIFGraphic::ReadIndices() {
  const TStage stage(*this, GraphicStrings::LoadingData);
  ReadColorTable(ReadImageDescriptor(*CurrentStream).flags);
  // This byte follows the local colour table, so ReadColorTable must have consumed the table
  // first.
  const std::uint8_t minimumCodeSize = CurrentStream->ReadU8();
  if (minimumCodeSize > LargestMinimumCodeSize) RaiseCorruptData(Name);

  SizeBitmap();
  const TByteArray packed = ReadSubBlocks(*CurrentStream);
  // Bounded by the data as well as by the stated size: 5000 by 5000 pixels with 100 packed bytes
  // get 409600 indices, not 25000000.
  TByteArray indices(BlockSize({std::min(std::uint64_t{1} * Width() * Height(), packed.size() * BestCompression)}));
  TGIFLZWDecoder(minimumCodeSize).DecodeInto(packed, indices);
  return indices;
}

// Pixels that the data does not reach have index 0.
void TGIFGraphic::TransferIndices(ByteReader indices) {
  // Each call takes the next row from the reader, whatever y is, so the calls must follow the
  // stored order.
  const auto copyRow = [&](int y) {
    ByteWriter row(ScanLine(y));
    row.Copy(indices.Take(Width()));
    row.Fill(0, row.Room());
  };
  if (!ImageProperties.Interlaced) return TransferRows(copyRow);

  const TStage stage(*this, GraphicStrings::Transfering);
  for (const Pass& pass : InterlacePasses)
    for (int y = pass.firstRow; y < Height(); y += pass.rowStep) {
      copyRow(y);
      // Before the last pass the finished rows have gaps between them. In it, once row y is
      // copied, the rows before y + 2 are complete.
      if (&pass == &InterlacePasses.back()) ReportRow(y + pass.rowStep, Height());
    }
}

}  // namespace tovrin
