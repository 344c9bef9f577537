// An 8-byte header gives the byte order and the offset of the first directory. Each directory describes one image and
// ends in the offset of the next.
#include "readers/TIFFGraphic.h"

namespace tovrin {
namespace {

// Recognises a TIFF header and turns one directory of the file into ImageProperties.
// ReadProperties has ReadDirectory find and load the directory first, because every later step
// takes its values from Directory. ReadSampleProperties must precede ReadYCbCrProperties, which
// looks at the colour model that it sets. Offsets in the file count from StartPosition, not from
// the start of the stream.
constexpr std::size_t HeaderSize = 8;
// Both bytes of each mark are equal, so it reads the same in either byte order and can be tested
// before the order is known.
constexpr std::uint16_t LittleEndianMark = 0x4949, BigEndianMark = 0x4D4D;
constexpr std::uint16_t Version = 42;

struct TIFFHeader {
  std::uint16_t byteOrder, version;
  std::uint32_t firstDirectory;
};

TIFFHeader ReadTIFFHeader(ByteReader bytes) {
  const std::uint16_t byteOrder = bytes.U16LE();
  // Any other mark falls through to the little-endian reading, so IsStreamLoadable tests the mark
  // itself.
  if (byteOrder == BigEndianMark) return {byteOrder, bytes.U16BE(), bytes.U32BE()};
  return {byteOrder, bytes.U16LE(), bytes.U32LE()};
}

constexpr std::uint8_t WhiteIsZero = 0;
// Indexed by the photometric value. Value 2 stands as cmRGBA until ReadSampleProperties has seen
// the sample count; values beyond the table become cmUnknown there.
constexpr std::array PhotometricColorModels{cmGray, cmGray,  cmRGBA,    cmIndexed, cmUnknown,
                                            cmCMYK, cmYCbCr, cmUnknown, cmCIELab};

// ReadProperties passes 0 when the tag is absent, and that comes out as icUnknown, not as icNone.
TImageCompression CompressionOf(std::uint16_t scheme) {
  switch (scheme) {
    case 1: return icNone;
    case 2: return icCCITTHuffman;
    case 3: return icCCITT3;
    case 4: return icCCITT4;
    case 5: return icLZW;
    case 6: return icOldJPEG;
    case 7: return icJPEG;
    case 8:
    case 32946: return icLZ77;
    case 32766: return icNeXT;
    case 32771: return icCCITTHuffmanWords;
    case 32773: return icPackBits;
    case 32809: return icThunderScan;
    case 32895: return icIT8CTPAD;
    case 32896: return icIT8LW;
    case 32897: return icIT8MP;
    case 32898: return icIT8BL;
    case 32908: return icPixarFilm;
    case 32909: return icPixarLog;
    case 32947: return icDCS;
    case 34661: return icJBIG;
    default: return icUnknown;
  }
}

}  // namespace

bool TTIFFGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [&](ByteReader bytes) {
    const TIFFHeader header = ReadTIFFHeader(bytes);
    return (header.byteOrder == LittleEndianMark || header.byteOrder == BigEndianMark) && header.version == Version &&
           static_cast<std::int32_t>(header.firstDirectory) < stream.Size() - stream.Position();
  });
}

bool TTIFFGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  if (!ReadDirectory(stream, imageIndex)) return false;
  TImageProperties& image = ImageProperties;
  image.Width = static_cast<std::int32_t>(Directory.GetValue(TIFFTag::ImageWidth, 0));
  image.Height = static_cast<std::int32_t>(Directory.GetValue(TIFFTag::ImageLength, 0));
  // An absent size tag was read as 0, so a directory without a width or a height is refused here.
  if (image.Width == 0 || image.Height == 0) return false;

  image.RowsPerStrip = Directory.GetCardinalValues(stream, TIFFTag::RowsPerStrip);
  // The largest 32-bit number is TIFF's way of saying that the whole image is one strip. Using the
  // height instead gives the same meaning as a real row count, as it does when the tag is absent.
  if (image.RowsPerStrip.empty() || image.RowsPerStrip.front() == 0xFFFFFFFF)
    image.RowsPerStrip = {static_cast<std::uint32_t>(image.Height)};
  image.TileWidth = Directory.GetValue(TIFFTag::TileWidth, 0);
  image.TileLength = Directory.GetValue(TIFFTag::TileLength, 0);
  image.Attributes.Set(iaTiled, image.TileWidth != 0 && image.TileLength != 0);
  image.PlanarConfiguration = Directory.GetValue(TIFFTag::PlanarConfiguration, 0);

  image.Compression = CompressionOf(static_cast<std::uint16_t>(Directory.GetValue(TIFFTag::Compression, 0)));
  image.Predictor = Directory.GetValue(TIFFTag::Predictor, 0);
  image.Attributes.Set(iaReversedBitOrder, Directory.GetValue(TIFFTag::FillOrder, 1) == 2);
  image.JPEGTablesMode = 3;

  ReadSampleProperties(stream);
  ReadYCbCrProperties(stream);
  ReadResolution(stream);
  return true;
}

