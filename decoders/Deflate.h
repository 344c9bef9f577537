// Deflate data in the zlib format, as in TIFF, PNG and Paint Shop Pro files. zlib does the work.
#pragma once

#include <zlib.h>

#include "decoders/Decoder.h"

namespace tovrin {

class TLZ77Decoder final : public TDecoder {
 public:
  // The most bytes that one byte of deflate data stands for.
  static constexpr int BestCompression = 1032;

  // With `resetPerChunk` each Decode begins a zlib stream of its own; without, the calls continue one stream.
  TLZ77Decoder(int inflateFlush, bool resetPerChunk) : InflateFlush(inflateFlush), ResetPerChunk(resetPerChunk) {}
  ~TLZ77Decoder() override;

  // These two raise EGraphicCompression if zlib refuses.
  void BeginDecoding() override;
  void EndDecoding() override;

  // Moves both pointers behind what zlib consumed and produced. Does nothing once the stream has ended or failed.
  std::size_t Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) override;

  // How the last Decode went: zlib's answer, and the bytes of input and of room that it left.
  int InflateResult() const { return inflateResult_; }
  std::uint32_t InputLeft() const { return Stream.avail_in; }
  std::uint32_t OutputLeft() const { return Stream.avail_out; }

 private:
  z_stream Stream{};
  int inflateResult_ = Z_OK;
  int InflateFlush;
  bool ResetPerChunk;
};

}  // namespace tovrin
