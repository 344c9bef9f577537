/*
 * Holds sizes to the limits by raising, so that no caller goes on with a bad one.
 */
#include "platform/graphics/Sizes.h"

#include "platform/graphics/Exceptions.h"

namespace tovrin {

void CheckPictureSize(std::int64_t width, std::int64_t height) {
  // The sides are tested first, which keeps their product below 2^40.
  if (width < 0 || height < 0 || width > MaxSide || height > MaxSide || width * height > MaxPixels)
    throw EInvalidGraphic(InvalidSize);
}

std::size_t BlockSize(std::initializer_list<std::uint64_t> factors) {
  std::uint64_t product = 1;
  for (const std::uint64_t factor : factors)
    if (__builtin_mul_overflow(product, factor, &product)) throw EInvalidGraphic(InvalidSize);
  if (product > MaxBlockSize) throw EInvalidGraphic(InvalidSize);
  return static_cast<std::size_t>(product);
}

}  // namespace tovrin
