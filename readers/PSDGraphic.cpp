// A 26-byte header and three sections that each begin with their length: colour mode data, resources and layers. The
// merged image follows, channel after channel, each row plain or packed by itself. All numbers are high byte first.
#include "readers/PSDGraphic.h"

#include <numeric>

#include "decoders/GraphicCompression.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

constexpr std::string_view Name = "PSD or PDD";
constexpr std::string_view Signature = "8BPS";
constexpr std::size_t HeaderSize = 26;
// A PackBits packet of two bytes yields at most 128, so packed data is never shorter than 1/64 of
// the rows it stands for.
constexpr int BestCompression = 64;

enum Mode { Bilevel = 0, Grayscale = 1, Indexed = 2, TrueColor = 3, CMYK = 4, Multichannel = 7, Duotone = 8, Lab = 9 };

struct PSDHeader {
  std::string signature;
  std::uint16_t version, channels;
  std::int32_t height, width;
  std::uint16_t depth, mode;
};

// The reads follow the file's order and add up to HeaderSize: 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 = 26
// bytes.
PSDHeader ReadPSDHeader(ByteReader bytes) {
  PSDHeader header{};
  header.signature = bytes.Text(4);
  header.version = bytes.U16BE();
  bytes.Skip(6);  // reserved
  header.channels = bytes.U16BE();
  header.height = bytes.S32BE();
  header.width = bytes.S32BE();
  header.depth = bytes.U16BE();
  header.mode = bytes.U16BE();
  return header;
}

// Any channel count but three makes true colour cmRGBA, even one too small for it. Two channels
// thus give cmRGBA with a count of 2, which SetUpBitmap turns down against the 4 that PlanesOf
// wants.
TColorModel ModelOf(const PSDHeader& header) {
  switch (header.mode) {
    case Bilevel:
    case Grayscale:
    case Duotone: return cmGray;
    case Indexed: return cmIndexed;
    case TrueColor:
    case Multichannel: return header.channels == 3 ? cmRGB : cmRGBA;
    case CMYK: return cmCMYK;
    case Lab: return cmCIELab;
    default: return cmUnknown;
  }
}

// The channels that make the picture, or 0 for what cannot be shown.
int PlanesOf(TColorModel model, int depth) {
  // Eight bits go with every model, 16 with all but indexed, and 1 only with grey.
  if (depth != 8 && !(depth == 16 && model != cmIndexed) && !(depth == 1 && model == cmGray)) return 0;
  switch (model) {
    case cmGray:
    case cmIndexed: return 1;
    case cmRGB:
    case cmCIELab: return 3;
    case cmRGBA:
    case cmCMYK: return 4;
    default: return 0;
  }
}

// Hands out the rows of the image data, each channel's in order from the top.
class ChannelReader {
 public:
  // The stream stands behind the compression code. Raises EReadError unless the first `needed` channels are there.
  ChannelReader(TStream& stream, const TImageProperties& image, int channelCount, int needed)
      : Stream(stream), Height(image.Height), Packed(image.Compression == icPackBits) {
    const std::uint64_t plainSize = std::uint64_t{PackedRowSize(image.Width, image.BitsPerSample)} * Height;
    // The table has a size for each row of all the file's channels, needed or not, so it must be
    // read in full for the stream to stand at the first row.
    if (Packed) RowSizes = ReadBigEndianWords(stream, std::uint64_t{Height} * channelCount);
    std::uint64_t total = 0;
    for (int channel = 0; channel < needed; ++channel) {
      // Channels lie end to end: if the first two take 300 and 200 bytes, the second starts 300
      // behind the first and the third 500.
      Positions.push_back(stream.Position() + static_cast<std::int64_t>(total));
      total += Packed ? PackedSizeOf(channel) : plainSize;
    }
    // For packed rows the table alone could promise almost nothing for a huge picture, hence the
    // second bound: 640000 plain bytes need at least 10000 packed ones. This runs before the
    // caller makes the bitmap.
    stream.Require(std::max(total, plainSize * needed / BestCompression));
  }

  // Each channel has its own position, so the caller may go from channel to channel within a row.
  // The rows of one channel must be asked for in order from 0, because `y` picks only the packed
  // size: with a height of 100, row 2 of channel 1 is RowSizes[102].
  void ReadRow(int channel, int y, ByteSpan target) {
    Stream.SetPosition(Positions[channel]);
    if (Packed) {
      Stream.ReadBytes(PackedRow, RowSizes[channel * Height + y]);
      DecodeWhole(Decoder, PackedRow, target);
    } else {
      Stream.ReadBuffer(target);
    }
    Positions[channel] = Stream.Position();
  }

 private:
  std::uint64_t PackedSizeOf(int channel) const {
    const auto sizes = std::span(RowSizes).subspan(channel * Height, Height);
    return std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0});
  }

  TStream& Stream;
  std::size_t Height;
  bool Packed;
  std::vector<std::uint16_t> RowSizes;
  // Where the next unread row of each needed channel starts.
  std::vector<std::int64_t> Positions;
  TPackbitsRLEDecoder Decoder;
  TByteArray PackedRow;
};

}  // namespace

