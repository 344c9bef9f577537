// A 128-byte header, then the rows, top first, each as its planes one after the other. Run-length coding runs on across
// planes and rows. An 8-bit picture may end in a trailer that holds its 256 colours.
#include "readers/PCXGraphic.h"

#include "decoders/GraphicCompression.h"
#include "platform/graphics/Pixels.h"

namespace tovrin {

// The fields are read in file order, so each read depends on the ones before it.
struct TPCXHeader {
  static constexpr std::size_t Size = 128;

  explicit TPCXHeader(ByteReader bytes) {
    marker = bytes.U8();
    version = bytes.U8();
    encoding = bytes.U8();
    bits = bytes.U8();
    // Braces evaluate their initialisers from left to right, so the four reads happen in file
    // order; as plain function arguments they could happen in any order.
    window = {bytes.U16LE(), bytes.U16LE(), bytes.U16LE(), bytes.U16LE()};
    xResolution = bytes.U16LE();
    yResolution = bytes.U16LE();
    ByteWriter(colors).Copy(bytes.Take(colors.size()));
    // The fields so far end at byte 64. Without this skip, the plane count would come from that
    // byte instead of byte 65.
    bytes.Skip(1);
    planes = bytes.U8();
    bytesPerLine = bytes.U16LE();
    paletteKind = bytes.U16LE();
  }

  std::uint8_t marker, version, encoding, bits;
  TRect window;  // inclusive
  std::uint16_t xResolution, yResolution;
  std::array<std::uint8_t, 48> colors{};
  std::uint8_t planes;
  std::uint16_t bytesPerLine, paletteKind;
};

namespace {

constexpr std::uint8_t PaintbrushMarker = 10;
constexpr std::uint8_t ScreenCaptureMarker = 205;
constexpr std::uint8_t VersionWithoutPalette = 3;
constexpr std::uint16_t GrayPaletteKind = 2;
constexpr std::uint8_t TrailerMarker = 12;
// The marker byte and 256 colours of three bytes each: 1 + 768.
constexpr std::size_t TrailerSize = 769;
// A two-byte run gives at most 63 bytes, so 32 is an upper bound on what one stored byte can
// yield.
constexpr int BestCompression = 32;

struct Variant {
  int planes, bits;
  TPixelFormat format;
};
// A pair of planes and bits that is not listed here is refused by SetUpBitmap. Two-bit pixels are
// widened to 4-bit indices.
constexpr std::array<Variant, 6> Variants{
    {{1, 1, pf1bit}, {1, 2, pf4bit}, {1, 4, pf4bit}, {1, 8, pf8bit}, {4, 1, pf4bit}, {3, 8, pf24bit}}};

// Plane k holds bit k of every 4-bit index.
void MergePlanes(const std::uint8_t* planes, std::size_t planeSize, ByteSpan row) {
  // Each byte of the target row takes two indices, hence twice its size. A pixel whose bits in
  // planes 0 to 3 are 1, 0, 1, 0 gets index 5.
  for (std::size_t x = 0; x < 2 * row.size(); ++x) {
    unsigned index = 0;
    for (unsigned k = 0; k < 4; ++k) index |= LoadField(planes + k * planeSize, x, 1) << k;
    StoreField(row.data(), x, 4, index);
  }
}

}  // namespace

bool TPCXGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, TPCXHeader::Size, [](ByteReader bytes) {
    const TPCXHeader header(bytes);
    const int version = header.version;
    return (header.marker == PaintbrushMarker || header.marker == 12) &&
           (version == 0 || version == 2 || version == 3 || version == 5) && header.encoding <= 1;
  });
}

bool TPCXGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  const TPCXHeader header{ByteReader(stream.ReadArray<TPCXHeader::Size>())};
  if (header.marker != PaintbrushMarker && header.marker != ScreenCaptureMarker) return false;
  // Both edges belong to the picture: a window from 0 to 639 is 640 wide.
  ImageProperties.Width = header.window.Right - header.window.Left + 1;
  ImageProperties.Height = header.window.Bottom - header.window.Top + 1;
  ImageProperties.Compression = header.encoding == 1 ? icRLE : icNone;
  ImageProperties.XResolution = header.xResolution;
  ImageProperties.YResolution = header.yResolution;
  SetStoredLayout({header.bits * header.planes <= 8 ? cmIndexed : cmRGB, header.bits, header.planes});
  return true;
}

void TPCXGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) return;
  SeekTo(0);
  // Read again, because ReadProperties keeps only what goes into ImageProperties, and the header's
  // palette and bytes per line are needed here.
  const TPCXHeader header{ByteReader(stream.ReadArray<TPCXHeader::Size>())};
  const std::size_t planeSize = header.bytesPerLine;
  const std::size_t rowSize = planeSize * header.planes;

  TByteArray rows;
  {
    const TStage stage(*this, GraphicStrings::Preparing);
    SetUpBitmap(header);
    // Needs the pixel format that SetUpBitmap has just set, and must come before the rows, whose
    // data ends where a trailer starts.
    const std::optional<TPalette> trailer = ReadTrailer();
    // The subtraction can't wrap, since ReadTrailer finds a trailer only if at least that many
    // bytes remain behind the header.
    rows = ReadRows(stream.Remaining() - (trailer ? TrailerSize : 0), rowSize);
    SizeBitmap();
    if (HasPalette(PixelFormat())) ChoosePalette(header, trailer);
  }
  TransferRows([&](int y) {
    const std::uint8_t* const row = rows.data() + y * rowSize;
    // Four planes are merged straight into the bitmap row; the other layouts go through the
    // converter, with three planes passed as separate pointers planeSize apart.
    if (header.planes == 4) MergePlanes(row, planeSize, ScanLine(y));
    else if (header.planes == 3) ConvertRow(std::array{row, row + planeSize, row + 2 * planeSize}, y);
    else ConvertRow(row, y);
  });
}

void TPCXGraphic::SetUpBitmap(const TPCXHeader& header) {
  SetUpConversion(StoredLayout());
  CheckPictureSize(ImageProperties.Width, ImageProperties.Height);
  const auto* const variant = std::find_if(Variants.begin(), Variants.end(), [&](const Variant& candidate) {
    return candidate.planes == header.planes && candidate.bits == header.bits;
  });
  // A line may be longer than its pixels need, but not shorter: 100 pixels of 1 bit need 13 bytes.
  if (variant == Variants.end() || header.bytesPerLine < PackedRowSize(ImageProperties.Width, header.bits))
    RaiseInvalidColorFormat("PCX");
  SetPixelFormat(variant->format);
}

// Leaves the stream where it was.
std::optional<TPalette> TPCXGraphic::ReadTrailer() {
  TStream& stream = *CurrentStream;
  if (PixelFormat() != pf8bit || stream.Remaining() < TrailerSize) return std::nullopt;
  const std::int64_t position = stream.Position();
  stream.SetPosition(stream.Size() - std::int64_t{TrailerSize});
  const auto trailer = stream.ReadArray<TrailerSize>();
  stream.SetPosition(position);
  // Without the marker, these bytes count as row data and ChoosePalette falls back to other
  // colours.
  if (trailer[0] != TrailerMarker) return std::nullopt;
  return ColorManager.BuildColorPalette(std::array{&trailer[1]}, plPacked8x3, TPalette::MaxCount, false);
}

void TPCXGraphic::ChoosePalette(const TPCXHeader& header, const std::optional<TPalette>& trailer) {
  // The order decides. Version 3 overrides even a trailer, except in 1-bit pictures. The header's
  // 16 colours serve only 4-bit pictures, and whatever is left, such as an 8-bit picture without a
  // trailer, becomes grey.
  if (header.version == VersionWithoutPalette && PixelFormat() != pf1bit) SetPalette(SystemPalette16);
  else if (trailer) SetPalette(*trailer);
  else if (PixelFormat() == pf4bit && header.paletteKind != GrayPaletteKind)
    SetPalette(ColorManager.BuildColorPalette(std::array{header.colors.data()}, plPacked8x3, 16, false));
  else SetPalette(ColorManager.BuildGrayPalette(false));
}

TByteArray TPCXGraphic::ReadRows(std::uint64_t dataSize, std::size_t rowSize) {
  const bool packed = ImageProperties.Compression == icRLE;
  const std::size_t size = BlockSize({rowSize, static_cast<std::uint64_t>(ImageProperties.Height)});
  // Refuses data that can't fill the picture before the rows are allocated. For 320,000 bytes of
  // rows, packed data must have at least 10,000 bytes and unpacked data all 320,000.
  if (size / (packed ? BestCompression : 1) > dataSize) throw EReadError();
  TByteArray data = CurrentStream->ReadBytes(dataSize);
  // May be longer than the rows; LoadFromStream finds each row by its offset from the start, so
  // surplus bytes at the end do no harm.
  if (!packed) return data;

  TByteArray rows(size);
  TPCXRLEDecoder decoder;
  // Decoded in one go, because a run may cross from one row into the next.
  DecodeWhole(decoder, data, rows);
  return rows;
}

}  // namespace tovrin
