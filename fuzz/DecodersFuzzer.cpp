// Runs every decoder on arbitrary data, in heap blocks of exactly the sizes that the decoder is told.
//
// An input is a byte that chooses the decoder, a byte and two words of settings, and the packed data.
#include <cstdlib>
#include <iterator>

#include "decoders/GraphicCompression.h"
#include "platform/graphics/WarningBox.h"

namespace tovrin {
namespace {

struct Input {
  std::uint8_t option;
  std::uint16_t width;
  std::uint16_t room;
  TByteArray packed;

  bool Flag(int bit) const { return (option >> bit & 1) != 0; }
};

constexpr std::size_t HeaderSize = 6;
constexpr std::uint8_t Unwritten = 0xA5;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Answers the output behind the bytes produced.
TByteArray Run(TDecoder&& decoder, const Input& input) {
  TByteArray out(input.room, Unwritten);
  decoder.BeginDecoding();
  const std::size_t produced = decoder.DecodeInto(input.packed, out);
  decoder.EndDecoding();
  Require(produced <= out.size());
  return {out.begin() + static_cast<std::ptrdiff_t>(produced), out.end()};
}

void RunLeavingTheRest(TDecoder&& decoder, const Input& input) {
  const TByteArray rest = Run(std::move(decoder), input);
  Require(rest == TByteArray(rest.size(), Unwritten));
}

template <class Decoder>
void FuzzPlain(const Input& input) {
  RunLeavingTheRest(Decoder(), input);
}

template <class Decoder>
void FuzzWithOption(const Input& input) {
  RunLeavingTheRest(Decoder(input.option), input);
}

template <class Decoder>
void FuzzFax(const Input& input) {
  Run(Decoder(input.option >> 2, input.Flag(0), input.Flag(1), input.width), input);
}

void FuzzThunderScan(const Input& input) { Run(TThunderDecoder(input.width), input); }

// Row after row, so that packets stay open from one call to the next.
void FuzzTarga(const Input& input) {
  const int width = input.width % 512;
  TTargaRLEDecoder decoder(input.option);
  TByteArray row(std::size_t{(input.option + 1U) / 8} * width);
  const std::uint8_t* source = input.packed.data();
  const std::uint8_t* end = source + input.packed.size();
  for (int y = 0; y < 8; ++y) {
    std::uint8_t* dest = row.data();
    Require(decoder.Decode(source, dest, static_cast<int>(end - source), width) <= row.size() && source <= end);
  }
}

void FuzzTargaRoundTrip(const Input& input) {
  const unsigned pixelSize = input.option % 4 + 1;
  const auto count = static_cast<std::uint32_t>(input.packed.size() / pixelSize);
  TTargaRLEDecoder coder(8 * pixelSize);
  TByteArray pixels(std::size_t{count} * pixelSize);
  TByteArray packets(2 * pixels.size());
  std::uint32_t stored = 0;
  coder.Encode(input.packed.data(), packets.data(), count, stored);

  const std::uint8_t* source = packets.data();
  std::uint8_t* dest = pixels.data();
  Require(coder.Decode(source, dest, static_cast<int>(stored), static_cast<int>(count)) == pixels.size());
  Require(std::equal(pixels.begin(), pixels.end(), input.packed.begin()));
}

// In two pieces, and without EndDecoding, which must not leak.
void FuzzDeflate(const Input& input) {
  TLZ77Decoder decoder(input.Flag(0) ? Z_FINISH : Z_PARTIAL_FLUSH, input.Flag(1));
  decoder.BeginDecoding();
  ByteReader in(input.packed);
  for (const ByteView piece : {in.Take(input.width), in.Take(in.Left())}) {
    TByteArray out(input.room);
    Require(decoder.DecodeInto(TByteArray(piece.begin(), piece.end()), out) <= out.size());
  }
}

// The data is `room` bytes of tables, then a strip. It is decoded twice, also after a failure.
void FuzzJPEG(const Input& input) {
  ByteReader in(input.packed);
  const ByteView tables = in.Take(input.room);
  const ByteView rest = in.Take(in.Left());
  const TByteArray strip(rest.begin(), rest.end());

  TImageProperties image{.Width = input.width & 0xFF,
                         .Height = input.width >> 8,
                         .ColorModel = input.Flag(2) ? cmRGB : cmYCbCr,
                         .BitsPerSample = 8,
                         .SamplesPerPixel = static_cast<std::uint8_t>(input.Flag(3) ? 1 : 3),
                         .PlanarConfiguration = input.Flag(4) ? 2U : 1U,
                         .YCbCrSubSampling = TByteArray(input.option % 4, 2),
                         .JPEGTables = {tables.begin(), tables.end()}};
  image.BytesPerLine = image.Width * (input.Flag(5) ? 2 : 3);
  TByteArray out(std::size_t{image.BytesPerLine} * (input.Flag(6) ? 16 : image.Height));

  TTIFFJPEGDecoder decoder(image);
  decoder.BeginDecoding();
  for (int pass = 0; pass < 2; ++pass) {
    try {
      Require(decoder.DecodeInto(strip, out) <= out.size());
    } catch (const Exception&) {
      continue;
    }
  }
}

void FuzzPhotoCD(const Input& input) {
  const int stride = input.width % 2048;
  const int rows = input.option % 16;
  const auto plane = [&](std::size_t height) { return TByteArray(height * stride); };
  TByteArray luma = plane(rows), chroma1 = plane(rows / 2), chroma2 = plane(rows / 2);

  TByteArray sectors = input.packed;
  sectors.resize((sectors.size() / 2048 + 1) * 2048);
  TMemoryStream stream(sectors);
  TPCDDecoder(stream).DecodeResiduals({luma.data(), chroma1.data(), chroma2.data()}, stride, rows);
}

// The first byte of each seed is an index into this list.
constexpr void (*Targets[])(const Input&) = {
    FuzzJPEG,
    FuzzPhotoCD,
    FuzzDeflate,
    FuzzPlain<TTIFFLZWDecoder>,
    FuzzWithOption<TGIFLZWDecoder>,
    FuzzFax<TCCITTFax3Decoder>,
    FuzzFax<TCCITTMHDecoder>,
    FuzzThunderScan,
    FuzzTarga,
    FuzzTargaRoundTrip,
    FuzzPlain<TPackbitsRLEDecoder>,
    FuzzPlain<TPCXRLEDecoder>,
    FuzzWithOption<TSGIRLEDecoder>,
    FuzzPlain<TCUTRLEDecoder>,
    FuzzPlain<TPSPRLEDecoder>,
    FuzzPlain<TRLADecoder>,
};

}  // namespace
}  // namespace tovrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tovrin;
  if (size < HeaderSize) return 0;
  ShowWarningBox = [](const char* /*caption*/, const char* /*text*/) {};

  ByteReader in({data, size});
  const auto target = Targets[in.U8() % std::size(Targets)];
  const Input input{in.U8(), in.U16LE(), in.U16LE(), TByteArray(data + HeaderSize, data + size)};
  try {
    target(input);
  } catch (const Exception&) {
    return 0;  // a refusal is a proper answer
  }
  return 0;
}
