#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

struct TPCXHeader;

// ZSoft Paintbrush files, and the screen captures that share their layout.
class TPCXGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  void SetUpBitmap(const TPCXHeader& header);
  std::optional<TPalette> ReadTrailer();
  void ChoosePalette(const TPCXHeader& header, const std::optional<TPalette>& trailer);
  TByteArray ReadRows(std::uint64_t dataSize, std::size_t rowSize);
};

}  // namespace tovrin
