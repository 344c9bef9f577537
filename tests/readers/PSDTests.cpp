/*
 * Checks Photoshop pictures by colour mode, depth and packing. Psd holds the header fields and the
 * colour mode data, and With writes them in file order in front of the pixels, which come plane by
 * plane. The default is one RGB pixel of 8 bits, so a case states its deviations. Unsupported
 * combinations have to raise an error instead of showing a wrong or empty picture.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

// The values are those in the file. 5 and 6 are not modes, and the refusals below use 5.
enum Mode { Bilevel, Grayscale, Indexed, RGB, CMYK, Multichannel = 7, Duotone, Lab };

// Many cases fill the fields by position, so their order must not change.
struct Psd {
  int mode = RGB, channels = 3, depth = 8, width = 1, height = 1, compression = 0, version = 1;
  Bytes modeData;

  Bytes With(const Bytes& data) const {
    // The height precedes the width. The resource and layer sections hold 2 and 1 bytes of filler,
    // so a reader that does not skip them by their lengths misses the compression field.
    return Join("8BPS", BE16(version), Bytes(6), BE16(channels), BE32(height), BE32(width), BE16(depth), BE16(mode),
                BE32(modeData.size()), modeData, BE32(2), "ab", BE32(1), "c", BE16(compression), data);
  }
};

TEST(Photoshop, ShowsEveryColourMode) {
  // 300 entries a colour make 900 bytes, more than the 768 that 256 indices can use.
  const Bytes longPalette = Join(Bytes(300, 1), Bytes(300, 2), Bytes(300, 3));
  // Packed data begins with the byte counts of the rows of every channel, alpha included. A count
  // of 1 announces two literals, and 0xFF repeats the next byte 257 - 255 = 2 times. 16-bit
  // samples are scaled: 0xFF00 becomes 254, though its high byte is 255. CMYK is stored inverted,
  // so 0 is full ink. The Lab pixel has L = 128 / 255 * 100 = 50.2, a luminance of 0.186, and
  // 0.186 * 255 gives 47.
  ExpectPictures(
      "psd",
      {
          {"bilevel", Psd{Bilevel, 1, 1, 2}.With({0x80}), {{Black, White}}},
          {"16-bit grey", Psd{Grayscale, 1, 16, 2}.With(Join(BE16(0x8080), BE16(0xFF00))), {{Gray(128), Gray(254)}}},
          {"duotone with alpha", Psd{.mode = Duotone, .channels = 2, .modeData = {9, 9}}.With({7, 0}), {{Gray(7)}}},
          {"grey with alpha, packed",
           Psd{Grayscale, 2, 8, 2, 1, 1}.With(Join(BE16(3), BE16(2), 1, 7, 8, 0xFF, 0)),
           {{Gray(7), Gray(8)}}},
          {"a long palette", Psd{.mode = Indexed, .channels = 3, .modeData = longPalette}.With({255}), {{0x010203}}},
          {"RGB", Psd{.height = 2}.With({1, 2, 3, 4, 5, 6}), {{0x010305}, {0x020406}}},
          {"five channels, packed",
           Psd{.channels = 5, .width = 2, .compression = 1}.With(
               Join(BE16(2), BE16(3), BE16(2), BE16(2), BE16(2), 0xFF, 1, 1, 2, 3, 0xFF, 4, 0xFF, 0, 0xFF, 0)),
           {{0x010204, 0x010304}}},
          {"multichannel", Psd{Multichannel}.With({1, 2, 3}), {{0x010203}}},
          {"CMYK", Psd{CMYK, 4}.With({0, 255, 255, 255}), {{0x00FFFF}}},
          {"Lab with alpha", Psd{Lab, 4}.With({128, 128, 128, 0}), {{Gray(47)}}},
          {"no rows", Psd{.height = 0, .compression = 1}.With({}), {}},
      });
}

TEST(Photoshop, RefusesWhatWouldBeNoiseOrBlank) {
  const std::string name = "PSD or PDD";
  // Five channels need five bytes here. The three that would be shown are present among the four
  // given, yet the picture is refused. In the last case the count 0 announces a single literal for
  // a row of two pixels.
  ExpectRefusals("psd", {
                            {"signature", Patched(Psd().With(Bytes(3)), 0, Join("8bps")), InvalidImage(name)},
                            {"version 2", Psd{.version = 2}.With(Bytes(3)), InvalidImage(name)},
                            {"zip", Psd{.compression = 2}.With(Bytes(3)), UnsupportedCompression(name)},
                            {"mode 5", Psd{5}.With(Bytes(3)), InvalidColorFormat(name)},
                            {"CMYK of three channels", Psd{CMYK}.With(Bytes(3)), InvalidColorFormat(name)},
                            {"RGB of one bit", Psd{.depth = 1}.With(Bytes(3)), InvalidColorFormat(name)},
                            {"no palette", Psd{Indexed, 1}.With({0}), InvalidPalette(name)},
                            {"32 bits", Psd{.depth = 32}.With(Bytes(12)), DepthError},
                            {"no channels", Psd{.channels = 0}.With({}), SampleCountError},
                            {"a plane missing", Psd{.channels = 5}.With(Bytes(4)), ReadError},
                            {"a short packed row", Psd{Grayscale, 1, 8, 2, 1, 1}.With(Join(BE16(2), 0, 1)), ReadError},
                        });
}

}  // namespace
}  // namespace tovrin::test
