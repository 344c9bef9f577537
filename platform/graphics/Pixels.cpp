/*
 * Converts pixels of the bitmap formats to 32-bit ones and back. For reading, a row object turns
 * the palette into a table of 32-bit pixels once, then widens each row asked for with the routine
 * that fits the format. For writing, a colour is first encoded as the number that a pixel holds,
 * and storing that number is a separate step, so that one palette search can serve many pixels.
 */
#include "platform/graphics/Pixels.h"

#include <limits>

namespace tovrin {
namespace {

using ColorTable = std::array<TPixel32, TPalette::MaxCount>;

// The count is in pixels. Whole bytes go first, then the fields of a byte used only in part: five
// 4-bit pixels take two turns of the loop and one field of the third byte. The table has 256
// places, so no index can leave it.
template <unsigned bits>
void WidenIndices(const std::uint8_t* source, std::uint8_t* target, std::size_t count, const ColorTable& colors) {
  constexpr std::size_t PerByte = 8 / bits;
  for (; count >= PerByte; count -= PerByte, target += 4 * PerByte) {
    const std::uint8_t byte = *source++;
    for (std::size_t x = 0; x < PerByte; ++x) StoreUnaligned(target + 4 * x, colors[LoadField(&byte, x, bits)]);
  }
  for (std::size_t x = 0; x < count; ++x) StoreUnaligned(target + 4 * x, colors[LoadField(source, x, bits)]);
}

// Repeats the top bits below, so that the largest value becomes 255.
template <unsigned bits>
constexpr unsigned ToEightBits(unsigned word) {
  const unsigned value = word & ((1U << bits) - 1);
  // With 5 bits, 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132.
  return value << (8 - bits) | value >> (2 * bits - 8);
}

template <unsigned greenBits>
void WidenWords(const std::uint8_t* source, std::uint8_t* target, std::size_t count) {
  for (std::size_t x = 0; x < count; ++x) {
    const unsigned word = LoadUnaligned<std::uint16_t>(source + 2 * x);
    // Red starts at bit 10 or 11, depending on green's width. The mask in ToEightBits drops the
    // bits above each field, among them the unused top bit of a 15-bit pixel.
    const TPixel32 red = ToEightBits<5>(word >> (5 + greenBits));
    StoreUnaligned(target + 4 * x, Opaque | red << 16 | ToEightBits<greenBits>(word >> 5) << 8 | ToEightBits<5>(word));
  }
}

// Every pixel but the last is followed by another, so it can be loaded as four bytes.
void WidenTriples(const std::uint8_t* source, std::uint8_t* target, std::size_t count) {
  // The fourth byte loaded is the next pixel's blue; Opaque overwrites it with 255.
  for (; count > 1; --count, source += 3, target += 4) StoreUnaligned(target, Opaque | LoadUnaligned<TPixel32>(source));
  // Taken byte by byte, since a four-byte load could run past the end of the row.
  if (count == 1) StoreUnaligned(target, ToPixel(Rgb(source[2], source[1], source[0])));
}

// Compares squared distances, at most 3 * 255 * 255 = 195075, and keeps the lowest index on a tie.
// Indices past the palette's count take part as black, which is how they are shown.
std::uint32_t NearestIndex(TPaletteEntry color, const TPalette& palette, int indexCount) {
  const auto square = [](int value) { return value * value; };
  int nearest = 0;
  int least = std::numeric_limits<int>::max();
  for (int i = 0; i < indexCount; ++i) {
    const TPaletteEntry entry = palette.At(i);
    const int distance =
        square(entry.Red - color.Red) + square(entry.Green - color.Green) + square(entry.Blue - color.Blue);
    if (distance < least) {
      nearest = i;
      least = distance;
    }
  }
  return nearest;
}

}  // namespace

// Keeps a reference to the bitmap but a copy of its colours and buffers of its present width. So
// the bitmap must outlive this object, and a later change of its palette goes unseen.
TWideRows::TWideRows(const TBitmap& bitmap) : Bitmap(bitmap) {
  const TPalette palette = bitmap.Palette();
  for (int i = 0; i < TPalette::MaxCount; ++i) Colors[i] = ToPixel(palette.At(i).Color());
  for (TByteArray& row : Rows) row.resize(std::size_t{4} * bitmap.Width());
}

ByteView TWideRows::operator[](int y) {
  const ByteView source = Bitmap.ScanLine(y);
  // The buffer is reused by the next row of the same parity: asking for row 6 overwrites the view
  // of row 4.
  TByteArray& row = Rows[y % 2];
  const std::size_t count = Bitmap.Width();
  switch (Bitmap.PixelFormat()) {
    case pf1bit: WidenIndices<1>(source.data(), row.data(), count, Colors); break;
    case pf4bit: WidenIndices<4>(source.data(), row.data(), count, Colors); break;
    case pf8bit: WidenIndices<8>(source.data(), row.data(), count, Colors); break;
    case pf15bit: WidenWords<5>(source.data(), row.data(), count); break;
    case pf16bit: WidenWords<6>(source.data(), row.data(), count); break;
    case pf24bit: WidenTriples(source.data(), row.data(), count); break;
    // These rows hold 32-bit pixels already, so the view is of the bitmap itself.
    default: return source;
  }
  return row;
}

std::uint32_t EncodeColor(TColor color, TPixelFormat format, const TPalette& palette) {
  const TPaletteEntry c{static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
                        static_cast<std::uint8_t>(color >> 16)};
  if (HasPalette(format)) return NearestIndex(c, palette, 1 << StorageBits(format));
  if (format == pf15bit) return c.Red >> 3 << 10 | c.Green >> 3 << 5 | c.Blue >> 3;
  // Red 255, green 128 and blue 0 give 31 << 11 | 32 << 5 = 0xFC00.
  if (format == pf16bit) return c.Red >> 3 << 11 | c.Green >> 2 << 5 | c.Blue >> 3;
  return ToPixel(color);
}

void StoreValue(ByteSpan row, std::size_t x, TPixelFormat format, std::uint32_t value) {
  const int bits = StorageBits(format);
  // StoreField does not mask the value, so it must fit in the field, as an index from EncodeColor
  // does.
  if (bits <= 8) return StoreField(row.data(), x, bits, value);
  // Low byte first. Pixel 2 of a 24-bit row takes bytes 6 to 8, and the value's top byte is
  // dropped.
  for (std::uint8_t& byte : row.subspan(x * bits / 8, bits / 8)) {
    byte = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
}

}  // namespace tovrin
