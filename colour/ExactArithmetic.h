// Real arithmetic that gives the same results in every host.
//
// The floating-point unit belongs to the application that loaded us. Windows starts it with a 53-bit mantissa, Direct3D
// lowers that to 24 bits, and some applications round differently or have a division by zero raise an exception.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tovrin {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64);

// While it lives: a 64-bit mantissa, rounding to even and no traps. Afterwards the host has its modes and flags back.
class TFloatEnvironmentGuard {
 public:
  TFloatEnvironmentGuard();
  ~TFloatEnvironmentGuard();
  TFloatEnvironmentGuard(const TFloatEnvironmentGuard&) = delete;
  TFloatEnvironmentGuard& operator=(const TFloatEnvironmentGuard&) = delete;

 private:
  std::array<std::uint32_t, 7> HostX87{};
  std::uint32_t HostSSE = 0;
};

// A compiler moves arithmetic freely past a change of mode, but not out of a function that it may not inline.
template <class Work>
[[gnu::noinline]] void RunOutOfLine(const Work& work) {
  work();
}

template <class Work>
void WithExactArithmetic(const Work& work) {
  const TFloatEnvironmentGuard guard;
  RunOutOfLine(work);
}

// The nearest integer from `low` to `high`, halves going to the even one; 0 for what is not a number.
inline std::int32_t RoundWithin(Extended value, std::int32_t low, std::int32_t high) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::lrint(std::clamp<Extended>(value, low, high)));
}

}  // namespace tovrin
