#pragma once

#include "readers/Rastrel.h"
#include "readers/TIFFDirectory.h"

namespace tovrin {

// The first image of a TIFF file, stored in strips. The properties are read in TIFFGraphic.cpp, the pixels in
// TIFFStrips.cpp.
class TTIFFGraphic : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  // Reads at StartPosition, wherever the stream stands; `imageIndex` counts directories.
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  // A tiled image leaves the picture empty.
  void LoadFromStream(TStream& stream) override;
  // Writes nothing.
  void SaveToStream(TStream& /*stream*/) override {}

  TTIFFDirectory Directory;
  // Of YCbCr images only.
  std::uint32_t YCbCrPositioning = 0;
  TFloatArray YCbCrCoefficients;

 private:
  static constexpr std::string_view Name = "TIF/TIFF";
  class TStripReader;

  bool ReadDirectory(TStream& stream, std::uint32_t imageIndex);
  void ReadSampleProperties(TStream& stream);
  void ReadYCbCrProperties(TStream& stream);
  void ReadResolution(TStream& stream);

  bool IsPlanar() const;
  TSampleLayout SetUpBitmap();
  std::unique_ptr<TDecoder> CreateDecoder();
  void CheckSamples(TSampleLayout layout);
  void SetUpColors();
  void TransferStrips(TStripReader& strips);
};

}  // namespace tovrin
