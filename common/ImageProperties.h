// What a file's header says about its image.
#pragma once

#include <cstdint>
#include <vector>

#include "common/ColorModel.h"
#include "common/FlagSet.h"
#include "platform/graphics/Bytes.h"

namespace tovrin {

using TCardinalArray = std::vector<std::uint32_t>;
using TFloatArray = std::vector<float>;

enum TImageAttribute : std::uint8_t {
  iaTiled,             // stored in tiles
  iaBigEndian,         // numbers are stored high byte first
  iaMinIsWhite,        // sample 0 is white
  iaReversedBitOrder,  // the bits of each byte are stored least significant first
  iaGammaPresent,      // the file gives a gamma
};
using TImageAttributes = FlagSet<TImageAttribute>;

// What a header can name, which is more than there are decoders for.
enum TImageCompression : std::uint8_t {
  icUnknown,
  icNone,
  icRLE,  // the format's own run-length coding
  icPackBits,
  icLZW,
  icCCITT3,
  icCCITTHuffman,
  icCCITT4,
  icCCITTHuffmanWords,  // rows aligned to 16-bit words
  icLZ77,               // deflate
  icJPEG,
  icOldJPEG,
  icThunderScan,
  icNeXT,
  icIT8CTPAD,
  icIT8LW,
  icIT8MP,
  icIT8BL,
  icPixarFilm,
  icPixarLog,
  icDCS,
  icJBIG,
  icPhotoCDHuffman,
};

// The values of PlanarConfiguration.
inline constexpr std::uint32_t InterleavedSamples = 1, PlanarSamples = 2;

// A reader fills the fields that its format has and leaves the rest 0.
struct TImageProperties {
  std::uint32_t Version = 0;
  TImageAttributes Attributes;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TColorModel ColorModel = cmUnknown;
  std::uint8_t BitsPerSample = 0;
  std::uint8_t SamplesPerPixel = 0;
  std::uint8_t BitsPerPixel = 0;
  TImageCompression Compression = icUnknown;
  float ImageGamma = 0;
  float XResolution = 0;  // pixels per inch
  float YResolution = 0;
  bool Interlaced = false;
  bool HasAlpha = false;

  // TIFF
  std::uint32_t FirstIFD = 0;
  std::uint32_t PlanarConfiguration = 0;
  std::uint32_t CurrentRow = 0;  // the first row of the strip being decoded
  std::uint32_t TileWidth = 0;
  std::uint32_t TileLength = 0;
  std::uint32_t BytesPerLine = 0;
  TCardinalArray RowsPerStrip;
  TByteArray YCbCrSubSampling;
  TByteArray JPEGTables;
  std::uint32_t JPEGColorMode = 0;
  std::uint32_t JPEGTablesMode = 0;
  std::uint32_t CurrentStrip = 0;
  std::uint32_t StripCount = 0;
  std::uint32_t Predictor = 0;  // 2 is horizontal differencing

  // Photo-CD
  bool PCDOverview = false;
  std::uint8_t PCDRotation = 0;  // quarter turns
  std::uint16_t PCDHeaderWord = 0;

  bool GIFLocalPalette = false;
  bool RLABottomUp = false;
  std::uint8_t PSDChannelCount = 0;
  std::uint8_t PNGFilterMethod = 0;
};

}  // namespace tovrin
