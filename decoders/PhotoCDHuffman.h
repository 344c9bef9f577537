// The Huffman-coded residuals that sharpen the upsampled planes of the larger Photo-CD images.
#pragma once

#include <array>

#include "decoders/Decoder.h"
#include "platform/graphics/Streams.h"

namespace tovrin {

class TPCDDecoder final : public TDecoder {
 public:
  explicit TPCDDecoder(TStream& stream) : Stream(stream) {}

  // Adds the residuals at the stream's position to a luma plane of `rows` rows and two chroma planes of half as many,
  // and answers how many it added. Reads whole sectors. Raises EReadError if the stream ends before the data does, and
  // EAbort for a row of a plane that does not exist.
  std::size_t DecodeResiduals(std::array<std::uint8_t*, 3> planes, int stride, int rows);

  // The same: `source` is the address of the three plane pointers, the sizes are the stride and the count of rows.
  std::size_t Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) override;

 private:
  TStream& Stream;
};

}  // namespace tovrin
