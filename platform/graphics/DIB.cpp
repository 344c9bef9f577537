// A header that begins with its own size, perhaps colour masks, a colour table, and rows padded to four bytes, the
// bottom row first unless the height is negative.
#include "platform/graphics/DIB.h"

#include <bit>
#include <cstdlib>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pixels.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

constexpr std::uint16_t FileMagic = 0x4D42;  // "BM"
constexpr std::uint32_t CoreHeaderSize = 12;
// Reaches just through the bit depth. The coding and colour count then read as 0, which means
// plain rows and a default table.
constexpr std::uint32_t ShortestHeaderSize = 16;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t OS2HeaderSize = 64;
constexpr std::uint32_t LongestHeaderSize = 124;

enum Coding : std::uint32_t { Plain = 0, RLE8 = 1, RLE4 = 2, BitFields = 3, AlphaBitFields = 6 };

// Red, green, blue and alpha.
using Masks = std::array<std::uint32_t, 4>;
constexpr Masks Masks555{0x7C00, 0x03E0, 0x001F, 0};
constexpr Masks Masks565{0xF800, 0x07E0, 0x001F, 0};
constexpr Masks Masks8888{0xFF0000, 0xFF00, 0xFF, 0xFF000000};

struct Header {
  int width = 0, height = 0;
  bool topDown = false;
  int depth = 0;
  std::uint32_t coding = Plain;
  std::uint32_t colorCount = 0;
  int colorSize = 4;
  Masks masks{};

  // Turns a row's place in the file into its place from the top: with 10 rows stored bottom first,
  // stored row 0 is row 9.
  int RowOf(int storedRow) const { return topDown ? storedRow : height - 1 - storedRow; }
};

[[noreturn]] void RaiseInvalidBitmap() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Plain rows may have 1, 2, 4, 8, 16, 24 or 32 bits a pixel; a depth of 0 fails because it has no
// bit set. Masks are refused with the 64-byte OS/2 header, which holds other fields where
// ReadMasks would look for them.
bool IsKnownLayout(const Header& header, std::uint32_t headerSize) {
  const int depth = header.depth;
  switch (header.coding) {
    case Plain: return depth == 24 || (depth <= 32 && std::has_single_bit(static_cast<unsigned>(depth)));
    case RLE8: return depth == 8;
    case RLE4: return depth == 4;
    case BitFields:
    case AlphaBitFields: return (depth == 16 || depth == 32) && headerSize != OS2HeaderSize;
    default: return false;
  }
}

// The masks end the longer headers, and follow the 40-byte one.
Masks ReadMasks(TStream& stream, const Header& header, std::uint32_t headerSize, ByteReader headerEnd) {
  if (header.coding == Plain) return header.depth == 16 ? Masks555 : Masks8888;
  if (header.coding != BitFields && header.coding != AlphaBitFields) return {};
  Masks masks{};
  // `headerEnd` stands at offset 40 of the header. A 52-byte header has room for three masks only,
  // and its alpha mask reads as 0 from the zeroed buffer.
  if (headerSize > InfoHeaderSize) {
    for (std::uint32_t& mask : masks) mask = headerEnd.U32LE();
  } else {
    // Taking these from the stream also brings it to the colour table, so it has to happen before
    // ReadColorTable.
    for (int i = 0; i < (header.coding == BitFields ? 3 : 4); ++i) masks[i] = stream.ReadU32LE();
  }
  if ((masks[0] | masks[1] | masks[2]) == 0) RaiseInvalidBitmap();
  return masks;
}

