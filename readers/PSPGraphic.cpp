// A 36-byte header, then blocks that each state their length: first the image's attributes, later perhaps a palette,
// and a bank of layer blocks, each of which ends in its channel blocks. From version 4 on, the records inside a block
// begin with a length of their own. All numbers are low byte first.
#include "readers/PSPGraphic.h"

#include <bit>

#include "decoders/GraphicCompression.h"
#include "platform/graphics/Text.h"

namespace tovrin {

struct TPSPGraphic::TBlock {
  bool marked;
  std::uint16_t id;
  std::int64_t end;
};

// Where a channel's data lies in the stream.
struct TPSPGraphic::TChannel {
  std::int64_t position;
  std::uint32_t size;
};

struct TPSPGraphic::TLayer {
  int channelCount;
  std::array<std::optional<TChannel>, 4> channels;  // grey or index, red, green, blue
};

namespace {

constexpr std::string_view Name = "PSP";
constexpr std::string_view Signature = "Paint Shop Pro Image File";
constexpr std::size_t HeaderSize = 36;
constexpr std::uint32_t OldestVersion = 3;
constexpr std::uint8_t BlockMarker = '~';

enum BlockId { PaletteBlock = 2, LayerBank = 3, LayerBlock = 4 };
enum Channel { Single, Red, Green, Blue };
constexpr std::uint16_t PixelBitmap = 0;  // the other types of bitmap are masks

constexpr std::array Compressions{icNone, icRLE, icLZ77, icJPEG};

int BestCompression(TImageCompression compression) {
  return compression == icLZ77 ? TLZ77Decoder::BestCompression : compression == icRLE ? 64 : 1;
}

// The major version, or 0 without the signature.
std::uint32_t ReadVersion(ByteReader header) {
  if (!SameText(header.Text(Signature.size()), Signature)) return 0;
  header.Skip(32 - Signature.size());
  return header.U16LE();
}

struct Attributes {
  std::int32_t width, height;
  float pixelsPerInch;
  std::uint16_t compression, depth;
  bool gray;
};

Attributes ReadAttributes(ByteReader bytes) {
  constexpr std::uint8_t PerCentimetre = 2;
  Attributes image{};
  image.width = bytes.S32LE();
  image.height = bytes.S32LE();
  image.pixelsPerInch = static_cast<float>(std::bit_cast<double>(bytes.U64LE()));
  if (bytes.U8() == PerCentimetre) image.pixelsPerInch = PerInch(image.pixelsPerInch);
  image.compression = bytes.U16LE();
  image.depth = bytes.U16LE();
  bytes.Skip(6);  // plane and colour counts
  image.gray = bytes.U8() != 0;
  return image;
}

// Reads a chunk's length, which counts from before the length itself.
std::int64_t ReadChunkEnd(TStream& stream) {
  const std::int64_t start = stream.Position();
  return start + stream.ReadU32LE();
}

// Answers how many bytes the data yielded.
std::size_t Inflate(ByteView packed, ByteSpan target) {
  TLZ77Decoder decoder(Z_FINISH, false);
  decoder.BeginDecoding();
  const std::size_t produced = decoder.DecodeInto(packed, target);
  if (decoder.InflateResult() != Z_STREAM_END && decoder.InflateResult() != Z_BUF_ERROR)
    RaiseCompressionError(GraphicStrings::LZ77Error);
  decoder.EndDecoding();
  return produced;
}

// The distance between a channel's rows.
struct RowStrides {
  std::size_t usual;
  std::size_t padded;  // some writers end rows of 1 and 4 bits on four bytes, which only the channel's size shows
};

RowStrides StridesOf(const TImageProperties& image) {
  const std::size_t rowSize = PackedRowSize(image.Width, image.BitsPerSample);
  if (image.BitsPerSample == 8) return {rowSize, rowSize};
  return {image.BitsPerSample == 4 ? image.Width / 2 + 1 : rowSize, PaddedRowSize(rowSize)};
}

}  // namespace

bool TPSPGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [](ByteReader header) { return ReadVersion(header) >= OldestVersion; });
}

