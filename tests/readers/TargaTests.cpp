/*
 * Checks the Targa reader and writer, first apart and then against each other. Files that Tga
 * spells out field by field go to ExpectPictures and ExpectRefusals, which load them and compare
 * pictures or messages. For the writer, Sample loads a bitmap in a chosen pixel format, Saved
 * turns it into file bytes, and Load reads those back for comparison. Since a mistake shared by
 * reader and writer would pass that round trip, one case also fixes the exact bytes written and
 * another has a Netpbm tool read them.
 */
#include <cstdlib>

#include "readers/TargaGraphic.h"
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

constexpr int RightToLeft = 0x10, TopDown = 0x20;

struct ColorMap {
  int first = 0, length = 0, bits = 0;
  Bytes entries;
};

// The header takes 18 bytes, with plain ints going in as one byte each. The two bytes of "id"
// behind it, announced by the leading 2, make a reader fail if it doesn't skip that field before
// the map.
Bytes Tga(int type, int depth, int width, int height, const Bytes& rows, int descriptor = 0, const ColorMap& map = {}) {
  return Join(2, map.length > 0 ? 1 : 0, type, LE16(map.first), LE16(map.length), map.bits, LE32(0), LE16(width),
              LE16(height), depth, descriptor, "id", map.entries, rows);
}

TEST(Targa, ShowsEveryTypeAndDepth) {
  // Map entries and pixels widen five bits differently: 0x7C01 in a map gives 0xF80008, each
  // component shifted left by 3, while the pixel 0x7C00 gives full red. An index outside the map,
  // such as 0 where the map covers 5 to 7, shows black. In "packets across rows", 0x82 repeats one
  // pixel three times and 2 announces three single pixels, so both packets run past the end of a
  // two-pixel row.
  const ColorMap blueGreenRed{0, 3, 24, RedGreenBlue};
  ExpectPictures(
      "tga", {
                 {"bottom up", Tga(2, 24, 1, 2, {1, 2, 3, 4, 5, 6}), {{0x060504}, {0x030201}}},
                 {"top down", Tga(2, 32, 1, 2, {1, 2, 3, 0, 4, 5, 6, 0}, TopDown), {{0x030201}, {0x060504}}},
                 {"right to left", Tga(2, 24, 2, 1, {1, 2, 3, 4, 5, 6}, RightToLeft), {{0x060504, 0x030201}}},
                 {"15 bits", Tga(2, 15, 2, 1, Join(LE16(0x7C00), LE16(0x001F))), {{Red, Blue}}},
                 {"15 bits, packed", Tga(10, 15, 2, 1, Join(0x81, LE16(0x03E0))), {{Green, Green}}},
                 {"16 bits behind a map", Tga(2, 16, 1, 1, LE16(0xFC00), 0, blueGreenRed), {{Red}}},
                 {"grey behind a map", Tga(3, 8, 2, 1, {1, 2}, 0, blueGreenRed), {{Gray(1), Gray(2)}}},
                 {"a map from index 5", Tga(1, 8, 3, 1, {5, 7, 0}, 0, {5, 3, 24, RedGreenBlue}), {{Blue, Red, Black}}},
                 {"a long 15-bit map", Tga(1, 8, 1, 1, {0}, 0, {0, 300, 15, Resized(LE16(0x7C01), 600)}), {{0xF80008}}},
                 {"a 32-bit map, packed",
                  Tga(9, 8, 2, 1, {0x81, 1}, 0, {0, 2, 32, {0, 0, 0, 0, 1, 2, 3, 4}}),
                  {{0x030201, 0x030201}}},
                 {"packets across rows",
                  Tga(11, 8, 2, 3, {0x82, 1, 2, 2, 3, 4}, TopDown),
                  {{Gray(1), Gray(1)}, {Gray(1), Gray(2)}, {Gray(3), Gray(4)}}},
                 {"no image data", Tga(0, 24, 1, 1, {}, 0, blueGreenRed), {{White}}},
             });
  // The short files stop inside the pixels: 5 bytes where two 24-bit rows need 6, and a packet
  // that announces two pixels, or 6 bytes, but brings 4.
  ExpectRefusals("tga", {
                            {"unknown type", Tga(32, 8, 1, 1, {0}), InvalidImage("TGA")},
                            {"16-bit grey", Tga(3, 16, 1, 1, {0, 0}), InvalidImage("TGA")},
                            {"16-bit indices", Tga(9, 16, 1, 1, {0, 0, 0}, 0, blueGreenRed), InvalidImage("TGA")},
                            {"a map beyond the indices", Tga(1, 8, 1, 1, {0}, 0, {256, 3, 24, RedGreenBlue}),
                             InvalidPalette("TGA")},
                            {"depth 12", Tga(2, 12, 1, 1, {0, 0}), SampleCountError},
                            {"short rows", Tga(2, 24, 1, 2, Bytes(5)), ReadError},
                            {"short packets", Tga(10, 24, 2, 1, {1, 1, 2, 3, 4}), ReadError},
                        });
}

