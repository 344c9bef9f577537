// <cfenv> has no portable way to set the mantissa's width, so this speaks to the x87 and SSE units directly.
#include "colour/ExactArithmetic.h"

namespace tovrin {
namespace {

// Both mask every exception and round to nearest.
constexpr std::uint16_t X87ExtendedMode = 0x037F;
constexpr std::uint32_t SSEDefaultMode = 0x1F80;

}  // namespace

TFloatEnvironmentGuard::TFloatEnvironmentGuard() {
  asm volatile("fnstenv %0; stmxcsr %1" : "=m"(HostX87), "=m"(HostSSE));
  asm volatile("fldcw %0; ldmxcsr %1" : : "m"(X87ExtendedMode), "m"(SSEDefaultMode) : "memory");
}

TFloatEnvironmentGuard::~TFloatEnvironmentGuard() {
  asm volatile("fldenv %0; ldmxcsr %1" : : "m"(HostX87), "m"(HostSSE) : "memory");
}

}  // namespace tovrin
