#pragma once

#include "decoders/GraphicCompression.h"
#include "readers/Rastrel.h"

namespace tovrin {

// SGI images in grey, in colour, and in colour with alpha.
class TSGIGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  void Prepare();
  std::uint64_t SeekPackedRow(int index);
  void ReadChannelRows(TPlaneRows& targets, int row);

  // Of run-length images only.
  TCardinalArray RowStarts;
  TCardinalArray RowSizes;
  std::optional<TSGIRLEDecoder> Decoder;
  TByteArray PackedRow;
};

}  // namespace tovrin