bool TTIFFGraphic::ReadDirectory(TStream& stream, std::uint32_t imageIndex) {
  // Starts from the header on each call, so it does not matter where earlier reads left the
  // stream.
  stream.SetPosition(StartPosition);
  const TIFFHeader header = ReadTIFFHeader(ByteReader(stream.ReadArray<HeaderSize>()));
  const bool bigEndian = header.byteOrder == BigEndianMark;
  ImageProperties.Attributes.Set(iaBigEndian, bigEndian);
  ImageProperties.Version = header.version;
  ImageProperties.FirstIFD = header.firstDirectory;
  // A file has fewer directories than bytes, unless their chain is a loop.
  if (header.version != Version || imageIndex >= stream.Size()) return false;

  stream.SetPosition(StartPosition + header.firstDirectory);
  for (; imageIndex > 0; --imageIndex) {
    // Steps over a directory's entries to the link behind them: after a count of 10, it skips 120
    // bytes. For image 2 the loop follows two links.
    stream.Seek(std::int64_t{12} * (bigEndian ? stream.ReadU16BE() : stream.ReadU16LE()));
    const std::uint32_t next = bigEndian ? stream.ReadU32BE() : stream.ReadU32LE();
    // A zero link ends the chain, so the file has no image with this index.
    if (next == 0) return false;
    stream.SetPosition(StartPosition + next);
  }
  // Replaces the directory of any earlier image, which invalidates pointers that FindTag gave out
  // from it.
  Directory = TTIFFDirectory(stream, StartPosition, bigEndian);
  return true;
}

void TTIFFGraphic::ReadSampleProperties(TStream& stream) {
  const auto count = static_cast<std::uint8_t>(Directory.GetValue(TIFFTag::SamplesPerPixel, 1));
  const TByteArray bits = Directory.GetByteValues(stream, TIFFTag::BitsPerSample);
  const auto photometric = static_cast<std::uint8_t>(Directory.GetValue(TIFFTag::PhotometricInterpretation, 0));
  TColorModel model = photometric < PhotometricColorModels.size() ? PhotometricColorModels[photometric] : cmUnknown;
  // Three samples make plain RGB; with four or more the model stays cmRGBA.
  if (model == cmRGBA && count < 4) model = cmRGB;
  // The first sample's depth stands for all of them, and a file that gives none has 1 bit per
  // sample.
  SetStoredLayout({model, bits.empty() ? 1 : bits.front(), count});
  // An absent photometric tag was read as 0, so it sets this attribute too.
  ImageProperties.Attributes.Set(iaMinIsWhite, photometric == WhiteIsZero);

  const TCardinalArray extras = Directory.GetCardinalValues(stream, TIFFTag::ExtraSamples);
  // Every extra sample must have a code from 0 to 2: the codes 0 and 1 give true, 2 and 5 give
  // false. The test for an empty list comes first because its maximum could not be dereferenced.
  ImageProperties.HasAlpha = !extras.empty() && *std::max_element(extras.begin(), extras.end()) <= 2;
}

void TTIFFGraphic::ReadYCbCrProperties(TStream& stream) {
  // Cleared before the early return, so that an image in another colour model does not keep the
  // values of one loaded before it.
  YCbCrPositioning = 0;
  YCbCrCoefficients.clear();
  if (ImageProperties.ColorModel != cmYCbCr) return;
  ImageProperties.YCbCrSubSampling = Directory.FindTag(TIFFTag::YCbCrSubSampling) != nullptr
                                         ? Directory.GetByteValues(stream, TIFFTag::YCbCrSubSampling)
                                         : TByteArray{2, 2};
  YCbCrPositioning = Directory.GetValue(TIFFTag::YCbCrPositioning, 1);
  // The default weights for red, green and blue are the usual ones of Rec. 601 and add up to 1.
  YCbCrCoefficients = Directory.FindTag(TIFFTag::YCbCrCoefficients) != nullptr
                          ? Directory.GetFloatValues(stream, TIFFTag::YCbCrCoefficients)
                          : TFloatArray{0.299F, 0.587F, 0.114F};
}

void TTIFFGraphic::ReadResolution(TStream& stream) {
  constexpr std::uint32_t Inch = 2, Centimetre = 3;
  const auto read = [&](TIFFTag tag) {
    const float resolution = Directory.GetFloatValue(stream, tag, 0);
    // Stores both resolutions per inch: 100 per centimetre becomes 254. A missing unit counts as
    // inches, and a missing resolution stays 0 either way.
    return Directory.GetValue(TIFFTag::ResolutionUnit, Inch) == Centimetre ? PerInch(resolution) : resolution;
  };
  ImageProperties.XResolution = read(TIFFTag::XResolution);
  ImageProperties.YResolution = read(TIFFTag::YResolution);
}

}  // namespace tovrin