bool TPSPGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  CurrentStream = &stream;
  const std::uint32_t version = ReadVersion(ByteReader(stream.ReadArray<HeaderSize>()));
  if (version < OldestVersion) return false;
  ImageProperties.Version = version;

  const TBlock block = ReadBlockHeader();
  SkipChunkLength();
  const Attributes image = ReadAttributes(ByteReader(stream.ReadArray<42>()));
  stream.SetPosition(block.end);

  ImageProperties.Width = image.width;
  ImageProperties.Height = image.height;
  ImageProperties.XResolution = ImageProperties.YResolution = image.pixelsPerInch;
  ImageProperties.Compression = image.compression < Compressions.size() ? Compressions[image.compression] : icUnknown;
  if (image.depth == 24) SetStoredLayout({cmRGB, 8, 3});
  else SetStoredLayout({image.gray ? cmGray : cmIndexed, image.depth, 1});
  return true;
}

// The last palette counts, and the last bank that has a raster layer. So nothing is unpacked until all blocks are seen.
void TPSPGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  Prepare();
  std::optional<TPalette> palette;
  std::optional<TLayer> layer;
  while (stream.Remaining() > 0) {
    const TBlock block = ReadBlockHeader();
    if (!block.marked) break;
    if (block.id == PaletteBlock) ReadPalette(palette);
    if (block.id == LayerBank) FindFirstRasterLayer(block.end, layer);
    // Never back into a layer that overran its block: a file could have it read again and again.
    stream.SetPosition(std::max(block.end, stream.Position()));
  }
  if (!layer) RaiseInvalidImage(Name);
  if (!palette && ImageProperties.ColorModel == cmIndexed) RaiseInvalidPalette(Name);
  LoadLayer(*layer);
  if (palette) SetPalette(*palette);
}

TPSPGraphic::TBlock TPSPGraphic::ReadBlockHeader() {
  TStream& stream = *CurrentStream;
  const bool marked = stream.ReadArray<4>()[0] == BlockMarker;
  const std::uint16_t id = stream.ReadU16LE();
  if (ImageProperties.Version == OldestVersion) stream.Seek(4);  // the length of the block's first record
  const std::uint32_t length = stream.ReadU32LE();
  return {marked, id, stream.Position() + length};
}

void TPSPGraphic::SkipChunkLength() {
  if (ImageProperties.Version > OldestVersion) CurrentStream->Seek(4);
}

void TPSPGraphic::Prepare() {
  const TStage stage(*this, GraphicStrings::Preparing);
  const TPixelFormat format = SetUpConversion(StoredLayout());
  const int bits = ImageProperties.BitsPerSample;
  if (bits != 1 && bits != 4 && bits != 8) RaiseInvalidColorFormat(Name);
  const TImageCompression compression = ImageProperties.Compression;
  if (compression == icJPEG || compression == icUnknown) RaiseUnsupportedCompression(Name);
  CheckPictureSize(ImageProperties.Width, ImageProperties.Height);
  SetPixelFormat(format);
}

void TPSPGraphic::ReadPalette(std::optional<TPalette>& palette) {
  SkipChunkLength();
  const std::uint32_t count = CurrentStream->ReadU32LE();
  const TByteArray colors = CurrentStream->ReadBytes(std::uint64_t{4} * count);
  if (count > 0) palette = ColorManager.BuildColorPalette(std::array{colors.data()}, plPacked8x4, count, true);
  else if (ImageProperties.ColorModel == cmIndexed) RaiseInvalidPalette(Name);
}

// Leaves `layer` as it is if the bank, which ends at `end`, holds no such layer.
void TPSPGraphic::FindFirstRasterLayer(std::int64_t end, std::optional<TLayer>& layer) {
  while (CurrentStream->Position() < std::min(end, CurrentStream->Size())) {
    const TBlock block = ReadBlockHeader();
    Report(psStarting, 0, false, GraphicStrings::LoadingData);
    if (block.id != LayerBlock) return;
    if (ReadLayerInformation()) {
      layer = TLayer{ReadChannelCount()};
      for (int i = 0; i < layer->channelCount; ++i) FindChannel(*layer);
      return;
    }
    CurrentStream->SetPosition(block.end);
  }
}

