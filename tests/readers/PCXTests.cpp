/*
 * Checks PCX pictures over combinations of planes, depth, version and palette. Pcx describes a
 * header whose defaults give an unpacked 2 x 1 picture of 8 bits, and With appends the pixel data.
 * A case names just the fields in which it differs, and the order of the bytes comes from With
 * alone.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

struct Pcx {
  int planes = 1, bits = 8, width = 2, height = 1, bytesPerLine = 2;
  int marker = 10, version = 5, encoding = 0, paletteKind = 1;

  Bytes With(const Bytes& data) const {
    // The edges are inclusive and the left one is 3, so the width is (2 + width) - 3 + 1. Starting
    // at 3 and 7 exposes a reader that takes the right and lower edges for the size.
    const Bytes header =
        Join(marker, version, encoding, bits, LE16(3), LE16(7), LE16(2 + width), LE16(6 + height), LE32(0),
             Resized(Join(RedGreenBlue, 9, 9, 9), 49), planes, LE16(bytesPerLine), LE16(paletteKind));
    return Join(Resized(header, 128), data);
  }
};

TEST(PCX, ShowsEveryLayoutAndPalette) {
  // The 12 introduces 256 colours of three bytes, 1 + 768 = 769 in all.
  const Bytes trailer = Resized(Join(12, RedGreenBlue), 769);
  // Planes supply the bits of an index from the lowest up: 0xA0 and 0x60 yield 1, 2 and 3. In the
  // run case 0xC6, 2 means six twos, which reach from the second plane of the first row into the
  // first plane of the next. The 800 fives are longer than a trailer, so the byte where its 12
  // would stand is a pixel, and the picture is grey.
  ExpectPictures(
      "pcx",
      {
          {"1 bit, a screen capture", Pcx{.bits = 1, .marker = 205}.With({0x40, 0}), {{Black, White}}},
          {"1 bit, version 3", Pcx{.bits = 1, .version = 3}.With({0x40, 0}), {{Black, White}}},
          {"2 bits", Pcx{.bits = 2, .width = 4}.With({0x1B, 0}), {{Red, Green, Blue, Gray(9)}}},
          {"4 bits, grey", Pcx{.bits = 4, .paletteKind = 2}.With({0x1F, 0}), {{Gray(17), White}}},
          {"4 bits, the system's colours", Pcx{.bits = 4, .version = 3}.With({0x18, 0}), {{0x800000, Gray(192)}}},
          {"four planes",
           Pcx{.planes = 4, .bits = 1, .width = 3}.With({0xA0, 0, 0x60, 0, 0, 0, 0, 0}),
           {{Green, Blue, Gray(9)}}},
          {"four planes, the upper colours",
           Pcx{.planes = 4, .bits = 1, .version = 3}.With({0x80, 0, 0, 0, 0x40, 0, 0xC0, 0}),
           {{Red, Blue}}},
          {"a trailer", Pcx().With(Join(2, 1, trailer)), {{Blue, Green}}},
          {"no trailer", Pcx{.width = 800, .bytesPerLine = 800}.With(Bytes(800, 5)), {std::vector(800, Gray(5))}},
          {"a run across planes and rows",
           Pcx{.planes = 3, .width = 1, .height = 2, .encoding = 1}.With({1, 0, 0xC6, 2, 0xC4, 3}),
           {{0x010202}, {0x020303}}},
          {"another marker", Pcx{.marker = 12}.With({0, 0}), {}},
      });
  // In the last case a line needs two bytes but one precedes the trailer. Unpacking has to stop
  // there instead of filling the line with palette bytes.
  ExpectRefusals("pcx",
                 {
                     {"two planes", Pcx{.planes = 2, .bits = 1}.With(Bytes(4)), InvalidColorFormat("PCX")},
                     {"three planes of one bit", Pcx{.planes = 3, .bits = 1}.With(Bytes(6)), InvalidColorFormat("PCX")},
                     {"lines too short", Pcx{.width = 3}.With(Bytes(3)), InvalidColorFormat("PCX")},
                     {"no bits", Pcx{.bits = 0}.With({}), DepthError},
                     {"five planes", Pcx{.planes = 5}.With({}), SampleCountError},
                     {"right left of left", Pcx{.width = -1}.With({}), SizeError},
                     {"the trailer is not pixels", Pcx{.encoding = 1}.With(Join(1, trailer)), ReadError},
                 });
}

}  // namespace
}  // namespace tovrin::test
