// Single pixels and rows of a bitmap, in every pixel format.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// A 32-bit pixel as a number: blue in the low byte, then green, red and the fourth byte.
using TPixel32 = std::uint32_t;

inline constexpr TPixel32 Opaque = 0xFF000000;

constexpr TPixel32 ToPixel(TColor color) { return Opaque | __builtin_bswap32(color) >> 8; }
constexpr TColor ToColor(TPixel32 pixel) { return __builtin_bswap32(pixel) >> 8; }

inline TPixel32 LoadPixel(ByteView row, std::size_t x) { return LoadUnaligned<TPixel32>(&row[4 * x]); }
inline void StorePixel(ByteSpan row, std::size_t x, TPixel32 pixel) { StoreUnaligned(&row[4 * x], pixel); }

// Field x of a row of 1-, 2-, 4- or 8-bit fields, which start at the top of their bytes.
inline unsigned LoadField(const std::uint8_t* row, std::size_t x, unsigned bits) {
  return row[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1U << bits) - 1);
}

inline void StoreField(std::uint8_t* row, std::size_t x, unsigned bits, unsigned value) {
  const auto shift = static_cast<unsigned>(8 - bits - x * bits % 8);
  std::uint8_t& byte = row[x * bits / 8];
  byte = static_cast<std::uint8_t>((byte & ~(((1U << bits) - 1) << shift)) | value << shift);
}

// Reads a bitmap's rows as 32-bit pixels. The fourth byte is the bitmap's where it has one, else 255.
class TWideRows {
 public:
  explicit TWideRows(const TBitmap& bitmap);

  // The views of an odd and an even row are valid at the same time.
  ByteView operator[](int y);

 private:
  const TBitmap& Bitmap;
  std::array<TPixel32, TPalette::MaxCount> Colors{};
  std::array<TByteArray, 2> Rows;
};

// What a pixel of a format holds to show a colour, or the palette's nearest to it.
std::uint32_t EncodeColor(TColor color, TPixelFormat format, const TPalette& palette);

// Stores such a value as pixel x of a row.
void StoreValue(ByteSpan row, std::size_t x, TPixelFormat format, std::uint32_t value);

}  // namespace tovrin
