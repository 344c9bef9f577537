/*
 * Checks the run-length decoders against packets written out by hand, and the Targa encoder too.
 * The simple formats share ExpectCases, which also cuts the room and the data short. Targa needs
 * TargaRows instead, because its packets may cross row ends: one decoder must serve all rows of a
 * block, and each call continues at the source position that the last one left.
 */
#include "tests/decoders/Decoding.h"

namespace tovrin::test {
namespace {

struct Case {
  const char* name;
  Bytes packed;
  Bytes unpacked;
};

// Each case also holds in any smaller room, and for the beginning of the output with any beginning of the data.
template <class Decoder, class... Arguments>
void ExpectCases(const std::vector<Case>& cases, Arguments... arguments) {
  for (const auto& [name, packed, unpacked] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Decoded(Decoder(arguments...), packed, 300), unpacked);
    // Steps of two keep 16-bit samples whole, as the SGI cases need.
    for (std::size_t room = 0; room <= unpacked.size(); room += 2)
      EXPECT_EQ(Decoded(Decoder(arguments...), packed, room), Resized(unpacked, room));
    for (std::size_t size = 0; size < packed.size(); ++size) {
      const Bytes part = Decoded(Decoder(arguments...), Bytes(packed.data(), packed.data() + size), 300);
      // Cut data may give fewer bytes but no different ones. Output longer than expected fails
      // too, since the expected bytes are not stretched to its size.
      EXPECT_EQ(part, Resized(unpacked, std::min(part.size(), unpacked.size())));
    }
  }
}

TEST(RunLength, PackBits) {
  // A count below 0x80 copies one byte more than it says, and one above repeats the next byte 257
  // - count times: 0xFE gives 3 and 0x81 gives 128. 0x80 itself does nothing and takes no value.
  ExpectCases<TPackbitsRLEDecoder>({
      {"copy, repeat", {2, 1, 2, 3, 0xFE, 9}, {1, 2, 3, 9, 9, 9}},
      {"no operation", {0x80, 0, 7}, {7}},
      {"longest", Join(0x81, 5, 127, Noise(128)), Join(Bytes(128, 5), Noise(128))},
      {"copy beyond the data", {5, 1, 2}, {1, 2}},
  });
}

TEST(RunLength, PCX) {
  // Bytes below 0xC0 stand for themselves. From there on the low six bits are a count, so a plain
  // 0xC1 has to be packed as a run.
  ExpectCases<TPCXRLEDecoder>({
      {"plain, repeat", {0xBF, 0xC3, 0xC1, 4}, {0xBF, 0xC1, 0xC1, 0xC1, 4}},
      {"count 0 takes its value", {0xC0, 1, 2}, {2}},
      {"longest", {0xFF, 5}, Bytes(63, 5)},
  });
}

TEST(RunLength, SGI) {
  // The high bit means copy and the low seven bits are the count: 0x82 copies two bytes, 3 repeats
  // the next one. A count of 0 ends the row with or without the high bit.
  ExpectCases<TSGIRLEDecoder>(
      {
          {"copy, repeat, end", {0x82, 1, 2, 3, 9, 0, 2, 7}, {1, 2, 9, 9, 9}},
          {"0x80 ends too", {1, 4, 0x80, 2, 7}, {4}},
          {"longest", Join(127, 5, 0xFF, Noise(127)), Join(Bytes(127, 5), Noise(127))},
      },
      std::uint8_t{8});
  // With 16 bits the headers are two bytes wide as well, and counts are in samples: 0, 0x83 copies
  // six bytes.
  ExpectCases<TSGIRLEDecoder>(
      {
          {"copy, repeat, end",
           {0, 0x83, 1, 2, 3, 4, 5, 6, 0, 2, 7, 8, 0, 0, 0, 1, 9, 9},
           {1, 2, 3, 4, 5, 6, 7, 8, 7, 8}},
          {"the high byte of a header is ignored", {0xFF, 1, 7, 8}, {7, 8}},
      },
      std::uint8_t{16});
}

TEST(RunLength, PaintShopPro) {
  // The high bit means repeat here, the reverse of SGI, and a count of 0 does not end the data.
  // The empty repeat 0x80 still takes its value byte.
  ExpectCases<TPSPRLEDecoder>({
      {"copy, repeat", {2, 1, 2, 0x83, 9}, {1, 2, 9, 9, 9}},
      {"counts of 0", {0, 0x80, 1, 1, 7}, {7}},
      {"longest", Join(0xFF, 5, 127, Noise(127)), Join(Bytes(127, 5), Noise(127))},
  });
}

TEST(RunLength, RLA) {
  // The count is signed, with the reverse meaning of PackBits: 2 repeats a byte three times, and
  // 0xFE, which is -2, copies two bytes.
  ExpectCases<TRLADecoder>({
      {"repeat, copy", {0, 4, 2, 9, 0xFE, 1, 2}, {4, 9, 9, 9, 1, 2}},
      {"longest", Join(0x80, Noise(128), 127, 5), Join(Noise(128), Bytes(128, 5))},
  });
}

TEST(RunLength, CUT) {
  // A row begins with its packed size in two bytes, low byte first. The 6 in the first case covers
  // the packets up to and including the ending 0, so the 1, 7 behind it is not read.
  ExpectCases<TCUTRLEDecoder>({
      {"copy, repeat, end", {6, 0, 2, 1, 2, 0x83, 0, 0, 1, 7}, {1, 2, 0, 0, 0}},
      {"0x80 does not end", {5, 0, 0x80, 0, 1, 7, 0}, {7}},
      {"longest", Join(131, 0, 0xFF, 5, 127, Noise(127), 0), Join(Bytes(127, 5), Noise(127))},
  });
}

TEST(RunLength, CUTMovesBehindARowThatIsTooLong) {
  const Bytes packed{6, 0, 0x83, 9, 2, 1, 2, 0, 0xAA};
  Bytes row(2);
  const std::uint8_t* source = packed.data();
  std::uint8_t* dest = row.data();
  // Only two of the three nines fit, yet the source moves by the stored size, 2 + 6 = 8 bytes, so
  // the next row starts at the right place.
  EXPECT_EQ(TCUTRLEDecoder().Decode(source, dest, 9, 2), 2U);
  EXPECT_EQ(source, &packed[8]);
  EXPECT_EQ(dest, row.data());
}

TEST(RunLength, NegativeSizesHoldNothingAndPointersStay) {
  const Bytes packed{0xFE, 9};
  Bytes row(3);
  const std::uint8_t* source = packed.data();
  std::uint8_t* dest = row.data();
  TPackbitsRLEDecoder decoder;
  EXPECT_EQ(decoder.Decode(source, dest, -1, 3), 0U);
  EXPECT_EQ(decoder.Decode(source, dest, 2, -1), 0U);
  EXPECT_EQ(decoder.Decode(source, dest, 2, 3), 3U);
  EXPECT_EQ(source, packed.data());
  EXPECT_EQ(dest, row.data());
}

// Feeds one decoder from one block of packets.
struct TargaRows {
  TargaRows(unsigned pixelBits, Bytes packets) : Decoder(pixelBits), Packets(std::move(packets)) {}