// Leaves the stream at the colour table. `bitmapsInHeight` is 2 for icons, whose header gives a
// 32-pixel picture a height of 64.
Header ReadHeader(TStream& stream, int bitmapsInHeight) {
  const std::uint32_t size = stream.ReadU32LE();
  const bool core = size == CoreHeaderSize;
  if (!core && (size < ShortestHeaderSize || size > LongestHeaderSize)) RaiseInvalidBitmap();
  std::array<std::uint8_t, LongestHeaderSize> fields{};  // what a short header leaves out is 0
  // The size field is already read and counts itself, hence the 4 less.
  stream.ReadBuffer(ByteSpan(fields).first(size - 4));

  ByteReader bytes(fields);
  // The 12-byte header has unsigned 16-bit sizes, so its rows are always bottom first. The 64-bit
  // variables let std::abs take a height of -2147483648, and the sizes are checked before they are
  // narrowed to int.
  const std::int64_t width = core ? bytes.U16LE() : bytes.S32LE();
  const std::int64_t height = (core ? bytes.U16LE() : bytes.S32LE()) / bitmapsInHeight;
  CheckPictureSize(width, std::abs(height));
  Header header{static_cast<int>(width), static_cast<int>(std::abs(height)), height < 0};
  bytes.Skip(2);  // planes
  header.depth = bytes.U16LE();
  header.coding = bytes.U32LE();
  bytes.Skip(12);  // data size and resolution
  header.colorCount = bytes.U32LE();
  bytes.Skip(4);  // important colours
  if (!IsKnownLayout(header, size)) RaiseInvalidBitmap();

  // A count of 0 stands for a full table, 256 entries at 8 bits. The 12-byte header has no count
  // and always comes this way at such depths. Deeper pictures keep 0 and have no table.
  if (header.colorCount == 0 && header.depth <= 8) header.colorCount = 1U << header.depth;
  header.colorSize = core ? 3 : 4;
  header.masks = ReadMasks(stream, header, size, bytes);
  return header;
}

// Leaves the stream behind the table, which may be longer than a palette.
TPalette ReadColorTable(TStream& stream, std::int64_t count, int colorSize) {
  // Worked out before anything is read, so that entries beyond MaxCount are passed over by the
  // final SetPosition instead of being taken for pixels.
  const std::int64_t end = stream.Position() + count * colorSize;
  TPalette palette{.Count = static_cast<int>(std::min<std::int64_t>(count, TPalette::MaxCount))};
  const TByteArray table = stream.ReadBytes(std::uint64_t{1} * palette.Count * colorSize);
  ByteReader bytes(table);
  for (int i = 0; i < palette.Count; ++i) {
    const ByteView color = bytes.Take(colorSize);
    // Entries are stored blue, green, red; a fourth byte, if there is one, is ignored.
    palette.Entries[i] = {color[2], color[1], color[0]};
  }
  stream.SetPosition(end);
  return palette;
}

// The format whose rows are the stored rows, or pfCustom.
TPixelFormat StoredFormat(const Header& header) {
  switch (header.depth) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return header.masks == Masks555 ? pf15bit : header.masks == Masks565 ? pf16bit : pfCustom;
    case 24: return pf24bit;
    // The alpha mask takes part in the comparison. The usual colour masks without alpha give
    // pfCustom, and ReadBitFieldRows then sets the fourth byte to 255 instead of keeping the
    // stored one.
    case 32: return header.masks == Masks8888 ? pf32bit : pfCustom;
    default: return pfCustom;
  }
}

// One component of a pixel, scaled to eight bits.
class BitField {
 public:
  // Keeps the top eight bits at most, so `Largest` fits the table: the 10-bit mask 0x3FF00000 gets
  // Shift 22 and Largest 255. Narrower fields are stretched with rounding: for 0x7C00, Largest is
  // 31 and the value 16 becomes (4080 + 15) / 31 = 132. Without a mask Largest stays 0, and each
  // pixel finds `whenAbsent` at index 0.
  BitField(std::uint32_t mask, std::uint8_t whenAbsent) {
    Levels.fill(whenAbsent);
    if (mask == 0) return;
    Shift = std::max(std::countr_zero(mask), 24 - std::countl_zero(mask));
    Largest = mask >> Shift;
    for (std::uint32_t value = 0; value <= Largest; ++value)
      Levels[value] = static_cast<std::uint8_t>((value * 255 + Largest / 2) / Largest);
  }

  TPixel32 Of(std::uint32_t pixel) const { return Levels[pixel >> Shift & Largest]; }

