// The JPEG strips of TIFF files. libjpeg does the work.
//
// Each strip is a JPEG stream of its own, which may leave out the tables that the file's JPEGTables field holds. Only
// YCbCr strips are decoded, to rows of blue, green and red. A strip that contradicts the TIFF header raises
// EGraphicCompression, and one that libjpeg gives up on EInvalidGraphic. One that ends early is completed by libjpeg,
// and the user is warned, once for each decoder.
#pragma once

#include <memory>

#include "common/ImageProperties.h"
#include "decoders/Decoder.h"

namespace tovrin {

class TTIFFJPEGDecoder final : public TBlockDecoder {
 public:
  // The record outlives the decoder, and its CurrentRow is the first row of the strip whenever Decode is called.
  explicit TTIFFJPEGDecoder(const TImageProperties& imageProperties);
  ~TTIFFJPEGDecoder() override;

  void BeginDecoding() override;
  void EndDecoding() override;

 private:
  class MemoryDecompressor;

  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;

  const TImageProperties& ImageProperties;
  std::unique_ptr<MemoryDecompressor> Decompressor;
};

}  // namespace tovrin