  Bytes Next(int pixels, std::size_t atMost = SIZE_MAX) {
    // Four bytes is the largest pixel size; the row is cut to the decoded bytes afterwards.
    Bytes row(std::size_t{4} * pixels);
    const std::uint8_t* source = Packets.data() + Used;
    std::uint8_t* dest = row.data();
    row.resize(Decoder.Decode(source, dest, static_cast<int>(std::min(atMost, Packets.size() - Used)), pixels));
    Used = source - Packets.data();
    return row;
  }

  TTargaRLEDecoder Decoder;
  Bytes Packets;
  std::size_t Used = 0;
};

Bytes TargaPackets(unsigned pixelBits, const Bytes& pixels) {
  // The worst case is a header for each one-byte pixel, which doubles the size.
  Bytes packets(2 * pixels.size());
  std::uint32_t stored = 0;
  const auto count = static_cast<std::uint32_t>(pixels.size() / ((pixelBits + 1) / 8));
  TTargaRLEDecoder(pixelBits).Encode(pixels.data(), packets.data(), count, stored);
  return Resized(packets, stored);
}

TEST(Targa, PacketsCarryOnIntoTheNextRow) {
  TargaRows rows(24, {0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(rows.Next(2), (Bytes{1, 2, 3, 1, 2, 3}));
  // The run of three is used up as input although one pixel is still owed. The decoder itself must
  // remember it for the next row.
  EXPECT_EQ(rows.Used, 4U);
  EXPECT_EQ(rows.Next(2), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rows.Next(2), (Bytes{7, 8, 9}));
}

TEST(Targa, LeavesWhatItCannotUse) {
  TargaRows rows(16, {0x01, 1, 2, 3, 4});
  // A header and half a pixel are not enough to deliver anything, so the header is left unread as
  // well. With four bytes one pixel is whole, and 1 + 2 bytes are used.
  EXPECT_EQ(rows.Next(2, 2), Bytes{});
  EXPECT_EQ(rows.Used, 0U);
  EXPECT_EQ(rows.Next(2, 4), (Bytes{1, 2}));
  EXPECT_EQ(rows.Used, 3U);
  EXPECT_EQ(rows.Next(2), (Bytes{3, 4}));

  TargaRows unknownDepth(12, {0x81, 1, 2});
  EXPECT_EQ(unknownDepth.Next(2), Bytes{});
  EXPECT_EQ(unknownDepth.Used, 0U);
}

TEST(Targa, EncodesTheExpectedPackets) {
  Bytes ramp;
  for (int i = 0; i < 130; ++i) Append(ramp, i);
  // Packets hold at most 128 pixels and store the count less one: 200 equal pixels become 128 and
  // 72, thus 0xFF and 0xC7.
  for (const auto& [name, packed, unpacked] : std::vector<Case>{
           {"repeat, single", {0x82, 7, 0, 9}, {7, 7, 7, 9}},
           {"copy", {3, 1, 2, 3, 4}, {1, 2, 3, 4}},
           {"a copy stops before a pair", {1, 1, 2, 0x81, 3}, {1, 2, 3, 3}},
           {"long repeat", {0xFF, 5, 0xC7, 5}, Bytes(200, 5)},
           {"long copy", Join(127, Resized(ramp, 128), 1, 128, 129), ramp},
       })
    EXPECT_EQ(TargaPackets(8, unpacked), packed) << name;
}

TEST(Targa, RoundTripsEveryDepth) {
  constexpr int Pixels = 2000;
  for (const unsigned bits : {8, 15, 16, 24, 32}) {
    const std::size_t size = Pixels * std::size_t{(bits + 1) / 8};
    for (const Bytes& pixels : {Noise(size), Noise(size, 2), Noise(size, 256, 900)})
      EXPECT_EQ(TargaRows(bits, TargaPackets(bits, pixels)).Next(Pixels), pixels) << bits;
  }
}

}  // namespace
}  // namespace tovrin::test
