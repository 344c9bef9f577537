/*
 * Recognises GIF files and loads a palette and indices from them; the private reading steps share
 * the inherited stream and depend on being called in file order.
 */
#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// The first image of a GIF file.
class TGIFGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  std::uint8_t SkipExtensions();
  void ReadColorTable(std::uint8_t flags);
  TByteArray ReadIndices();
  void TransferIndices(ByteReader indices);
};

}  // namespace tovrin
