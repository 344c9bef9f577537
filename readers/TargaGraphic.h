#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

struct TTargaHeader;

// Truevision Targa files: the one format that the library can also write.
class TTargaGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

  void SaveToStream(TStream& stream) override { WriteImage(stream, true); }
  // Turns a 1- or 4-bit bitmap into an 8-bit one first. An empty bitmap writes nothing.
  void WriteImage(TStream& stream, bool compressed);

 private:
  void Prepare(const TTargaHeader& header);
  void ReadColorMap(const TTargaHeader& header);
  void WriteHeader(TStream& stream, bool compressed);
};

}  // namespace tovrin
