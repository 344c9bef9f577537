// A set of the members of one small enumeration, held in a byte.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tovrin {

// A member's value is the number of its bit.
template <class Flag>
class FlagSet {
 public:
  constexpr FlagSet() = default;
  constexpr FlagSet(std::initializer_list<Flag> flags) {
    for (const Flag flag : flags) Include(flag);
  }

  constexpr bool Has(Flag flag) const { return (Bits & Bit(flag)) != 0; }
  constexpr void Include(Flag flag) { Set(flag, true); }
  constexpr void Set(Flag flag, bool present) {
    Bits = static_cast<std::uint8_t>(present ? Bits | Bit(flag) : Bits & ~Bit(flag));
  }

  bool operator==(const FlagSet&) const = default;

 private:
  static constexpr unsigned Bit(Flag flag) { return 1U << flag; }

  std::uint8_t Bits = 0;
};

}  // namespace tovrin