Bytes Saved(const TBitmap& bitmap, bool compressed = true) {
  TTargaGraphic targa;
  targa.Assign(bitmap);
  TMemoryStream stream;
  if (compressed) targa.SaveToStream(stream);
  else targa.WriteImage(stream, false);
  return stream.Memory();
}

// The reader is chosen by what follows the first dot, so a data file's name may hold only one.
TBitmap Sample(const std::string& name, TPixelFormat format) {
  TBitmap bitmap;
  bitmap.Assign(*AsReader(Load(name.substr(name.find('.') + 1), DataFile(name))));
  bitmap.SetPixelFormat(format);
  return bitmap;
}

TEST(TargaWriter, WritesEveryPixelFormatSoThatItLoadsAgain) {
  // Passing through 15 bits leaves the 16-bit bitmap no colour finer than five bits a component.
  // The picture to expect is therefore taken before the step to 16 bits.
  TBitmap words = Sample("noise.ppm", pf15bit);
  const Picture fiveBitColors = Shown(words);
  words.SetPixelFormat(pf16bit);
  for (const bool compressed : {false, true}) {
    for (const TBitmap& bitmap :
         {Sample("mono.pbm", pf1bit), Sample("card.gif", pf8bit), Sample("noise.ppm", pf15bit),
          Sample("noise.ppm", pf24bit), Sample("card.ppm", pf32bit), Sample("card.ppm", pfDevice)})
      EXPECT_EQ(Shown(*Load("tga", Saved(bitmap, compressed))), Shown(bitmap))
          << "format " << int{bitmap.PixelFormat()};
    EXPECT_EQ(Shown(*Load("tga", Saved(words, compressed))), fiveBitColors);
  }
  // A new bitmap is white, so its three pixels pack into one run: 0x82, then a single pixel of
  // three 255s. The map length of 256 stands in the header although the map flag is 0 and no map
  // follows.
  EXPECT_EQ(Saved(TBitmap(3, 1, pf24bit)),
            Join(0, 0, 10, LE16(0), LE16(256), 24, LE32(0), LE16(3), LE16(1), 24, TopDown, 0x82, Bytes(3, 255)));
}

TEST(TargaWriter, WritesNothingThatIsNotTheWholePicture) {
  EXPECT_EQ(Saved(TBitmap()), Bytes());
  // Width has a 16-bit field, so 65536 is the first that doesn't fit.
  EXPECT_THAT([] { Saved(TBitmap(65536, 1, pf8bit)); }, Raises<EInvalidGraphic>(SizeError));

  struct : TMemoryStream {
    // Only the write at offset 0 reports a byte too few. Later writes report success, so the error
    // has to come from checking the first count.
    std::size_t WriteAt(std::int64_t offset, ByteView bytes) override { return bytes.size() - (offset == 0 ? 1 : 0); }
  } losesAByteOfTheHeader;
  TTargaGraphic targa;
  targa.Assign(TBitmap(1, 1, pf8bit));
  EXPECT_THROW(targa.SaveToStream(losesAByteOfTheHeader), EWriteError);
}

#ifndef _WIN32
TEST(TargaWriter, NetpbmReadsWhatItWrites) {
  for (const TBitmap& bitmap : {Sample("card.gif", pf8bit), Sample("noise.ppm", pf24bit)}) {
    // The converted file is created empty for the shell to fill, so that its destructor removes it
    // afterwards.
    const TemporaryFile saved("saved.tga", Saved(bitmap)), converted("converted.ppm", {});
    ASSERT_EQ(std::system(("tgatoppm '" + saved.Path.string() + "' >'" + converted.Path.string() + "'").c_str()), 0);
    TPicture picture;
    picture.LoadFromFile(converted.Path);
    EXPECT_EQ(Shown(*picture.Graphic()), Shown(bitmap));
  }
}
#endif

}  // namespace
}  // namespace tovrin::test
