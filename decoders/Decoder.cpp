/*
 * Bridges byte views and the pointer-and-int form of Decode, in both directions, and raises the
 * decoders' exception.
 */
#include "decoders/Decoder.h"

#include <limits>

namespace tovrin {
namespace {

// Caps the size: cast directly, 3 GiB would turn negative, which Count takes as empty.
int SizeAsInt(ByteView bytes) {
  return static_cast<int>(std::min<std::size_t>(bytes.size(), std::numeric_limits<int>::max()));
}

}  // namespace

void RaiseCompressionError(const char* message) { throw EGraphicCompression(message); }

// Decode may move its pointers, so it gets local copies and the caller learns only the count.
std::size_t TDecoder::DecodeInto(ByteView packed, ByteSpan out) {
  const std::uint8_t* source = packed.data();
  std::uint8_t* dest = out.data();
  return Decode(source, dest, SizeAsInt(packed), SizeAsInt(out));
}

std::size_t TBlockDecoder::Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) {
  return Unpack({source, Count(packedSize)}, {dest, Count(unpackedSize)});
}

}  // namespace tovrin
