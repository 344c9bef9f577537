// The byte-oriented run-length codings.
//
// Their data is a row of packets: a header, then either one value to repeat or values to copy. They differ in how the
// header spells kind and count, in the size of a value and in how a row ends. A packet that crosses the end of the
// data or of the output is cut there.
#pragma once

#include <array>

#include "decoders/Decoder.h"

namespace tovrin {

class TTargaRLEDecoder final : public TDecoder {
 public:
  // Depths other than 8, 15, 16, 24 and 32 decode to nothing.
  explicit TTargaRLEDecoder(unsigned pixelBits) : PixelBits(pixelBits) {}

  // `unpackedSize` counts pixels, and `source` moves behind what was used. The next call finishes a packet that this
  // one leaves open, for want of room or of data.
  std::size_t Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) override;

  // `dest` has room for twice the size of the pixels.
  void Encode(const std::uint8_t* source, std::uint8_t* dest, std::uint32_t count, std::uint32_t& bytesStored) override;

 private:
  struct Packet {
    std::size_t pixelsLeft = 0;
    bool repeats = false;
    std::array<std::uint8_t, 4> pixel{};
  };

  std::size_t PixelSize() const { return (PixelBits + 1) / 8; }

  template <std::size_t pixelSize>
  void DecodePackets(ByteReader& in, ByteWriter& out);

  unsigned PixelBits;
  Packet OpenPacket;
};

// TIFF and Photoshop.
class TPackbitsRLEDecoder final : public TBlockDecoder {
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;
};

class TPCXRLEDecoder final : public TBlockDecoder {
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;
};

class TSGIRLEDecoder final : public TBlockDecoder {
 public:
  // Any depth but 8 means words, which keep the byte order of the file.
  explicit TSGIRLEDecoder(std::uint8_t sampleBits) : SampleBits(sampleBits) {}

 private:
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;

  std::uint8_t SampleBits;
};

class TCUTRLEDecoder final : public TDecoder {
 public:
  // Decodes one row. `source` stands at the row's length field and moves behind the zero that ends the row.
  std::size_t Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) override;
};

class TPSPRLEDecoder final : public TBlockDecoder {
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;
};

class TRLADecoder final : public TBlockDecoder {
  std::size_t Unpack(ByteView packed, ByteSpan unpacked) override;
};

}  // namespace tovrin
