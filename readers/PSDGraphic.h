#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// The merged image of a Photoshop file.
class TPSDGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  int SetUpBitmap();
  void ReadPalette();
};

}  // namespace tovrin