 private:
  int Shift = 0;
  std::uint32_t Largest = 0;
  std::array<std::uint8_t, 256> Levels{};
};

// Reads each stored row into the place that `placeOf(y)` gives, then calls `finish(y)`.
template <class Place, class Finish>
void ReadRows(TStream& stream, const Header& header, Place placeOf, Finish finish) {
  for (int row = 0; row < header.height; ++row) {
    const ByteSpan place = placeOf(header.RowOf(row));
    stream.ReadBuffer(place);
    // Skips the padding up to the next multiple of four: 3 bytes after a row of 5, none after a
    // row of 8.
    stream.Seek(-std::ssize(place) & 3);
    finish(header.RowOf(row));
  }
}

// The bitmap has the stored format, so rows go straight into it without a buffer.
TBitmap ReadPlainRows(TStream& stream, const Header& header) {
  TBitmap bitmap(header.width, header.height, StoredFormat(header));
  ReadRows(
      stream, header, [&](int y) { return bitmap.ScanLine(y); }, [](int) {});
  return bitmap;
}

// Spreads the 2-bit indices over one byte each, which leaves them valid for the file's palette.
TBitmap ReadTwoBitRows(TStream& stream, const Header& header) {
  TBitmap bitmap(header.width, header.height, pf8bit);
  TByteArray stored(PackedRowSize(header.width, 2));
  ReadRows(
      stream, header, [&](int) { return ByteSpan(stored); },
      [&](int y) {
        const ByteSpan row = bitmap.ScanLine(y);
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<std::uint8_t>(LoadField(stored.data(), x, 2));
      });
  return bitmap;
}

TBitmap ReadBitFieldRows(TStream& stream, const Header& header) {
  const BitField red(header.masks[0], 0), green(header.masks[1], 0), blue(header.masks[2], 0);
  // Without an alpha mask the pixels are opaque, while a missing colour counts as 0.
  const BitField alpha(header.masks[3], 255);
  TBitmap bitmap(header.width, header.height, pf32bit);
  TByteArray stored(PackedRowSize(header.width, header.depth));
  ReadRows(
      stream, header, [&](int) { return ByteSpan(stored); },
      [&](int y) {
        const ByteSpan row = bitmap.ScanLine(y);
        ByteReader bytes(stored);
        for (int x = 0; x < header.width; ++x) {
          const std::uint32_t pixel = header.depth == 16 ? bytes.U16LE() : bytes.U32LE();
          StorePixel(row, x, alpha.Of(pixel) << 24 | red.Of(pixel) << 16 | green.Of(pixel) << 8 | blue.Of(pixel));
        }
      });
  return bitmap;
}

// Pairs of a count and a value. After a count of 0 the value is one of the escapes, or the number of literal pixels
// that follow, padded to two bytes. Pixels that the data passes over have index 0.
TBitmap ReadRunLengthRows(TStream& stream, const Header& header) {
  enum Escape { EndOfRow, EndOfBitmap, Move };
  // The header fields kept here do not tell the packed length, so this takes what is left, up to
  // MaxBlockSize.
  const TByteArray packed = stream.ReadBytes(std::min(stream.Remaining(), MaxBlockSize));
  TBitmap bitmap(header.width, header.height, pf8bit);
  // The new bitmap is white. Its palette is still the grey ramp, in which black is index 0, so
  // this must run before the file's palette is set.
  TCanvas(bitmap).Fill(Rgb(0, 0, 0));

  ByteReader in(packed);
  const unsigned bits = header.depth;
  std::size_t x = 0;
  for (int row = 0; row < header.height;) {
    const ByteSpan line = bitmap.ScanLine(header.RowOf(row));
    // Data may end without an end mark once the last row is full. If it ends sooner, U8 raises
    // EReadError.
    if (in.Empty() && row == header.height - 1 && x >= line.size()) break;
    // Pixels beyond the end of the row are dropped and do not run on into the next.
    const auto put = [&](std::size_t count, auto pixel) {
      for (std::size_t i = 0; i < count && x < line.size(); ++i) line[x++] = static_cast<std::uint8_t>(pixel(i));
    };
    const std::uint8_t count = in.U8();
    const std::uint8_t value = in.U8();
    if (count > 0) {
      // At 4 bits the two halves of the byte take turns: count 5 with value 0x12 gives 1, 2, 1, 2,
      // 1.
      put(count, [&](std::size_t i) { return LoadField(&value, i % (8 / bits), bits); });
    } else if (value == EndOfBitmap) {
      break;
    } else if (value == EndOfRow) {
      x = 0;
      ++row;
    } else if (value == Move) {
      x = std::min(x + in.U8(), line.size());
      // May go beyond the last row, which ends the loop.
      row += in.U8();
    } else {
      // Five literal pixels of 4 bits are 20 bits, so two 16-bit units or 4 bytes. Take may return
      // fewer at the end of the data, and the count below is cut to the pixels that are there.
      const ByteView run = in.Take(2 * static_cast<std::size_t>(DivideRoundingUp(std::uint64_t{value} * bits, 16)));
      put(std::min<std::size_t>(value, run.size() * 8 / bits),
          [&](std::size_t i) { return LoadField(run.data(), i, bits); });
    }
  }
  return bitmap;
}

