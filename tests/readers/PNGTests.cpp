/*
 * Checks PNG decoding, from chunk order and checksums to filters, interlacing, gamma, the
 * transparent key and the background. Chunk adds length and checksum, Rows compresses rows that
 * already carry their filter bytes, and Png puts the signature, IHDR and IEND around them. Tests
 * join chunks freely, since many rules depend on which chunk comes first. Filters are checked
 * against an encoder written here, the rest against colours worked out by hand.
 */
#include <random>

#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

// The values are those stored in IHDR, where the sum of 1 for a palette, 2 for colour and 4 for
// alpha is not defined for 5; RefusesDamage uses that gap.
enum ColorType { Grey = 0, RGB = 2, Indexed = 3, GreyAlpha = 4, RGBA = 6 };

Bytes Chunk(std::string_view type, const Bytes& data = {}) {
  const Bytes body = Join(type, data);
  // The length counts the data alone, while the checksum covers the type as well.
  return Join(BE32(data.size()), body, BE32(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes Rows(const Bytes& filteredRows) { return Chunk("IDAT", Deflated(filteredRows)); }

Bytes Png(int type, int depth, int width, int height, const Bytes& chunks, int compression = 0, int interlace = 0) {
  return Join(0x89, "PNG\r\n\x1A\n",
              Chunk("IHDR", Join(BE32(width), BE32(height), depth, type, compression, 0, interlace)), chunks,
              Chunk("IEND"));
}

const Bytes Palette = Chunk("PLTE", RedGreenBlue);
// gAMA stores the gamma times 100000, so this is 1.0. Such samples are brightened for display: 255
// * (128 / 255)^(1 / 2.2) is 186, or 0xBA, and 56 becomes 128.
const Bytes LinearGamma = Chunk("gAMA", BE32(100'000));

TEST(PNG, ShowsEveryColourTypeAndDepth) {
  // One row of one grey pixel: filter 0, then the sample 7.
  const Bytes packed = Deflated({0, 7});
  // The compressed stream is cut after three bytes, with an empty chunk in the middle and the rest
  // under a lower-case type, and still has to read as one stream.
  const Bytes split =
      Join(Chunk("IDAT", Resized(packed, 3)), Chunk("IDAT"), Chunk("idat", Join(ByteView(packed).subspan(3))));
  // The second case follows a file with gamma and shows that none is carried over. A palette takes
  // the gamma in force when PLTE arrives, rows the last one before them. Interlace passes without
  // pixels have no filter byte: at 2 x 3 the data holds pass 1, then pass 5 for row 2, pass 6 for
  // rows 0 and 2, and pass 7 for row 1.
  ExpectPictures(
      "png",
      {
          {"gamma", Png(RGB, 8, 1, 1, Join(LinearGamma, Rows({0, 128, 0, 255}))), {{0xBA00FF}}},
          {"no gamma after it", Png(RGB, 16, 1, 1, Rows({0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF})), {{0x7F00FF}}},
          {"the last gamma before the rows",
           Png(Grey, 4, 1, 1, Join(Chunk("gAMA", BE32(9)), LinearGamma, Rows({0, 0x80}), Chunk("gAMA", BE32(9)))),
           {{Gray(192)}}},
          {"the gamma before the palette",
           Png(Indexed, 4, 1, 1, Join(LinearGamma, Chunk("PLTE", {128, 0, 56}), Chunk("gAMA", BE32(9)), Rows({0, 0}))),
           {{0xBA0080}}},
          {"interlaced, too narrow for some passes",
           Png(Grey, 8, 2, 3, Rows({0, 1, 0, 5, 0, 2, 0, 6, 0, 3, 4}), 0, 1),
           {{Gray(1), Gray(2)}, {Gray(3), Gray(4)}, {Gray(5), Gray(6)}}},
          {"interlaced, ending where the second pass begins",
           Png(Grey, 8, 4, 1, Rows({0, 1, 0, 3, 0, 2, 4}), 0, 1),
           {{Gray(1), Gray(2), Gray(3), Gray(4)}}},
          {"2-bit grey", Png(Grey, 2, 4, 1, Rows({0, 0x1B})), {{Black, Gray(85), Gray(170), White}}},
          {"2-bit indices",
           Png(Indexed, 2, 3, 1, Join(Palette, Chunk("tRNS", {0}), Rows({0, 0x18}))),
           {{Red, Green, Blue}}},
          {"grey with alpha", Png(GreyAlpha, 16, 1, 1, Rows({0, 9, 9, 0, 0})), {{Gray(9)}}},
          {"alpha is not blended", Png(RGBA, 8, 1, 1, Join(Palette, Rows({0, 1, 2, 3, 0}))), {{0x010203}}},
          {"split data", Png(Grey, 8, 1, 1, split), {{Gray(7)}}},
          {"a damaged ancillary chunk",
           Png(Grey, 8, 1, 1, Join(WithLastByteFlipped(Chunk("tEXt")), Rows({0, 7}))),
           {{Gray(7)}}},
          {"a second run of data", Png(Grey, 8, 1, 1, Join(Rows({0, 7}), Chunk("tEXt"), Rows({0, 8}))), {{Gray(7)}}},
          {"no data", Png(Grey, 8, 1, 1, {}), {}},
      });
}

// The filters, spelled out byte by byte.
Bytes Filtered(int type, const Bytes& row, const Bytes& above, std::size_t pixelSize) {
  Bytes filtered = Join(type);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The neighbours are the same byte of the pixel to the left, of the one above and of the one
    // above left. Outside the picture they count as 0.
    const int a = i < pixelSize ? 0 : row[i - pixelSize], b = above[i], c = i < pixelSize ? 0 : above[i - pixelSize];
    // std::min returns the first of equal candidates, which gives the order of preference that PNG
    // demands: left, above, above left. With a = 0, b = 51 and c = 34 the estimate is 17, equally
    // far from a and c, and a wins.
    const int paeth =
        std::min({a, b, c}, [&](int x, int y) { return std::abs(a + b - c - x) < std::abs(a + b - c - y); });
    // The type indexes the five predictions. Their average is taken in int, so a + b does not wrap
    // at 256; the difference is kept modulo 256.
    Append(filtered, row[i] - std::array{0, a, b, (a + b) / 2, paeth}[type]);
  }
  return filtered;
}

TEST(PNG, UndoesEveryFilterAtEveryPixelSize) {
  constexpr int Width = 33, Height = 20;
  std::minstd_rand random(1);
  for (const auto& [type, depth, size] :
       {std::array<int, 3>{Grey, 8, 1}, {Grey, 16, 2}, {RGB, 8, 3}, {RGBA, 8, 4}, {RGB, 16, 6}, {RGBA, 16, 8}}) {
    // The row above the first one counts as zeros, which is what above starts with.
    Bytes plain, filtered, above(static_cast<std::size_t>(Width) * size);
    for (int y = 0; y < Height; ++y) {
      Bytes row(above.size());
      for (std::uint8_t& byte : row) byte = static_cast<std::uint8_t>(random() % 16 * 17);  // few values, many ties
      Append(plain, Filtered(0, row, above, size));
      // The types run 4, 3, 2, 1, 0 and repeat, so the first row already uses Paeth against the
      // row of zeros, and each filter follows another one.
      Append(filtered, Filtered(4 - y % 5, row, above, size));
      // Filters predict from the unfiltered row, not from its filtered bytes.
      above = row;
    }
    // The same rows stored with filter 0 are the reference, so the conversion of samples to
    // colours cannot influence the result.
    EXPECT_EQ(Shown(*Load("png", Png(type, depth, Width, Height, Rows(filtered)))),
              Shown(*Load("png", Png(type, depth, Width, Height, Rows(plain)))))
        << size << " bytes a pixel";
  }
}

TEST(PNG, TheKeyedSampleVanishesWhateverItsDepthAndGamma) {
  const auto key = [](int sample) { return Chunk("tRNS", BE16(sample)); };
  // The key is compared with the stored sample, before scaling and gamma: with key 128 the sample
  // 128 vanishes, while 56, which gamma turns into 128, stays. A key beyond the depth matches
  // nothing; cut to two bits, 20000 would be 0 and hide the black pixel.
  ExpectPictures(
      "png",
      {
          {"4 bits", Png(Grey, 4, 2, 1, Join(key(1), Rows({0, 0x12}))), {{White, Gray(34)}}},
          {"2 bits", Png(Grey, 2, 2, 1, Join(key(2), Rows({0, 0x90}))), {{White, Gray(85)}}},
          {"beyond the depth", Png(Grey, 2, 1, 1, Join(key(20000), Rows({0, 0}))), {{Black}}},
          {"16 bits", Png(Grey, 16, 2, 1, Join(key(0x0707), Rows({0, 7, 7, 8, 8}))), {{White, Gray(8)}}},
          {"gamma behind the key",
           Png(Grey, 8, 2, 1, Join(key(128), LinearGamma, Rows({0, 128, 56}))),
           {{White, Gray(128)}}},
          {"RGB with gamma",
           Png(RGB, 8, 2, 1, Join(LinearGamma, Chunk("tRNS", {0, 128, 0, 0, 0, 1}), Rows({0, 128, 0, 1, 1, 0, 128}))),
           {{White, 0x1500BA}}},
      });
}

TEST(PNG, RowsThatTheDataDoesNotReachKeepTheFillColour) {
  // The data may end after a complete row. Rows behind it show the bKGD colour, or white without
  // one. The background has the form of a sample of its picture: 1 in 2-bit grey is 85, and for a
  // palette it is an index.
  ExpectPictures(
      "png", {
                 {"white", Png(Grey, 8, 1, 3, Rows({0, 7})), {{Gray(7)}, {White}, {White}}},
                 {"RGB",
                  Png(RGB, 8, 1, 2, Join(Chunk("bKGD", {0, 1, 0, 2, 0, 3}), Rows({0, 0, 0, 0}))),
                  {{Black}, {0x010203}}},
                 {"grey", Png(Grey, 2, 1, 2, Join(Chunk("bKGD", BE16(1)), Rows({0, 0}))), {{Black}, {Gray(85)}}},
                 {"indexed", Png(Indexed, 2, 1, 2, Join(Palette, Chunk("bKGD", {2}), Rows({0, 0}))), {{Red}, {Blue}}},
             });
}

TEST(PNG, RefusesDamage) {
  // This is a whole picture for 8-bit grey at 1 x 1, so the cases that use it at that size fail
  // through their own change and not for lack of data.
  const Bytes pixel = Rows({0, 0});
  const std::string critical = "Cannot load PNG image. Unexpected but critical chunk detected.";
  const std::string crc = "Cannot load image. CRC error found in PNG file.";
  const std::string extra = "Cannot load image. Extra compressed data found in PNG file.";
  // The same message is expected when the compressed stream stops inside a row and when a byte
  // follows its end.
  ExpectRefusals(
      "png",
      {
          {"signature", Patched(Png(Grey, 8, 1, 1, pixel), 4, {'\n'}), InvalidImage("PNG")},
          {"no width", Png(Grey, 8, 0, 1, pixel), InvalidImage("PNG")},
          {"a short gAMA", Png(Grey, 8, 1, 1, Join(Chunk("gAMA", {1}), pixel)), InvalidImage("PNG")},
          {"a negative width", Png(Grey, 8, -1, 1, pixel), SizeError},
          {"no IEND", Resized(Png(Grey, 8, 1, 1, pixel), 33 + pixel.size()), ReadError},
          {"compression method", Png(Grey, 8, 1, 1, pixel, 1), UnsupportedCompression("PNG")},
          {"colour type 5", Png(5, 8, 1, 1, pixel), InvalidColorFormat("PNG")},
          {"4-bit RGB", Png(RGB, 4, 1, 1, pixel), InvalidColorFormat("PNG")},
          {"16-bit indices", Png(Indexed, 16, 1, 1, Palette), InvalidColorFormat("PNG")},
          {"a ragged palette", Png(Indexed, 8, 1, 1, Chunk("PLTE", Bytes(4))), InvalidPalette("PNG")},
          {"no palette", Png(Indexed, 8, 1, 1, pixel), InvalidPalette("PNG")},
          {"checksum", Png(Grey, 8, 1, 1, WithLastByteFlipped(pixel)), crc},
          {"checksum behind the last row", Png(Grey, 8, 1, 1, Join(pixel, WithLastByteFlipped(Chunk("IDAT")))), crc},
          {"an unknown critical chunk", Png(Grey, 8, 1, 1, Join(pixel, Chunk("tEXt"), Chunk("ABCD"))), critical},
          {"a palette behind the rows", Png(Grey, 8, 1, 1, Join(pixel, Palette)), critical},
          {"rows in two runs", Png(Grey, 8, 1, 2, Join(pixel, Chunk("tEXt"), pixel)), critical},
          {"filter 5", Png(Grey, 8, 1, 1, Rows({5, 0})), CompressionError("PNG")},
          {"not deflate", Png(Grey, 8, 1, 1, Chunk("IDAT", Bytes(9, 1))), CompressionError("PNG")},
          {"the stream ends inside a row", Png(Grey, 8, 2, 1, pixel), extra},
          {"bytes behind the stream", Png(Grey, 8, 1, 1, Chunk("IDAT", Join(Deflated({0, 0}), 0))), extra},
      });
}

}  // namespace
}  // namespace tovrin::test
