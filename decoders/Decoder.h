// The contract between a reader and the decoder of its pixel data.
//
// A reader calls BeginDecoding, then Decode for each strip, row or channel, then EndDecoding. Malformed data is
// decoded as far as it goes; the reader learns of it from the count of bytes produced.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/Bytes.h"
#include "platform/graphics/Exceptions.h"

namespace tovrin {

class EGraphicCompression : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void RaiseCompressionError(const char* message);

class TDecoder {
 public:
  TDecoder() = default;
  TDecoder(const TDecoder&) = delete;
  TDecoder& operator=(const TDecoder&) = delete;
  virtual ~TDecoder() = default;

  // Answers how many bytes the data yielded. Both sizes are bounds, and count bytes unless the decoder says otherwise.
  // The pointers stay where they are, again unless the decoder says otherwise.
  virtual std::size_t Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) = 0;
  virtual void BeginDecoding() {}
  virtual void EndDecoding() {}

  // Decode, for the decoders whose sizes count bytes.
  std::size_t DecodeInto(ByteView packed, ByteSpan out);

  // Packs `count` pixels. Only the Targa coding is ever written; the others leave `bytesStored` alone.
  virtual void Encode(const std::uint8_t* /*source*/, std::uint8_t* /*dest*/, std::uint32_t /*count*/,
                      std::uint32_t& /*bytesStored*/) {}
  virtual void BeginEncoding() {}
  virtual void EndEncoding() {}

 protected:
  // A negative size holds nothing.
  static std::size_t Count(int size) { return std::max(size, 0); }
};

// A decoder that turns one block of bytes into another and moves neither pointer.
class TBlockDecoder : public TDecoder {
 public:
  std::size_t Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) final;

 private:
  virtual std::size_t Unpack(ByteView packed, ByteSpan unpacked) = 0;
};

}  // namespace tovrin
