// The limits on what a file may ask for, and the arithmetic that turns its numbers into sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Fuzzing builds lower the limit, so that their time goes into decoding and not into filling memory.
#ifndef TOVRIN_MAX_PIXELS_LOG2
#define TOVRIN_MAX_PIXELS_LOG2 28
#endif

namespace tovrin {

inline constexpr std::int64_t MaxSide = (1 << 20) - 1;
inline constexpr std::int64_t MaxPixels = std::int64_t{1} << TOVRIN_MAX_PIXELS_LOG2;

// The largest block of memory: just under eight bytes a pixel, which keeps every size inside an int.
inline constexpr std::uint64_t MaxBlockSize = 8 * MaxPixels - 1;

inline constexpr const char* InvalidSize = "Invalid image size";

// Raises EInvalidGraphic for a negative side, a side above MaxSide or more than MaxPixels pixels.
void CheckPictureSize(std::int64_t width, std::int64_t height);

// The product of the factors as the size of a block. Raises EInvalidGraphic above MaxBlockSize.
std::size_t BlockSize(std::initializer_list<std::uint64_t> factors);

constexpr std::uint64_t DivideRoundingUp(std::uint64_t value, std::uint64_t divisor) {
  return (value + divisor - 1) / divisor;
}

// The whole bytes that a row of pixels takes.
inline std::size_t PackedRowSize(int width, int bitsPerPixel) {
  return BlockSize({DivideRoundingUp(std::uint64_t{static_cast<std::uint32_t>(width)} * bitsPerPixel, 8)});
}

// The same, of a row that ends on a four-byte boundary.
constexpr std::size_t PaddedRowSize(std::size_t rowSize) { return (rowSize + 3) & ~std::size_t{3}; }

}  // namespace tovrin
