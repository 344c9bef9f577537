// Rows of luma and two chroma samples: YCbCr, and the Photo-CD's PhotoYCC, whose C1 and C2 play the parts of Cb and Cr.
//
// Wherever a side has 8 bits, a colour is luma plus amounts from the chroma tables, and the two models differ only in
// their neutral chroma. Words that stay words are computed in real arithmetic.
#include <algorithm>

#include "colour/ExactArithmetic.h"
#include "colour/GraphicColor.h"
#include "colour/RowWalk.h"

namespace tovrin {
namespace {

constexpr int NeutralChroma = 128;
constexpr int NeutralC1 = 156;
constexpr int NeutralC2 = 137;

// The coefficients come from files, so an amount can be anything. Two of this size and a luma still fit an int.
constexpr std::int32_t MaxAmount = 1 << 29;

TChromaTable ChromaTable(Extended factor, int neutral) {
  TChromaTable table{.Factor = static_cast<float>(factor)};
  for (int i = 0; i < 256; ++i) {
    table.Amount[i] = RoundWithin((i - neutral) * Extended{table.Factor}, -MaxAmount, MaxAmount);
  }
  return table;
}

std::uint16_t RoundToWord(Extended value) { return static_cast<std::uint16_t>(RoundWithin(value, 0, 65535)); }

Extended FromNeutral(std::uint16_t chroma, std::uint8_t neutral) { return chroma - Rescale<std::uint16_t>(neutral); }

TWordColor YCbCrWordsToRGB(const TChromaTables& tables, TWordColor samples) {
  const Extended y = samples[0];
  const Extended cb = FromNeutral(samples[1], NeutralChroma);
  const Extended cr = FromNeutral(samples[2], NeutralChroma);
  return {RoundToWord(y + tables.RedFromCr.Factor * cr),
          RoundToWord(y + tables.GreenFromCr.Factor * cr + tables.GreenFromCb.Factor * cb),
          RoundToWord(y + tables.BlueFromCb.Factor * cb)};
}

TWordColor PhotoYCCWordsToRGB(TWordColor samples) {
  const Extended luma = static_cast<float>(samples[0] * 1.3584L);
  const Extended c1 = FromNeutral(samples[1], NeutralC1);
  const Extended c2 = FromNeutral(samples[2], NeutralC2);
  return {RoundToWord(1.8215L * c2 + luma), RoundToWord(luma - 0.9271435L * c2 - 0.4302726L * c1),
          RoundToWord(2.2179L * c1 + luma)};
}

TByteColor BytesToRGB(const TChromaTables& tables, TByteColor samples) {
  const auto [y, cb, cr] = samples;
  return {ClampToByte(y + tables.RedFromCr.Amount[cr]),
          ClampToByte(y + tables.GreenFromCb.Amount[cb] + tables.GreenFromCr.Amount[cr]),
          ClampToByte(y + tables.BlueFromCb.Amount[cb])};
}

void ConvertLumaChromaRow(const TRow& row, TSampleOrder order, TColorModel model) {
  const TChromaTables& tables = row.Chroma;
  if (row.SourceBits == 8 || row.TargetBits == 8) {
    return WithByteMapper(row.SourceBits, row.SourceFlags, [&](auto mapper) {
      WalkByteColors(row, order, ThreeSamplePixels(row, mapper),
                     [&tables](TByteColor samples) { return BytesToRGB(tables, samples); });
    });
  }
  const auto formula = [&](TWordColor samples) {
    return model == cmYCbCr ? YCbCrWordsToRGB(tables, samples) : PhotoYCCWordsToRGB(samples);
  };
  WithExactArithmetic([&] {
    WithWordMapper(row.SourceFlags, [&](auto mapper) {
      WalkColors<std::uint16_t>(row, order, ThreeSamplePixels(row, mapper), formula);
    });
  });
}

}  // namespace

void YCbCrRowToRGB(const TRow& row) { ConvertLumaChromaRow(row, TSampleOrder::Kept, cmYCbCr); }
void YCbCrRowToBGR(const TRow& row) { ConvertLumaChromaRow(row, TSampleOrder::Reversed, cmYCbCr); }
void PhotoYCCRowToRGB(const TRow& row) { ConvertLumaChromaRow(row, TSampleOrder::Kept, cmPhotoYCC); }
void PhotoYCCRowToBGR(const TRow& row) { ConvertLumaChromaRow(row, TSampleOrder::Reversed, cmPhotoYCC); }

void TColorManager::SetYCbCrCoding(std::span<const float> coefficients, std::uint8_t subsamplingX,
                                   std::uint8_t subsamplingY) {
  std::copy_n(coefficients.begin(), std::min(coefficients.size(), LumaCoefficients.size()), LumaCoefficients.begin());

  // Rows arrive with chroma for every pixel, so the factors are checked but not kept.
  for (const int factor : {subsamplingX, subsamplingY}) {
    if (factor != 1 && factor != 2 && factor != 4) RaiseConversionError(GraphicStrings::InvalidSubsampling);
  }
  if (subsamplingX < subsamplingY) RaiseConversionError(GraphicStrings::VerticalSubsampling);
}

void TColorManager::BuildChromaTables() {
  const int neutralCb = Source.Model == cmYCbCr ? NeutralChroma : NeutralC1;
  const int neutralCr = Source.Model == cmYCbCr ? NeutralChroma : NeutralC2;
  WithExactArithmetic([&] {
    const Extended red = LumaCoefficients[0];
    const Extended green = LumaCoefficients[1];
    const Extended blue = LumaCoefficients[2];
    Chroma.RedFromCr = ChromaTable(2 - 2 * red, neutralCr);
    Chroma.BlueFromCb = ChromaTable(2 - 2 * blue, neutralCb);
    Chroma.GreenFromCr = ChromaTable(-red * Chroma.RedFromCr.Factor / green, neutralCr);
    Chroma.GreenFromCb = ChromaTable(-blue * Chroma.BlueFromCb.Factor / green, neutralCb);
  });
}

}  // namespace tovrin
