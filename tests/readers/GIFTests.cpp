/*
 * Builds small GIF files and checks the first image's pixels, its reported properties and the
 * errors for damage. Gif supplies the header, a 2 x 1 screen and four global colours, and Image
 * one descriptor with its data. Their layout is fixed, so tests damage a file by offset: the first
 * image begins at byte 25 and its code size is byte 35.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

const Bytes FourColors = Join(RedGreenBlue, 9, 9, 9);

// With a minimum code size of 7 every code is a byte.
Bytes Image(int width, int height, const Bytes& indices, int flags = 0, const Bytes& table = {}) {
  // The codes 0 to 127 are literals, 0x80 clears the table and 0x81 ends the data. The clear code
  // has a sub-block to itself, so decoding has to continue across sub-blocks.
  return Join(",", LE32(0), LE16(width), LE16(height), flags, table, 7, 1, 0x80, indices.size() + 1, indices, 0x81, 0);
}

Bytes Gif(const Bytes& blocks) { return Join("GIF89a", LE16(2), LE16(1), 0x81, 0, 0, FourColors, blocks, ";"); }

TEST(GIF, ShowsItsFirstImage) {
  const Bytes image = Image(2, 1, {1, 2});
  const Bytes extensions =
      Join("!", 0xF9, 4, ",,,,", 0, "!", 0xFE, 2, ",;", 1, ",", 0, "!", 1, 1, ";", 1, ";", 0, 0x55);
  // Interlaced rows arrive in the order 0, 4, 2, 1, 3. Cut to 40 bytes, the file still holds the
  // first index, 1, and the other pixel stays at index 0, red. The extensions contain commas and
  // semicolons, which must be skipped by length and not taken for blocks.
  ExpectPictures(
      "gif",
      {
          {"two images", Gif(Join(image, Image(1, 1, {0}))), {{Green, Blue}}},
          {"known extensions and a stray byte", Gif(Join(extensions, image)), {{Green, Blue}}},
          {"unknown extensions", Gif(Join("!", 0x42, 2, ",;", 0, "!,", 1, ";", 0, image)), {{Green, Blue}}},
          {"the screen's size", Gif(Image(0, 0, {1, 2})), {{Green, Blue}}},
          {"a shorter local table", Gif(Image(2, 1, {1, 2}, 0x80, {0, 0, 0, 5, 5, 5})), {{Gray(5), Black}}},
          {"interlaced", Gif(Image(1, 5, {0, 1, 2, 3, 3}, 0x40)), {{Red}, {Gray(9)}, {Blue}, {Gray(9)}, {Green}}},
          {"the stream ends in the data", Resized(Gif(image), 40), {{Green, Red}}},
          {"no data at all", Resized(Gif(image), 36), {{Red, Red}}},
          {"no image", Gif({}), {}},
      });
  ExpectRefusals("gif", {
                            {"signature", Patched(Gif(image), 0, Join("GIG")), InvalidImage("GIF")},
                            {"version", Patched(Gif(image), 3, Join("8x")), "'8x' is not a valid integer value"},
                            {"the stream ends in a descriptor", Resized(Gif(image), 30), ReadError},
                            {"codes too wide", Patched(Gif(image), 35, {12}), CompressionError("GIF")},
                            {"too many pixels", Gif(Image(65535, 65535, {})), SizeError},
                        });
}

TEST(GIF, DescribesItsFirstImage) {
  // 0xC4 sets the bits for a local table and for interlacing, and a table size of 2 << 4 = 32
  // colours, hence 96 bytes and 5 bits a pixel. Height 0 becomes the screen's height, 1.
  const TImageProperties image = PropertiesOf("gif", Patched(Gif(Image(3, 0, {}, 0xC4, Bytes(96))), 0, Join("gif87")));
  EXPECT_EQ(std::tuple(image.Version, image.Width, image.Height, image.BitsPerPixel), std::tuple(87U, 3, 1, 5));
  EXPECT_TRUE(image.Interlaced && image.GIFLocalPalette);
}

}  // namespace
}  // namespace tovrin::test
