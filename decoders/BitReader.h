// A cursor over the bits of a block of memory, for the codings whose codes are not whole bytes.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/graphics/Bytes.h"

namespace tovrin {

// Bit 0 becomes bit 7, and so on.
constexpr std::uint8_t ReverseBits(std::uint8_t byte) {
  unsigned bits = byte;
  bits = (bits & 0x0F) << 4 | bits >> 4;
  bits = (bits & 0x33) << 2 | (bits >> 2 & 0x33);
  bits = (bits & 0x55) << 1 | (bits >> 1 & 0x55);
  return static_cast<std::uint8_t>(bits);
}

enum class BitOrder : std::uint8_t { HighFirst, LowFirst };

// Holds the next bits in a register and tops it up a word at a time. Counts run from 1 to 16.
template <BitOrder order>
class BitReader {
 public:
  explicit BitReader(ByteView bytes) : Start(bytes.data()), Next(Start), End(Start + bytes.size()) { Refill(); }

  bool Has(unsigned count) const { return Held >= count; }

  // Bits beyond the end read as 0.
  unsigned Peek(unsigned count) const {
    if constexpr (order == BitOrder::HighFirst) return static_cast<unsigned>(Bits >> (WordBits - count));
    return static_cast<unsigned>(Bits) & ((1U << count) - 1);
  }

  // The caller has made sure that the bits are there.
  void Skip(unsigned count) {
    Bits = order == BitOrder::HighFirst ? Bits << count : Bits >> count;
    Held -= count;
    if (Held < MaxCount) Refill();
  }

  // Moves on to a multiple of `size` bytes from the start, or to the end. The size is 1 or 2.
  void Align(unsigned size) {
    const auto position = static_cast<unsigned>(Next - Start) * 8 - Held;
    Skip(std::min(-position % (8 * size), Held));
  }

 private:
  using Word = std::size_t;
  static constexpr unsigned WordBits = 8 * sizeof(Word);
  static constexpr unsigned MaxCount = 16;
  static_assert(std::endian::native == std::endian::little);

  // Bits of the word that are not counted as held yet will be put in the same place again.
  void Refill() {
    std::size_t count = (WordBits - 1 - Held) / 8;
    Word word = 0;
    if (const std::size_t left = End - Next; left >= sizeof word) [[likely]] {
      word = LoadUnaligned<Word>(Next);
    } else {
      count = std::min(count, left);
      for (std::size_t i = 0; i < count; ++i) word |= Word{Next[i]} << 8 * i;
    }
    if constexpr (order == BitOrder::LowFirst) Bits |= word << Held;
    else Bits |= static_cast<Word>(__builtin_bswap64(word) >> (64 - WordBits)) >> Held;
    Next += count;
    Held += static_cast<unsigned>(8 * count);
  }

  const std::uint8_t* Start;
  const std::uint8_t* Next;
  const std::uint8_t* End;
  Word Bits = 0;
  unsigned Held = 0;
};

}  // namespace tovrin
