// The ThunderScan coding of 4-bit grey pixels in TIFF files.
//
// The output has two pixels in a byte, the first in the high half; each row begins on a byte.
#pragma once

#include "decoders/Decoder.h"

namespace tovrin {

class TThunderDecoder final : public TBlockDecoder {
 public:
  explicit TThunderDecoder(std::uint32_t rowWidth) : RowWidth(rowWidth) {}

 private:
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;

  std::uint32_t RowWidth;
};

}  // namespace tovrin