// Answers whether it is a raster layer. The rows of one that is not as wide as the image would come out sheared.
bool TPSPGraphic::ReadLayerInformation() {
  TStream& stream = *CurrentStream;
  const bool old = ImageProperties.Version == OldestVersion;
  const std::int64_t end = old ? 0 : ReadChunkEnd(stream);
  stream.Seek(old ? 256 : stream.ReadU16LE());  // name
  const auto information = stream.ReadArray<115>();
  if (!old) stream.SetPosition(end);

  ByteReader bytes(information);
  if (bytes.U8() > (old ? 0 : 1)) return false;
  bytes.Skip(16);  // its place on the canvas
  const TRect stored{bytes.S32LE(), bytes.S32LE(), bytes.S32LE(), bytes.S32LE()};
  if (stored != TRect{} && std::int64_t{stored.Right} - stored.Left != ImageProperties.Width) RaiseInvalidImage(Name);
  return true;
}

int TPSPGraphic::ReadChannelCount() {
  TStream& stream = *CurrentStream;
  const std::int64_t end = ImageProperties.Version == OldestVersion ? stream.Position() + 4 : ReadChunkEnd(stream);
  stream.Seek(2);  // bitmap count
  const int count = stream.ReadU16LE();
  stream.SetPosition(end);
  return count;
}

// Passes over a channel, and notes its place if the picture is made from it.
void TPSPGraphic::FindChannel(TLayer& layer) {
  TStream& stream = *CurrentStream;
  ReadBlockHeader();
  SkipChunkLength();
  const std::uint32_t packedSize = stream.ReadU32LE();
  stream.Seek(4);  // the unpacked size, for which some writers give that of all channels
  const std::uint16_t bitmapType = stream.ReadU16LE();
  const std::uint16_t type = stream.ReadU16LE();

  const bool wanted =
      ImageProperties.ColorModel == cmRGB ? type >= Red && type <= Blue : type == Single && bitmapType == PixelBitmap;
  stream.Require(packedSize);
  if (wanted) layer.channels[type] = TChannel{stream.Position(), packedSize};
  stream.Seek(packedSize);
}

// Every channel is checked before the first is unpacked, and unpacked before the bitmap is made.
void TPSPGraphic::LoadLayer(const TLayer& layer) {
  const bool color = ImageProperties.ColorModel == cmRGB;
  const auto taken = std::span(layer.channels).subspan(color ? Red : Single, ImageProperties.SamplesPerPixel);
  for (const std::optional<TChannel>& channel : taken) {
    if (!channel) RaiseInvalidImage(Name);
    if (channel->size < StoredSize() / taken.size() / BestCompression(ImageProperties.Compression)) throw EReadError();
  }
  std::vector<TByteArray> channels;
  for (const std::optional<TChannel>& channel : taken) channels.push_back(UnpackChannel(*channel));
  const std::size_t stride = RowStride(channels);
  Report(psEnding);

  if (color && layer.channelCount > 3) {
    ColorManager.SetTargetColorModel(cmBGRA);
    SetPixelFormat(pf32bit);
  }
  SizeBitmap();
  std::vector<const std::uint8_t*> rows(channels.size());
  TransferRows([&](int y) {
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = &channels[i][y * stride];
    ConvertRow(rows, y);
  });
}

// As many bytes as the data yields, but at most one more than the rows can take.
TByteArray TPSPGraphic::UnpackChannel(const TChannel& channel) {
  CurrentStream->SetPosition(channel.position);
  TByteArray packed = CurrentStream->ReadBytes(channel.size);
  if (ImageProperties.Compression == icNone) return packed;

  const auto [usual, padded] = StridesOf(ImageProperties);
  TByteArray bytes(BlockSize({std::max(usual, padded), static_cast<std::uint64_t>(ImageProperties.Height)}) + 1);
  const bool deflated = ImageProperties.Compression == icLZ77;
  bytes.resize(deflated ? Inflate(packed, bytes) : TPSPRLEDecoder().DecodeInto(packed, bytes));
  return bytes;
}

// Raises EReadError unless each of these unpacked channels holds all its rows.
std::size_t TPSPGraphic::RowStride(std::span<const TByteArray> channels) const {
  const auto [usual, padded] = StridesOf(ImageProperties);
  const std::uint64_t height = ImageProperties.Height;
  const std::size_t stride = channels.front().size() == padded * height ? padded : usual;
  for (const TByteArray& channel : channels)
    if (channel.size() < stride * height) throw EReadError();
  return stride;
}

}  // namespace tovrin
