/*
 * Recognises, describes and loads uncompressed 8-bit cels by overriding three steps of the common
 * raster reader.
 */
#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// Autodesk cels.
class TAutodeskGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;
};

}  // namespace tovrin
