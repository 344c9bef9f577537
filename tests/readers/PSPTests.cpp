#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

enum Compression { None, RunLength, Deflate, JPEG };

const PspWriter Color{}, Old{.version = 3}, Gray8{.depth = 8, .gray = true};

std::vector<Bytes> Channels(const PspWriter& psp, const Bytes& red, const Bytes& green, const Bytes& blue) {
  return {psp.Channel(3, blue), psp.Channel(1, red), psp.Channel(2, green)};
}

TEST(PaintShopPro, ShowsItsFirstRasterLayer) {
  const PspWriter packed{.width = 2, .compression = RunLength}, deflated{.compression = Deflate};
  const PspWriter nibbles{.width = 2, .height = 2, .depth = 4},
      bits{.version = 3, .width = 2, .depth = 1, .gray = true};
  const auto rgb = Channels(Color, {1}, {2}, {3});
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
          {"grey and its mask", Gray8.File({}, {Gray8.Channel(0, {7}), Gray8.Channel(0, {255}, 1)}), {{Gray(7)}}},
          {"one bit", bits.File({}, {bits.Channel(0, {0x80})}), {{White, Black}}},
          {"four bits, a long palette",
           nibbles.File(nibbles.Palette(Resized({1, 2, 3, 0, 4, 5, 6}, 1200)),
                        {nibbles.Channel(0, {0x01, 9, 0x10, 9})}),
           {{0x030201, 0x060504}, {0x060504, 0x030201}}},
      });
  EXPECT_NEAR(PropertiesOf("psp", Color.File({})).YResolution, 72.01, 0.01);
}

TEST(PaintShopPro, RefusesALayerThatIsNotWhole) {
  const PspWriter deflated{.width = 2, .depth = 8, .compression = Deflate};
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
          {"an empty palette", deflated.File(deflated.Palette({})), InvalidPalette("PSP")},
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
