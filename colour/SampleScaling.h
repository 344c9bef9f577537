// The arithmetic that all conversions share, and the mappers that turn a stored sample into a value.
//
// Each mapper is a type of its own, so a loop written over one has it inlined. The With...Mapper functions make the
// choice, once, and hand the mapper to such a loop.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "colour/ConversionFlags.h"

namespace tovrin {

using TGammaTable = std::array<std::uint8_t, 256>;

// Sign bits as masks: compilers turn comparisons into branches here, which a noisy picture keeps mispredicting.
constexpr std::uint8_t ClampToByte(int value) {
  const int atLeastZero = value & ~(value >> 31);
  return static_cast<std::uint8_t>(atLeastZero | (255 - atLeastZero) >> 31);
}

// Truncates. The divisor is not 0, and the quotient fits a word.
constexpr std::uint16_t WordMulDiv(std::uint16_t value, std::uint16_t factor, std::uint16_t divisor) {
  return static_cast<std::uint16_t>(std::uint32_t{value} * factor / divisor);
}

// The largest sample of 1 to 16 bits.
constexpr std::uint16_t MaxSample(int bits) { return static_cast<std::uint16_t>((1 << bits) - 1); }

// The last entry that such samples reach in a gamma table or a palette.
constexpr std::uint16_t MaxTableIndex(int bits) { return MaxSample(std::min(bits, 8)); }

// A byte as a word or a word as a byte. 65535 is 255 times 257, so this is WordMulDiv between the two ranges.
template <class To, class From>
constexpr To Rescale(From value) {
  if constexpr (sizeof(To) > sizeof(From)) return static_cast<To>(value * 257U);
  if constexpr (sizeof(To) < sizeof(From)) return static_cast<To>(value / 257U);
  return static_cast<To>(value);
}

struct MapByteDirect {
  using Sample = std::uint8_t;
  constexpr std::uint8_t operator()(Sample sample) const { return sample; }
};

struct MapWordDirect {
  using Sample = std::uint16_t;
  constexpr std::uint16_t operator()(Sample sample) const { return sample; }
};

struct MapWordSwapped {
  using Sample = std::uint16_t;
  constexpr std::uint16_t operator()(Sample sample) const { return __builtin_bswap16(sample); }
};

template <class WordMapper>
struct MapNarrowed {
  using Sample = std::uint16_t;
  constexpr std::uint8_t operator()(Sample sample) const { return Rescale<std::uint8_t>(WordMapper{}(sample)); }
};
using MapWordToByte = MapNarrowed<MapWordDirect>;
using MapSwappedWordToByte = MapNarrowed<MapWordSwapped>;

// Calls `use` with the mapper that gives the value of a 16-bit sample.
template <class Use>
void WithWordMapper(TConversionFlags sourceFlags, Use use) {
  if (sourceFlags.Has(cfSwapSampleBytes)) return use(MapWordSwapped{});
  use(MapWordDirect{});
}

// Calls `use` with the mapper that gives the value of an 8- or 16-bit sample.
template <class Use>
void WithValueMapper(int sampleBits, TConversionFlags sourceFlags, Use use) {
  if (sampleBits == 8) return use(MapByteDirect{});
  WithWordMapper(sourceFlags, use);
}

// Calls `use` with the mapper that makes a byte of an 8- or 16-bit sample.
template <class Use>
void WithByteMapper(int sampleBits, TConversionFlags sourceFlags, Use use) {
  if (sampleBits == 8) return use(MapByteDirect{});
  if (sourceFlags.Has(cfSwapSampleBytes)) return use(MapSwappedWordToByte{});
  use(MapWordToByte{});
}

}  // namespace tovrin
