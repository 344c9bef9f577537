// What the tests of the decoders share.
#pragma once

#include <gmock/gmock.h>

#include <random>
#include <string_view>
#include <vector>

#include "decoders/GraphicCompression.h"
#include "tests/support/Build.h"

namespace tovrin::test {

inline constexpr std::uint8_t Untouched = 0xEE;

// The bytes that the decoder says it produced. The rest of the room must be as it was.
inline Bytes Decoded(TDecoder&& decoder, const Bytes& packed, std::size_t room) {
  Bytes out(room, Untouched);
  const std::size_t produced = decoder.DecodeInto(packed, out);
  EXPECT_EQ(Bytes(out.data() + produced, out.data() + room), Bytes(room - produced, Untouched));
  out.resize(produced);
  return out;
}

// Bits spelled as text, highest first, padded with zeros to a byte. Spaces are for the eye.
inline Bytes Bits(std::string_view text) {
  Bytes bytes;
  int count = 0;
  for (const char bit : text) {
    if (bit == ' ') continue;
    if (count % 8 == 0) bytes.push_back(0);
    if (bit == '1') bytes.back() |= static_cast<std::uint8_t>(0x80 >> count % 8);
    ++count;
  }
  return bytes;
}

// Values below `levels`, in runs of 1 to `longestRun`; the same on every system.
inline Bytes Noise(std::size_t size, unsigned levels = 256, unsigned longestRun = 1) {
  std::mt19937 random(levels + longestRun);
  Bytes bytes;
  while (bytes.size() < size) {
    const auto value = static_cast<std::uint8_t>(random() % levels);
    bytes.resize(std::min<std::size_t>(size, bytes.size() + 1 + random() % longestRun), value);
  }
  return bytes;
}

}  // namespace tovrin::test
