// The row converters that the colour manager chooses from, and what it hands them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "colour/ConversionFlags.h"
#include "colour/SampleScaling.h"
#include "platform/graphics/Exceptions.h"

namespace tovrin {

class EColorConversionError : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void RaiseConversionError(const char* message);

// One pointer to interleaved pixels, or one to each plane in the order of the model's samples. Any alignment will do.
using TSampleSources = std::span<const std::uint8_t* const>;

// The pixel mask of a whole row.
inline constexpr std::uint8_t AllPixels = 0xFF;

// What a chroma sample adds to luma for one colour.
struct TChromaTable {
  float Factor;                          // for each step away from neutral
  std::array<std::int32_t, 256> Amount;  // for each 8-bit sample
};

struct TChromaTables {
  TChromaTable RedFromCr, BlueFromCb, GreenFromCr, GreenFromCb;
};

// One call of ConvertPixelRow, with the manager's settings at that moment.
struct TRow {
  TSampleSources Sources;
  std::uint8_t* Target;
  std::uint32_t Count;  // at least 1
  std::uint8_t Mask;

  int SourceBits, TargetBits;
  TConversionFlags SourceFlags, TargetFlags;
  const TGammaTable& Gamma;
  const TChromaTables& Chroma;
};

using TRowConverter = void (*)(const TRow& row);

// Indices and greys of 1, 2, 4, 8 or 16 bits.
void PackedIndexRow(const TRow& row);
void PackedIndexRowTo16(const TRow& row);
void Index16RowToPacked(const TRow& row);
void Index16RowTo16(const TRow& row);

// All others need 8 or 16 bits on both sides.
void GrayRowToGray(const TRow& row);
void RGBRowToRGB(const TRow& row);
void RGBRowToBGR(const TRow& row);
inline constexpr TRowConverter BGRRowToBGR = RGBRowToRGB;
inline constexpr TRowConverter BGRRowToRGB = RGBRowToBGR;
void CMYKRowToRGB(const TRow& row);
void CMYKRowToBGR(const TRow& row);
void LabRowToRGB(const TRow& row);
void LabRowToBGR(const TRow& row);
void YCbCrRowToRGB(const TRow& row);
void YCbCrRowToBGR(const TRow& row);
void PhotoYCCRowToRGB(const TRow& row);
void PhotoYCCRowToBGR(const TRow& row);

}  // namespace tovrin
