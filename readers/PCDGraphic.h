#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// Photo-CD image packs and overview files.
class TPCDGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

  // Index 0 is 192 x 128, and each index up to 5 doubles both sides. LoadFromStream loads index 2.
  void LoadResolution(TStream& stream, std::uint32_t index);

 private:
  using TPlanes = std::array<TByteArray, 3>;  // luma, C1 and C2, each at the full size of the picture

  void ReadStoredImage(TPlanes& planes, int index);
  void Enlarge(TPlanes& planes, int index);
  void TransferPlanes(const TPlanes& planes);
};

// Doubles the top left w x h samples of a plane in place, in both directions. The plane holds 2h rows of `stride`
// bytes, `stride` is at least 2w, and both sides are at least 2.
void Upsample2x(int w, int h, int stride, ByteSpan plane);

}  // namespace tovrin
