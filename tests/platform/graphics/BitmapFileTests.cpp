// Bitmap files, and the icons that hold the same bitmaps.
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

const std::string Invalid = "Bitmap image is not valid";
// A colour table of blue, green, red and a spare byte per entry: index 0 is red, 1 green and 2
// blue.
const Bytes RedGreenBlue{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};

// The 40-byte header, with the image size and both resolutions left at zero. What is in more
// counts towards the header's size, so masks passed there belong to the header, while masks passed
// to Bmp as the table follow it.
Bytes Info(int width, int height, int depth, int coding = 0, int colors = 0, const Bytes& more = {}) {
  return Join(LE32(40 + more.size()), LE32(width), LE32(height), LE16(1), LE16(depth), LE32(coding), Bytes(12),
              LE32(colors), LE32(0), more);
}

Bytes Bmp(const Bytes& header, const Bytes& table, const Bytes& rows) {
  // The file size stays zero. The last field is where the pixels begin: 14 bytes of file header,
  // then header and table, so 14 + 40 + 12 = 66 with three colours.
  return Join("BM", Bytes(8), LE32(14 + header.size() + table.size()), header, table, rows);
}

Bytes Masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return Join(LE32(red), LE32(green), LE32(blue));
}

// Pixels are packed from the high bits down: 0x40 in 1 bit is 0, 1, and 0x90 in 2 bits is 2, 1, 0.
// Masked channels are stretched to 8 bits: 0x321 with red in the lowest four bits gives 0x11,
// 0x22, 0x33.
TEST(BitmapFile, ShowsEveryDepthAndHeader) {
  // Serves two depths: one 24-bit pixel per row with a byte of padding, or one 32-bit pixel whose
  // fourth byte is 0.
  const Bytes twoRows{1, 2, 3, 0, 4, 5, 6, 0};
  // The RLE8 case starts at the bottom. A run of 9 greens is cut at the row's 4 pixels, then three
  // literal indices and a padding byte fill most of the middle row. The move goes up one row and
  // keeps column 3, where one blue lands. Pixels that were skipped have index 0, red. In RLE4 the
  // run 3, 0x12 alternates its two halves: 1, 2, 1.
  ExpectPictures(
      "bmp",
      {
          {"1 bit", Bmp(Info(2, 1, 1), Resized(RedGreenBlue, 8), {0x40, 0, 0, 0}), {{Red, Green}}},
          {"2 bits", Bmp(Info(3, 1, 2, 0, 3), RedGreenBlue, {0x90, 0, 0, 0}), {{Blue, Green, Red}}},
          {"4 bits, an index past the table",
           Bmp(Info(3, 1, 4, 0, 3), RedGreenBlue, {0x21, 0x90, 0, 0}),
           {{Blue, Green, Black}}},
          {"OS/2, a short table",
           Bmp(Join(LE32(12), LE16(1), LE16(1), LE16(1), LE16(8)), {0, 0, 0, 1, 2, 3}, {1, 0, 0, 0}),
           {{0x030201}}},
          {"OS/2, 16-byte header", Bmp(Patched(Resized(Info(1, 1, 24), 16), 0, {16}), {}, {1, 2, 3, 0}), {{0x030201}}},
          {"5-5-5", Bmp(Info(1, 1, 16), {}, LE32(0x03E0)), {{Green}}},
          {"5-6-5", Bmp(Info(1, 1, 16, 3), Masks(0xF800, 0x07E0, 0x1F), LE32(0xF800)), {{Red}}},
          {"4-4-4", Bmp(Info(1, 1, 16, 3), Masks(0xF, 0xF0, 0xF00), LE32(0x321)), {{0x112233}}},
          {"10-10-10 in a long header",
           Bmp(Info(1, 1, 32, 3, 0, Resized(Masks(0x3FF, 0xFFC00, 0x3FF00000), 84)), {}, LE32(0x200003FF)),
           {{0xFF0080}}},
          {"bottom up", Bmp(Info(1, 2, 24), {}, twoRows), {{0x060504}, {0x030201}}},
          {"top down", Bmp(Info(1, -2, 32), {}, twoRows), {{0x030201}, {0x060504}}},
          {"no file header", Join(Info(1, 1, 8, 0, 3), RedGreenBlue, LE32(2)), {{Blue}}},
          {"RLE8: run, overrun, literal, move",
           Bmp(Info(4, 3, 8, 1, 3), RedGreenBlue, {9, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 2, 0, 1, 1, 2, 0, 1}),
           {{Red, Red, Red, Blue}, {Blue, Green, Blue, Red}, {Green, Green, Green, Green}}},
          {"RLE4 without an end mark",
           Bmp(Info(6, 1, 4, 2, 3), RedGreenBlue, {3, 0x12, 0, 3, 0x20, 0x10}),
           {{Green, Blue, Green, Blue, Red, Green}}},
      });
}

