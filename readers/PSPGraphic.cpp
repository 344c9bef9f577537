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

namespace {

constexpr std::string_view Name = "PSP";
constexpr std::string_view Signature = "Paint Shop Pro Image File";
constexpr std::size_t HeaderSize = 36;
constexpr std::uint32_t OldestVersion = 3;
constexpr std::uint8_t BlockMarker = '~';
constexpr int BestCompression = 1032;  // of deflate

enum BlockId { PaletteBlock = 2, LayerBank = 3, LayerBlock = 4 };
enum Channel { Single, Red, Green, Blue };
constexpr std::uint16_t PixelBitmap = 0;  // the other types of bitmap are masks

constexpr std::array Compressions{icNone, icRLE, icLZ77, icJPEG};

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

void Inflate(ByteView packed, ByteSpan target) {
  TLZ77Decoder decoder(Z_FINISH, false);
  decoder.BeginDecoding();
  const std::size_t produced = decoder.DecodeInto(packed, target);
  if (decoder.InflateResult() != Z_STREAM_END && decoder.InflateResult() != Z_BUF_ERROR)
    RaiseCompressionError(GraphicStrings::LZ77Error);
  if (produced < target.size()) throw EReadError();
  decoder.EndDecoding();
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

void TPSPGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  Prepare();
  bool loaded = false;
  while (stream.Remaining() > 0) {
    const TBlock block = ReadBlockHeader();
    if (!block.marked) break;
    if (block.id == PaletteBlock) ReadPalette();
    if (block.id == LayerBank) loaded |= LoadFirstRasterLayer(block.end);
    // Never back into a layer that overran its block: a file could have it loaded again and again.
    stream.SetPosition(std::max(block.end, stream.Position()));
  }
  if (!loaded) RaiseInvalidImage(Name);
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

std::size_t TPSPGraphic::RowStride() const {
  const int bits = ImageProperties.BitsPerSample;
  return bits == 4 ? ImageProperties.Width / 2 + 1 : PackedRowSize(ImageProperties.Width, bits);
}

void TPSPGraphic::Prepare() {
  const TStage stage(*this, GraphicStrings::Preparing);
  const TPixelFormat format = SetUpConversion(StoredLayout());
  const int bits = ImageProperties.BitsPerSample;
  if (bits != 1 && bits != 4 && bits != 8) RaiseInvalidColorFormat(Name);
  const TImageCompression compression = ImageProperties.Compression;
  if (compression == icJPEG || compression == icUnknown) RaiseUnsupportedCompression(Name);
  CurrentStream->Require(StoredSize() / BestCompression);
  SetPixelFormat(format);
  SizeBitmap();
}

void TPSPGraphic::ReadPalette() {
  SkipChunkLength();
  const std::uint32_t count = CurrentStream->ReadU32LE();
  const TByteArray colors = CurrentStream->ReadBytes(std::uint64_t{4} * count);
  if (count > 0) SetPalette(ColorManager.BuildColorPalette(std::array{colors.data()}, plPacked8x4, count, true));
  else if (ImageProperties.ColorModel == cmIndexed) RaiseInvalidPalette(Name);
}

// False if the bank, which ends at `end`, holds no such layer.
bool TPSPGraphic::LoadFirstRasterLayer(std::int64_t end) {
  while (CurrentStream->Position() < std::min(end, CurrentStream->Size())) {
    const TBlock layer = ReadBlockHeader();
    Report(psStarting, 0, false, GraphicStrings::LoadingData);
    if (layer.id != LayerBlock) break;
    if (!ReadLayerInformation()) {
      CurrentStream->SetPosition(layer.end);
      continue;
    }

    const int channelCount = ReadChannelCount();
    if (channelCount > 3 && ImageProperties.ColorModel == cmRGB) {
      ColorManager.SetTargetColorModel(cmBGRA);
      SetPixelFormat(pf32bit);
    }
    TChannels channels;
    for (int i = 0; i < channelCount; ++i) ReadChannel(channels);
    Report(psEnding);
    TransferChannels(channels);
    return true;
  }
  return false;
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
  if (stored != TRect{} && std::int64_t{stored.Right} - stored.Left != Width()) RaiseInvalidImage(Name);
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

// Keeps the channel if the picture is made from it, and skips it otherwise.
void TPSPGraphic::ReadChannel(TChannels& channels) {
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
  if (wanted) channels[type] = UnpackChannel(stream.ReadBytes(packedSize));
  else stream.Seek(packedSize);
}

TByteArray TPSPGraphic::UnpackChannel(TByteArray packed) const {
  const std::size_t size = BlockSize({RowStride(), static_cast<std::uint64_t>(Height())});
  if (ImageProperties.Compression == icNone) {
    if (packed.size() < size) throw EReadError();
    return packed;
  }
  TByteArray channel(size);
  if (ImageProperties.Compression == icLZ77) {
    Inflate(packed, channel);
  } else {
    TPSPRLEDecoder decoder;
    DecodeWhole(decoder, packed, channel);
  }
  return channel;
}

void TPSPGraphic::TransferChannels(const TChannels& channels) {
  const auto taken = ImageProperties.ColorModel == cmRGB ? std::span(channels).subspan(Red, 3)
                                                         : std::span(channels).subspan(Single, 1);
  std::vector<const std::uint8_t*> rows;
  for (const std::optional<TByteArray>& channel : taken) {
    if (!channel) RaiseInvalidImage(Name);
    rows.push_back(channel->data());
  }
  TransferRows([&](int y) {
    ConvertRow(rows, y);
    for (const std::uint8_t*& row : rows) row += RowStride();
  });
}

}  // namespace tovrin
