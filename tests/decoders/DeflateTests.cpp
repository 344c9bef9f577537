/*
 * Checks TLZ77Decoder on streams made by zlib's compress: one stream fed in pieces, separate
 * strips after a broken one, and a decoder that was not started. BeginDecoding has to come before
 * the decoding, and the second constructor argument decides whether a further call continues the
 * stream or starts a new one.
 */
#include "tests/decoders/Decoding.h"
#include "tests/support/Raises.h"

namespace tovrin::test {
namespace {

const Bytes Data = Noise(3000, 16, 5);

// compressBound gives room for the worst case, and compress then stores the true length in `size`.
Bytes Compressed(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes packed(size);
  compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size()));
  return Resized(packed, size);
}

TEST(Deflate, ContinuesOneStreamAndStopsAtItsEnd) {
  const Bytes packed = Join(Compressed(Data), "more");
  Bytes out(Data.size() + 10);
  const std::uint8_t* source = packed.data();
  std::uint8_t* dest = out.data();
  TLZ77Decoder decoder(Z_PARTIAL_FLUSH, false);
  // Decode moves `source` and `dest` on, so the next piece continues where the last one stopped.
  const auto feed = [&](std::size_t count) {
    return decoder.Decode(source, dest, static_cast<int>(count), static_cast<int>(out.data() + out.size() - dest));
  };

  decoder.BeginDecoding();
  std::size_t produced = feed(1);
  produced += feed(200);
  EXPECT_EQ(decoder.InflateResult(), Z_OK);
  produced += feed(packed.size() - 201);
  EXPECT_EQ(decoder.InflateResult(), Z_STREAM_END);
  EXPECT_EQ(decoder.InputLeft(), 4U);
  EXPECT_EQ(decoder.OutputLeft(), 10U);
  EXPECT_EQ(Resized(out, produced), Data);

  // Behind the end of the stream a call takes and writes nothing, and both pointers stay, with the
  // four bytes of "more" still unread.
  EXPECT_EQ(feed(3), 0U);
  EXPECT_EQ(decoder.InflateResult(), Z_STREAM_END);
  EXPECT_EQ(decoder.InputLeft(), 3U);
  EXPECT_EQ(source, &packed[packed.size() - 4]);
  EXPECT_EQ(dest, &out[Data.size()]);
  decoder.EndDecoding();
}

// Without EndDecoding, so that the leak check sees to the destructor.
TEST(Deflate, ABadStripDoesNotSpoilTheNext) {
  TLZ77Decoder decoder(Z_PARTIAL_FLUSH, true);
  decoder.BeginDecoding();
  Bytes out(Data.size());
  EXPECT_EQ(decoder.DecodeInto(Join("no zlib stream"), out), 0U);
  EXPECT_EQ(decoder.InflateResult(), Z_DATA_ERROR);
  // Cut off after 100 bytes, this stream stays unfinished, and the next strip must still begin
  // afresh.
  EXPECT_EQ(decoder.DecodeInto(Compressed(Data), ByteSpan(out).first(100)), 100U);
  EXPECT_EQ(decoder.DecodeInto(Compressed(Data), out), Data.size());
  EXPECT_EQ(out, Data);
}

TEST(Deflate, NeedsBeginDecoding) {
  TLZ77Decoder decoder(Z_FINISH, false);
  Bytes out(Data.size());
  EXPECT_EQ(decoder.DecodeInto(Compressed(Data), out), 0U);
  EXPECT_LT(decoder.InflateResult(), 0);
  EXPECT_THAT([&] { decoder.EndDecoding(); }, Raises<EGraphicCompression>("LZ77 decompression error."));
}

}  // namespace
}  // namespace tovrin::test
