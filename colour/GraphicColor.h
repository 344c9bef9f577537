// The colour manager. A reader describes the samples of its file (the source) and the pixels of its bitmap (the
// target); the manager converts the rows from one to the other and builds the palette that goes with them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "colour/ConversionFlags.h"
#include "colour/RowConverters.h"
#include "colour/SampleScaling.h"
#include "common/ColorModel.h"
#include "platform/graphics/Palette.h"

namespace tovrin {

// Raw palette data: one block of entries or a plane for each of red, green and blue; the bits of a component; the
// components of an entry, of which a fourth is ignored.
enum TPaletteLayout : std::uint8_t {
  plPacked8x3,
  plPacked8x4,
  plPlanar8x3,
  plPlanar8x4,
  plPacked16x3,
  plPacked16x4,
  plPlanar16x3,
  plPlanar16x4,
};

// A new manager turns 8-bit RGB into 8-bit BGR. Whatever it refuses raises EColorConversionError.
class TColorManager {
 public:
  using TSampleSources = tovrin::TSampleSources;

  static constexpr int SourceSide = 0;
  static constexpr int TargetSide = 1;

  // Read afresh for every row and palette.
  TConversionFlags SourceFlags;
  TConversionFlags TargetFlags;

  TColorModel SourceModel() const { return Source.Model; }
  TColorModel TargetModel() const { return Target.Model; }
  int SourceSampleBits() const { return Source.SampleBits; }
  int TargetSampleBits() const { return Target.SampleBits; }
  int SourceSampleCount() const { return Source.SampleCount; }
  int TargetSampleCount() const { return Target.SampleCount; }
  const TGammaTable& GammaLookup() const { return gammaLookup_; }

  // A sample has 1 to 16 bits, a pixel 1 to 4 samples.
  void SetSourceColorModel(TColorModel model);
  void SetTargetColorModel(TColorModel model);
  void SetSourceSampleBits(int bits);
  void SetTargetSampleBits(int bits);
  void SetSourceSampleCount(int count);
  void SetTargetSampleCount(int count);

  // Builds the gamma table for the sample depths held now; cfGammaCorrect applies it. A gamma that is not above 0
  // stands for its default: 1 for the file, 2.2 for the screen.
  void SetGammaCorrection(float fileGamma, float screenGamma);

  // Takes the weights of red, green and blue in luma, as many as are given, and checks the subsampling factors. The
  // weights count from the next choice of a converter, so call this before an image's first row.
  void SetYCbCrCoding(std::span<const float> coefficients, std::uint8_t subsamplingX, std::uint8_t subsamplingY);

  // The bitmap format that fits SourceSide or TargetSide; pfCustom if none does.
  TPixelFormat QueryPixelFormat(int index) const;

  // Walks `count` target pixels. Bit 7 of `mask` stands for the first of every eight, bit 0 for the last: a pixel whose
  // bit is set receives the next source pixel, the others stay as they are. Sources and target do not overlap.
  void ConvertPixelRow(TSampleSources sources, std::uint8_t* target, std::uint32_t count, std::uint8_t mask);

  // Reads at most 256 entries and rescales their indices as the rows' are rescaled. With source indices of more than
  // 8 bits, the entries stand for 256 even steps of their range. `blueFirst` bears on the packed layouts only.
  TPalette BuildColorPalette(TSampleSources data, TPaletteLayout layout, std::uint32_t colorCount,
                             bool blueFirst) const;
  TPalette BuildGrayPalette(bool minimumIsWhite) const;

 private:
  struct TSide {
    TColorModel Model;
    std::uint8_t SampleBits = 8;
    std::uint8_t SampleCount = 3;
  };

  static const TGammaTable& DefaultGammaTable();

  template <class Setting>
  void Change(Setting& setting, Setting value);
  void SelectRowConverter();
  void BuildChromaTables();
  std::uint8_t CorrectGamma(std::uint8_t value) const;

  TSide Source{cmRGB};
  TSide Target{cmBGR};
  bool Dirty = true;  // a side has changed since RowConverter was chosen
  TRowConverter RowConverter = nullptr;

  TGammaTable gammaLookup_ = DefaultGammaTable();
  std::array<float, 3> LumaCoefficients{0.299F, 0.587F, 0.114F};
  TChromaTables Chroma{};
};

}  // namespace tovrin