bool TPSDGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [](ByteReader bytes) {
    const PSDHeader header = ReadPSDHeader(bytes);
    return SameText(header.signature, Signature) && header.version == 1;
  });
}

// On success the stream is left behind the compression code, which is where ChannelReader expects
// it.
bool TPSDGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  const PSDHeader header = ReadPSDHeader(ByteReader(stream.ReadArray<HeaderSize>()));
  // The channel count is kept in a single byte, so larger ones are refused here rather than cut
  // short.
  if (header.signature != Signature || header.version != 1 || header.channels > 0xFF) return false;

  ImageProperties.Attributes = {iaBigEndian};
  // Bilevel data has 0 for white; ReadPalette hands this on to the grey palette.
  ImageProperties.Attributes.Set(iaMinIsWhite, header.mode == Bilevel);
  ImageProperties.Width = header.width;
  ImageProperties.Height = header.height;
  ImageProperties.PSDChannelCount = static_cast<std::uint8_t>(header.channels);
  // The layout stops at four samples, while PSDChannelCount keeps the full number, without which
  // the table of row sizes could not be measured.
  SetStoredLayout({ModelOf(header), header.depth, std::min<int>(header.channels, 4)});

  // Each length is read first, and the seek then counts from behind it.
  for (int section = 0; section < 3; ++section) stream.Seek(stream.ReadU32BE());
  const std::uint16_t compression = stream.ReadU16BE();
  // Other codes still count as recognised here, and SetUpBitmap raises the error for them.
  ImageProperties.Compression = compression == 0 ? icNone : compression == 1 ? icPackBits : icUnknown;
  return true;
}

void TPSDGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  // Being optional, the stage can end before the function does: emplace ends the first before it
  // starts the second, and reset closes whichever is open before the rows are transferred.
  std::optional<TStage> stage(std::in_place, *this, GraphicStrings::Preparing);
  const int planeCount = SetUpBitmap();
  const int channelCount = ImageProperties.PSDChannelCount;
  if (planeCount == 1) ReadPalette();
  else stage.emplace(*this, GraphicStrings::LoadingData, EndsAlways);
  // A picture of one plane needs only its first channel. Otherwise all channels must be present,
  // even those beyond planeCount that are never read.
  ChannelReader channels(stream, ImageProperties, channelCount, planeCount == 1 ? 1 : channelCount);
  SizeBitmap();
  stage.reset();

  TPlaneRows rows(planeCount, PackedRowSize(Width(), ImageProperties.BitsPerSample));
  const auto transfer = [&](int y) {
    for (int plane = 0; plane < planeCount; ++plane) {
      channels.ReadRow(plane, y, rows[plane]);
      if (ImageProperties.ColorModel == cmCMYK)  // stored as the light that each ink lets through
        for (std::uint8_t& byte : rows[plane]) byte = static_cast<std::uint8_t>(~byte);
    }
    ConvertRow(rows.Sources(), y);
  };
  TransferRows(transfer, EndsAlways);
}

// Answers how many of the channels make the picture.
int TPSDGraphic::SetUpBitmap() {
  TSampleLayout layout = StoredLayout();
  const int planeCount = PlanesOf(layout.Model, layout.Bits);
  // Surplus channels are dropped, so grey with an extra channel goes from 2 to 1. Missing ones
  // stay missing: CMYK with 3 keeps 3 and fails the comparison with 4 below.
  if (planeCount > 0) layout.Count = std::min(layout.Count, planeCount);
  const TPixelFormat format = SetUpConversion(layout);
  if (layout.Count != planeCount) RaiseInvalidColorFormat(Name);
  if (ImageProperties.Compression == icUnknown) RaiseUnsupportedCompression(Name);
  CheckPictureSize(ImageProperties.Width, ImageProperties.Height);

  ColorManager.SourceFlags.Set(cfLabLightnessScaled, layout.Model == cmCIELab);
  ColorManager.SourceFlags.Set(cfLabChromaUnsigned, layout.Model == cmCIELab);
  SetPixelFormat(format);
  return planeCount;
}

// An indexed image's colour mode data is three planes: red, green and blue. Leaves the stream where it was.
void TPSDGraphic::ReadPalette() {
  // Duotone comes here too, as ModelOf calls it grey; its colour mode data is not read.
  if (ImageProperties.ColorModel == cmGray)
    return SetPalette(ColorManager.BuildGrayPalette(ImageProperties.Attributes.Has(iaMinIsWhite)));

  const std::int64_t position = CurrentStream->Position();
  SeekTo(HeaderSize);
  const TByteArray data = CurrentStream->ReadBytes(CurrentStream->ReadU32BE());
  // ChannelReader starts from the current position, so it must be put back behind the compression
  // code.
  CurrentStream->SetPosition(position);
  SetPalette(PaletteOfPlanes(data, plPlanar8x3, Name));
}

}  // namespace tovrin