// The claimed 16000 x 16000 pixels are within the size limit, so that case fails for lack of data
// instead. INT_MIN is there because it has no positive counterpart. The short run fills only one
// of two rows, unlike the RLE4 picture above, which is complete without its end mark.
TEST(BitmapFile, RefusesWhatItCannotShow) {
  ExpectRefusals("bmp",
                 {
                     {"not a bitmap", Join("GIF89a", Bytes(60)), Invalid},
                     {"depth 3", Bmp(Info(1, 1, 3), {}, Bytes(4)), Invalid},
                     {"a PNG inside", Bmp(Info(1, 1, 0, 5), {}, Bytes(4)), Invalid},
                     {"RLE8 of 4 bits", Bmp(Info(1, 1, 4, 1), {}, {0, 1}), Invalid},
                     {"no masks", Bmp(Info(1, 1, 16, 3), Bytes(12), Bytes(4)), Invalid},
                     {"pixels inside the header", Patched(Bmp(Info(1, 1, 24), {}, Bytes(4)), 10, LE32(20)), Invalid},
                     {"negative width", Bmp(Info(-1, 1, 24), {}, Bytes(4)), SizeError},
                     {"the lowest height", Bmp(Info(1, INT_MIN, 24), {}, Bytes(4)), SizeError},
                     {"a gigabyte claimed", Bmp(Info(16000, 16000, 32), {}, Bytes(4)), ReadError},
                     {"runs that stop short", Bmp(Info(2, 2, 8, 1, 3), RedGreenBlue, {2, 1, 0, 0}), ReadError},
                 });
}

// The directory has one byte for the size, in which 0 stands for 256.
struct IconEntry {
  int size, depth;
  Bytes data;
};

Bytes Icon(const std::vector<IconEntry>& entries) {
  Bytes directory = Join(LE16(0), LE16(1), LE16(entries.size())), images;
  for (const auto& [size, depth, data] : entries) {
    // Each offset counts from the start of the file: 6 bytes, 16 for each entry, and the images so
    // far. With two entries the first image is at 38. The entry must therefore be written before
    // its image is appended.
    Append(directory, Join(size, size, 0, 0, LE16(1), LE16(depth), LE32(data.size()),
                           LE32(6 + 16 * entries.size() + images.size())));
    Append(images, data);
  }
  return Join(directory, images);
}

// An icon's header counts the rows of picture and mask together, so a height of 2 shows one row.
// Hidden pixels come out white. Black with alpha 0x80 over white gives 127, and there the mask is
// ignored; it counts again when all the fourth bytes are 0.
TEST(Icon, ShowsItsBestEntryThroughMaskOrAlpha) {
  // Each of these is a 1 x 1 picture of 24 bits, whatever its entry says, so only the directory
  // can decide. Size 0 beats 255, and among the two of size 0 the 24 bits beat the 8.
  const auto solid = [](std::uint32_t color) { return Join(Info(1, 2, 24), LE32(color), LE32(0)); };
  // One mask row, padded to four bytes; the bit of the second pixel is set.
  const Bytes secondHidden{0x40, 0, 0, 0};
  ExpectPictures(
      "ico",
      {
          {"mask", Icon({{2, 4, Join(Info(2, 2, 4, 0, 3), RedGreenBlue, LE32(0x11), secondHidden)}}), {{Green, White}}},
          {"alpha before mask",
           Icon({{2, 32, Join(Info(2, 2, 32), LE32(0x80000000), LE32(0xFF0000FF), secondHidden)}}),
           {{Gray(127), Blue}}},
          {"no alpha", Icon({{2, 32, Join(Info(2, 2, 32), LE32(Red), LE32(Red), secondHidden)}}), {{Red, White}}},
          {"largest, then deepest",
           Icon({{16, 32, solid(Red)}, {0, 8, solid(Red)}, {0, 24, solid(Green)}, {255, 32, solid(Red)}}),
           {{Green}}},
      });
  // One pixel without the mask row that must follow it counts as missing data, not as a picture
  // without a mask.
  ExpectRefusals("ico", {
                            {"no entry", Icon({}), "Icon image is not valid"},
                            {"no mask", Icon({{1, 24, Join(Info(1, 2, 24), LE32(0))}}), ReadError},
                            {"PNG without its reader", Icon({{0, 32, DataFile("card.png")}}),
                             "Unknown picture file extension (.png)"},
                        });
}

}  // namespace
}  // namespace tovrin::test
