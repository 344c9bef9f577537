#include "decoders/Deflate.h"

#include "common/GraphicStrings.h"

namespace tovrin {

// zlib does no harm to a stream that was never started or has already ended.
TLZ77Decoder::~TLZ77Decoder() { inflateEnd(&Stream); }

void TLZ77Decoder::BeginDecoding() {
  if (inflateInit(&Stream) < 0) RaiseCompressionError(GraphicStrings::LZ77Error);
}

void TLZ77Decoder::EndDecoding() {
  if (inflateEnd(&Stream) < 0) RaiseCompressionError(GraphicStrings::LZ77Error);
}

std::size_t TLZ77Decoder::Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) {
  Stream.next_in = const_cast<Bytef*>(source);  // zlib only reads it
  Stream.avail_in = static_cast<uInt>(Count(packedSize));
  if (ResetPerChunk) inflateResult_ = inflateReset(&Stream);
  if (inflateResult_ != Z_OK) return 0;

  Stream.next_out = dest;
  Stream.avail_out = static_cast<uInt>(Count(unpackedSize));
  inflateResult_ = inflate(&Stream, InflateFlush);
  source = Stream.next_in;
  dest = Stream.next_out;
  return Count(unpackedSize) - Stream.avail_out;
}

}  // namespace tovrin
