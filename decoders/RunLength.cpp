#include "decoders/RunLength.h"

namespace tovrin {
namespace {

// Most of the codings split the header into a flag for the kind and seven bits of count.
constexpr unsigned KindBit = 0x80;
constexpr unsigned CountBits = 0x7F;

constexpr std::size_t MaxTargaPacket = 128;
constexpr std::int8_t PackbitsNoOperation = -128;
constexpr unsigned PCXRepeatMark = 0xC0;
constexpr std::size_t CUTLengthFieldSize = 2;

template <std::size_t valueSize>
void FillWithValue(ByteSpan run, const std::uint8_t* value) {
  if constexpr (valueSize == 1) {
    std::ranges::fill(run, *value);
  } else {
    for (std::size_t i = 0; i + valueSize <= run.size(); i += valueSize) std::memcpy(run.data() + i, value, valueSize);
  }
}

// Carries out a repeat packet, if its value is there.
template <std::size_t valueSize = 1>
void Repeat(ByteReader& in, ByteWriter& out, std::size_t count) {
  const ByteView value = in.Take(valueSize);
  if (value.size() < valueSize) return;
  FillWithValue<valueSize>(out.Take(std::min(count, out.Room() / valueSize) * valueSize), value.data());
}

// An SGI header is as wide as a sample, high byte first.
template <std::size_t sampleSize>
std::size_t UnpackSGIRow(ByteReader in, ByteWriter out) {
  while (!out.Full() && in.Left() >= sampleSize) {
    const unsigned header = in.Take(sampleSize).back();
    const std::size_t count = header & CountBits;
    if (count == 0) break;
    if (header & KindBit) out.Copy(in.Take(count * sampleSize));
    else Repeat<sampleSize>(in, out, count);
  }
  return out.Written();
}

}  // namespace

template <std::size_t pixelSize>
void TTargaRLEDecoder::DecodePackets(ByteReader& in, ByteWriter& out) {
  Packet packet = OpenPacket;
  while (!out.Full()) {
    if (packet.pixelsLeft == 0) {
      if (in.Left() < 1 + pixelSize) break;
      const unsigned header = in.U8();
      packet.pixelsLeft = (header & CountBits) + 1;
      packet.repeats = (header & KindBit) != 0;
      if (packet.repeats) std::memcpy(packet.pixel.data(), in.Take(pixelSize).data(), pixelSize);
    }
    std::size_t count = std::min(packet.pixelsLeft, out.Room() / pixelSize);
    if (packet.repeats) {
      FillWithValue<pixelSize>(out.Take(count * pixelSize), packet.pixel.data());
    } else {
      count = std::min(count, in.Left() / pixelSize);
      if (count == 0) break;
      out.Copy(in.Take(count * pixelSize));
    }
    packet.pixelsLeft -= count;
  }
  OpenPacket = packet;
}

std::size_t TTargaRLEDecoder::Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize,
                                     int unpackedSize) {
  ByteReader in({source, Count(packedSize)});
  ByteWriter out({dest, Count(unpackedSize) * PixelSize()});
  switch (PixelBits) {
    case 8: DecodePackets<1>(in, out); break;
    case 15:
    case 16: DecodePackets<2>(in, out); break;
    case 24: DecodePackets<3>(in, out); break;
    case 32: DecodePackets<4>(in, out); break;
    default: break;
  }
  source += in.Consumed();
  return out.Written();
}

void TTargaRLEDecoder::Encode(const std::uint8_t* source, std::uint8_t* dest, std::uint32_t count,
                              std::uint32_t& bytesStored) {
  const std::size_t size = PixelSize();
  const auto equalsNext = [&](std::size_t x) {
    return x + 1 < count && std::memcmp(source + x * size, source + (x + 1) * size, size) == 0;
  };

  ByteWriter out({dest, 2 * size * count});
  for (std::size_t x = 0; x < count;) {
    const std::size_t longest = std::min<std::size_t>(count - x, MaxTargaPacket);
    const bool repeats = equalsNext(x);
    std::size_t length = 1;
    while (length < longest && (repeats ? equalsNext(x + length - 1) : !equalsNext(x + length))) ++length;

    out.Put(static_cast<std::uint8_t>((repeats ? KindBit : 0) | (length - 1)));
    out.Copy({source + x * size, repeats ? size : length * size});
    x += length;
  }
  bytesStored = static_cast<std::uint32_t>(out.Written());
}

std::size_t TPackbitsRLEDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  ByteReader in(packed);
  ByteWriter out(unpacked);
  while (!out.Full() && !in.Empty()) {
    const auto header = static_cast<std::int8_t>(in.U8());
    if (header >= 0) out.Copy(in.Take(header + 1));
    else if (header != PackbitsNoOperation) Repeat(in, out, 1 - header);
  }
  return out.Written();
}

// A byte that is no repeat header stands for itself.
std::size_t TPCXRLEDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  ByteReader in(packed);
  ByteWriter out(unpacked);
  while (!out.Full() && !in.Empty()) {
    const std::uint8_t byte = in.U8();
    if (byte < PCXRepeatMark) out.Put(byte);
    else Repeat(in, out, byte - PCXRepeatMark);
  }
  return out.Written();
}

std::size_t TSGIRLEDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  const ByteReader in(packed);
  const ByteWriter out(unpacked);
  return SampleBits == 8 ? UnpackSGIRow<1>(in, out) : UnpackSGIRow<2>(in, out);
}

std::size_t TCUTRLEDecoder::Decode(const std::uint8_t*& source, std::uint8_t*& dest, int packedSize, int unpackedSize) {
  ByteReader in({source, Count(packedSize)});
  ByteWriter out({dest, Count(unpackedSize)});
  in.Skip(CUTLengthFieldSize);
  // A full output does not end the loop: the next row begins only behind the zero.
  while (!in.Empty()) {
    const unsigned header = in.U8();
    if (header == 0) break;
    if (header & KindBit) Repeat(in, out, header & CountBits);
    else out.Copy(in.Take(header));
  }
  source += in.Consumed();
  return out.Written();
}

std::size_t TPSPRLEDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  ByteReader in(packed);
  ByteWriter out(unpacked);
  while (!out.Full() && !in.Empty()) {
    const unsigned header = in.U8();
    if (header & KindBit) Repeat(in, out, header & CountBits);
    else out.Copy(in.Take(header));
  }
  return out.Written();
}

std::size_t TRLADecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  ByteReader in(packed);
  ByteWriter out(unpacked);
  while (!out.Full() && !in.Empty()) {
    const auto header = static_cast<std::int8_t>(in.U8());
    if (header >= 0) Repeat(in, out, header + 1);
    else out.Copy(in.Take(-header));
  }
  return out.Written();
}

}  // namespace tovrin
