/*
 * Checks Paint Shop Pro files, in which blocks hold palettes and layers, and layers hold channels.
 * A PspWriter carries the size, depth, compression and version, and its Channel, Layer, Block and
 * File calls nest the parts, so one writer keeps header and contents in agreement. Tests then
 * break this agreement on purpose: they drop channels, patch rectangles or supply data of another
 * length. They also fix which layer, channel and palette count when there are several.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

enum Compression { None, RunLength, Deflate, JPEG };

const PspWriter Color{}, Old{.version = 3}, Gray8{.depth = 8, .gray = true};

std::vector<Bytes> Channels(const PspWriter& psp, const Bytes& red, const Bytes& green, const Bytes& blue) {
  // Blue comes first on purpose: the channel's number, 1 for red to 3 for blue, must decide its
  // place in the pixel, not its position in the file.
  return {psp.Channel(3, blue), psp.Channel(1, red), psp.Channel(2, green)};
}

TEST(PaintShopPro, ShowsItsFirstRasterLayer) {
  const PspWriter packed{.width = 2, .compression = RunLength}, deflated{.compression = Deflate};
  const PspWriter nibbles{.width = 2, .height = 2, .depth = 4},
      bits{.version = 3, .width = 2, .depth = 1, .gray = true};
  // 1270 x 200 is 254,000 pixels, exactly 2000 runs of 127. Such data is tiny for its picture, and
  // a check of size against content must still let it pass.
  const PspWriter flat{.width = 1270, .height = 200, .depth = 8, .compression = RunLength, .gray = true},
      flatDeflated{.width = 1270, .height = 200, .depth = 8, .compression = Deflate, .gray = true};
  const auto rgb = Channels(Color, {1}, {2}, {3});
  // The rectangle from (5, 6) to (6, 7) is one pixel in size and lies away from the origin. The
  // pixel is still expected at the top left of the picture.
  const Bytes placed = Join(LE32(5), LE32(6), LE32(6), LE32(7));
  // 0xFF, 4 is a run of 127 in a channel of two pixels, and the surplus is dropped. A mask has the
  // third argument 1 and must not replace the colour or grey channel that has the same number. The
  // layer of type 3 is passed over, and the first raster layer is shown although an empty one
  // follows. In the four-bit case the nines are padding, as a row of two pixels takes one byte but
  // is stored in two.
  ExpectPictures(
      "psp",
      {
          {"version 3", Old.File(Old.Block(9, Bytes(5)), Channels(Old, {1}, {2}, {3})), {{0x010203}}},
          {"run-length", packed.File({}, Channels(packed, {0x82, 1}, {2, 2, 3}, {0xFF, 4})), {{0x010204, 0x010304}}},
          {"deflate", deflated.File({}, Channels(deflated, Deflated({1}), Deflated({2}), Deflated({3}))), {{0x010203}}},
          {"a mask and an unknown channel",
           Color.File({}, {Color.Channel(9, Bytes(40)), rgb[0], Color.Channel(0, {0}, 1), rgb[1], rgb[2]}),
           {{0x010203}}},
          {"behind a vector layer",
           Color.File(Color.Block(3, Join(Color.Layer({}, 3), Color.Layer(rgb, 1), Color.Layer({})))),
           {{0x010203}}},
          {"a layer with a rectangle", Color.File(Color.Block(3, Patched(Color.Layer(rgb), 37, placed))), {{0x010203}}},
          {"runs at their best", flat.File({}, {flat.Channel(0, Repeated({0xFF, 7}, 2000))}),
           Plain(1270, 200, Gray(7))},
          {"deflate at its best", flatDeflated.File({}, {flatDeflated.Channel(0, Deflated(Bytes(254'000, 7)))}),
           Plain(1270, 200, Gray(7))},
          {"grey and its mask", Gray8.File({}, {Gray8.Channel(0, {7}), Gray8.Channel(0, {255}, 1)}), {{Gray(7)}}},
          {"one bit", bits.File({}, {bits.Channel(0, {0x80})}), {{White, Black}}},
          {"four bits, a long palette",
           nibbles.File(nibbles.Palette(Resized({1, 2, 3, 0, 4, 5, 6}, 1200)),
                        {nibbles.Channel(0, {0x01, 9, 0x10, 9})}),
           {{0x030201, 0x060504}, {0x060504, 0x030201}}},
      });
  EXPECT_NEAR(PropertiesOf("psp", Color.File({})).YResolution, 72.01, 0.01);
}

// Rows of 1 and 4 bits may be padded to four bytes, which nothing but the amount of data in the
// channel reveals.
TEST(PaintShopPro, TellsPaddedRowsByTheChannelsSize) {
  const auto file = [](int depth, int width, int compression, const Bytes& data) {
    const PspWriter psp{.width = width, .height = 2, .depth = depth, .compression = compression, .gray = true};
    return psp.File({}, {psp.Channel(0, data)});
  };
  const Picture dots{{White}, {Black}};
  // Two rows of four bytes each: the second starts with the 0 at offset 4 and is black. A ninth
  // byte spoils the match, and the second row is then read from one of the 0xFF bytes before it.
  // With eight bits the rows are not padded, so the pixels are 0xF0 and 0xFF.
  const Bytes padded{0xF0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF};
  ExpectPictures("psp",
                 {
                     {"one bit", file(1, 1, None, padded), dots},
                     {"four bits, in runs", file(4, 1, RunLength, Join(8, padded)), dots},
                     {"shorter than the usual rows", file(4, 8, Deflate, Deflated(Bytes(8))), Plain(8, 2, Black)},
                     {"a byte more", file(1, 1, Deflate, Deflated(Join(padded, 0))), Plain(1, 2, White)},
                     {"eight bits", file(8, 1, None, padded), {{Gray(0xF0)}, {White}}},
                 });
}

// Data that cannot be unpacked shows that nobody tried.
TEST(PaintShopPro, UnpacksOnlyWhatCountsInTheEnd) {
  const PspWriter psp{.depth = 8, .compression = Deflate};
  // Nine ones do not form a valid zlib header, so unpacking this channel would raise an error.
  const Bytes bad = psp.Channel(0, Bytes(9, 1)), good = psp.Channel(0, Deflated({0}));
  const auto bank = [&](const std::vector<Bytes>& channels, int type = 0) {
    return psp.Block(3, psp.Layer(channels, type));
  };
  // The second bank replaces the first, and within it the later channel 0 replaces the earlier
  // one. The third bank holds no raster layer and changes nothing. The last palette comes behind
  // the pixels and still colours them, so indices cannot be turned into colours as soon as they
  // are read. Its entry 1, 2, 3, 0 has blue first, which gives 0x030201.
  const Bytes blocks =
      Join(psp.Palette({9, 9, 9, 0}), bank({bad}), bank({bad, good}), bank({bad}, 3), psp.Palette({1, 2, 3, 0}));
  ExpectPictures("psp", {{"the last bank, channel and palette", psp.File(blocks), {{0x030201}}}});

  const PspWriter wide{.width = 4000, .compression = Deflate};
  // Deflate expands a byte to at most about 1032. Nine bytes could therefore yield the 4000
  // samples of a row, but the two bytes of the blue channel could not.
  ExpectEmptyClaim("psp", wide.File({}, Channels(wide, Bytes(9, 1), Bytes(9, 1), Bytes(2))));
}

TEST(PaintShopPro, RefusesALayerThatIsNotWhole) {
  // The second writer is not grey, so its 8-bit samples are indices and need a palette.
  const PspWriter deflated{.width = 2, .depth = 8, .compression = Deflate, .gray = true}, indexed{.depth = 8};
  // In the checksum case both samples unpack correctly and just the stream's last byte is wrong,
  // so the end of the stream has to be checked too. Offset 45 is the right edge of the layer's
  // rectangle. Its channel holds two bytes to match the new width, which leaves the disagreement
  // with the image as the sole fault.
  ExpectRefusals(
      "psp",
      {
          {"version 2", PspWriter{.version = 2}.File({}), InvalidImage("PSP")},
          {"no layer", Color.File(Color.Block(3, Color.Layer({}, 3))), InvalidImage("PSP")},
          {"a channel missing", Color.File({}, {Color.Channel(1, {0}), Color.Channel(2, {0})}), InvalidImage("PSP")},
          {"a short channel", Gray8.File({}, {Gray8.Channel(0, {})}), ReadError},
          {"a short deflated channel", deflated.File({}, {deflated.Channel(0, Deflated({1}))}), ReadError},
          {"a wrong checksum", deflated.File({}, {deflated.Channel(0, WithLastByteFlipped(Deflated({1, 2})))}),
           "LZ77 decompression error."},
          {"an empty palette", indexed.File(indexed.Palette({})), InvalidPalette("PSP")},
          {"no palette", indexed.File({}, {indexed.Channel(0, {1})}), InvalidPalette("PSP")},
          {"a layer wider than the image",
           Gray8.File(Gray8.Block(3, Patched(Gray8.Layer({Gray8.Channel(0, {1, 2})}), 45, LE32(2)))),
           InvalidImage("PSP")},
          {"JPEG", PspWriter{.compression = JPEG}.File({}), UnsupportedCompression("PSP")},
          {"depth 6", PspWriter{.depth = 6}.File({}), InvalidColorFormat("PSP")},
          {"depth 48", PspWriter{.depth = 48}.File({}), DepthError},
      });
}

}  // namespace
}  // namespace tovrin::test
