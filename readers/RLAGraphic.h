#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// Alias/Wavefront RLA and RPF files with 8-bit "rgb" channels.
class TRLAGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  void SetUpBitmap();
  void RequireRows(const TCardinalArray& offsets);
};

}  // namespace tovrin