TBitmap ReadPixels(TStream& stream, const Header& header) {
  if (header.coding == RLE8 || header.coding == RLE4) return ReadRunLengthRows(stream, header);
  // Asked for before the bitmap is allocated, since the header alone fixes how much plain data
  // there must be. Run-length data has no such fixed size.
  stream.Require(std::uint64_t{PackedRowSize(header.width, header.depth)} * header.height);
  if (StoredFormat(header) != pfCustom) return ReadPlainRows(stream, header);
  // Among the known layouts, what remains is 2 bits a pixel, or 16 and 32 with unusual masks.
  return header.depth == 2 ? ReadTwoBitRows(stream, header) : ReadBitFieldRows(stream, header);
}

// Without a position of their own, the pixels follow the colour table.
TBitmap ReadBitmap(TStream& stream, const Header& header, std::optional<std::int64_t> pixelsAt) {
  std::int64_t colorCount = header.colorCount;
  if (pixelsAt) {
    if (*pixelsAt < stream.Position()) RaiseInvalidBitmap();
    // The table ends where the pixels begin: if 64 bytes lie between, a count of 256 with 4-byte
    // entries becomes 16.
    colorCount = std::min(colorCount, (*pixelsAt - stream.Position()) / header.colorSize);
  }
  const TPalette palette = ReadColorTable(stream, colorCount, header.colorSize);
  if (pixelsAt) stream.SetPosition(*pixelsAt);

  TBitmap bitmap = ReadPixels(stream, header);
  // Set last, because ReadRunLengthRows depends on the default palette.
  if (palette.Count > 0) bitmap.SetPalette(palette);
  return bitmap;
}

}  // namespace

// The pixel offset counts from where the bitmap begins, which need not be the start of the stream.
// Without the magic the two bytes belong to the header's size; no accepted size has 0x4D42 as its
// low half, so the cases cannot be confused.
TBitmap ReadBitmapFile(TStream& stream) {
  const std::int64_t start = stream.Position();
  std::optional<std::int64_t> pixelsAt;
  if (stream.ReadU16LE() == FileMagic) {
    stream.Seek(8);  // file size and reserved words
    if (const std::uint32_t offset = stream.ReadU32LE(); offset != 0) pixelsAt = start + offset;
  } else {
    stream.SetPosition(start);
  }
  return ReadBitmap(stream, ReadHeader(stream, 1), pixelsAt);
}

TBitmap ReadIconBitmap(TStream& stream) { return ReadBitmap(stream, ReadHeader(stream, 2), std::nullopt); }

// The mask has no header or palette of its own. The defaults make it plain and bottom row first,
// and the stream must stand just behind the colour rows.
TBitmap ReadIconMask(TStream& stream, int width, int height) {
  return ReadPixels(stream, {.width = width, .height = height, .depth = 1});
}

}  // namespace tovrin
