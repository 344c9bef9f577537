// The Lempel-Ziv-Welch codings of TIFF and GIF. A strip or an image is given in one call.
#pragma once

#include "decoders/Decoder.h"

namespace tovrin {

class TTIFFLZWDecoder final : public TBlockDecoder {
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;
};

class TGIFLZWDecoder final : public TBlockDecoder {
 public:
  // A size above 11 leaves no room for the clear code, and decodes to nothing.
  explicit TGIFLZWDecoder(std::uint8_t minimumCodeSize) : MinimumCodeSize(minimumCodeSize) {}

 private:
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;

  std::uint8_t MinimumCodeSize;
};

}  // namespace tovrin
