/*
 * Checks enhanced and plain metafiles, assembled record by record: the size they report, the
 * damage they are refused for and the pixels they draw. EmfWith and WmfWith slip a single extra
 * record into a sound file, so that a refusal can only be due to that record. Drawing needs GDI,
 * so the tests that look at pixels are built for Windows alone, and other systems check the
 * message given instead.
 */
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

const std::string Invalid = "Metafile is not valid";
// Right and bottom edges are exclusive: a red 2 x 2 square at the top left and a blue 4 x 2 one at
// the bottom right of a 6 x 4 picture.
const std::vector<FilledRect> Rects{{{0, 0, 2, 2}, Red}, {{2, 2, 6, 4}, Blue}};

// Sizes come out at 96 pixels per inch, and the longer side is then brought down to 2000. A
// placeable width of 1440 units at 1440 per inch is one inch, hence 96. 30000 x 20000 at 72 per
// inch would be 40000 x 26666, hence 2000 x 1333. The patched bytes are the right edge of the
// frame; beside so great a width the height rounds to 0.
TEST(Metafile, TakesItsSizeFromItsHeaderOrItsWindow) {
  const std::vector<std::tuple<Bytes, int, int>> cases{
      {EmfFile(6, 4, Rects), 6, 4},
      {WmfFile(6, -4, Rects), 6, 4},
      {WmfFile(30000, 15000, Rects), 2000, 1000},
      {Join(PlaceableHeader({-720, 0, 720, 720}, 1440), WmfFile(6, 4, Rects)), 96, 48},
      {Join(PlaceableHeader({0, 0, 30000, 20000}, 72), WmfFile(6, 4, Rects)), 2000, 1333},
      {EmfFile(10200, 13200, Rects), 1545, 2000},
      {Patched(EmfFile(6, 4, Rects), 32, LE32(INT_MAX)), 2000, 0},
  };
  for (const auto& [file, width, height] : cases) {
    const auto metafile = Load("wmf", file);
    EXPECT_EQ(std::pair(metafile->Width(), metafile->Height()), std::pair(width, height));
  }
}

// A plain file's first record starts at 18 and its closing record takes the last 6 bytes. In the
// enhanced file the first record after the header has its size at 92, and 80 is the device's width
// in millimetres. A size of 0 would never move on to the next record, and 0xFFFFFFF0 would wrap a
// 32-bit position backwards.
TEST(Metafile, RefusesBrokenChainsOfRecords) {
  const Bytes wmf = WmfFile(6, 4, Rects), emf = EmfFile(6, 4, Rects);
  ExpectRefusals("wmf", {
                            {"something else", DataFile("card.png"), Invalid},
                            {"a plain record of no size", Patched(wmf, 18, LE32(0)), Invalid},
                            {"no last plain record", Resized(wmf, wmf.size() - 6), ReadError},
                            {"an enhanced record of no size", Patched(emf, 92, LE32(0)), Invalid},
                            {"an enhanced record past the end", Patched(emf, 92, LE32(0xFFFFFFF0)), ReadError},
                            {"a device of no size", Patched(emf, 80, LE32(0)), Invalid},
                        });
}

// Takes 64-bit values so that negative numbers and ones such as 0x80000001 fit in the same list
// without a cast.
Bytes Longs(std::initializer_list<std::int64_t> values) {
  Bytes bytes;
  for (const std::int64_t value : values) Append(bytes, LE32(value));
  return bytes;
}

Bytes EmfWith(int type, const Bytes& arguments) { return EmfFile(6, 4, Rects, EmfRecord(type, arguments)); }

Bytes WmfWith(int function, const Bytes& arguments) {
  const Bytes file = WmfFile(6, 4, Rects);
  // Takes off the closing record of 6 bytes, adds the new one and closes the file again, since a
  // record behind the end would not be played.
  return Join(Resized(file, file.size() - 6), WmfRecord(function, arguments), WmfRecord(0, {}));
}

// One green pixel, whatever the header claims.
Bytes Bitmap(int width) { return Join(Longs({40, width, 1, 32 << 16 | 1}), Bytes(24), LE32(Green)); }

// A bitmap stretched over the whole picture.
Bytes Stretched(int width, int sourceHeight = 1) {
  // Offsets count from the record's start: 8 bytes of type and size, 16 of bounds and 14 longs put
  // the bitmap's header at 80, and its 40 bytes put the pixel at 120. Other fields added here
  // would shift both.
  return Join(Bytes(16), Longs({0, 0, 0, 0, 1, sourceHeight, 80, 40, 120, 4, 0, 0xCC0020, 6, 4}), Bitmap(width));
}

// Most of these crash Wine's GDI.
TEST(Metafile, RefusesRecordsThatPointOutsideThemselves) {
  // Counts are chosen to defeat careless arithmetic: 0x40000000 points of 4 bytes come to 0 in 32
  // bits. The gradient refers to vertex 1 but brings only vertex 0. The billion rows are claimed
  // by the record, while its bitmap is sound.
  ExpectRefusals(
      "wmf",
      {
          {"an object outside the table", EmfWith(37, LE32(0x7FFF)), Invalid},
          {"deleting a stock object", EmfWith(40, LE32(0x80000001)), Invalid},
          {"a brush that holds a pointer", EmfWith(39, Longs({1, 6, 0, 0x1234})), Invalid},
          {"missing points", EmfWith(86, Join(Bytes(16), Longs({0x40000000, 0}))), Invalid},
          {"polygons of more points than there are", EmfWith(91, Join(Bytes(16), Longs({1, 1, 900, 0}))), Invalid},
          {"text elsewhere", EmfWith(84, Join(Bytes(36), Longs({1, 0x10000}), Bytes(24))), Invalid},
          {"missing rectangles", EmfWith(75, Join(Longs({32, 1, 32, 1, 1000}), Bytes(20))), Invalid},
          {"a missing vertex", EmfWith(118, Join(Bytes(16), Longs({1, 1, 0}), Bytes(16), Longs({0, 1}))), Invalid},
          {"missing pixels", EmfWith(81, Stretched(9000)), Invalid},
          {"a source of a billion rows", EmfWith(81, Stretched(1, 1 << 30)), Invalid},
          {"for GDI+ only", EmfWith(70, Join(LE32(8), "EMF+", LE16(0x4001), LE16(0))), Invalid},
          {"plain: an object outside the table", WmfWith(0x12D, LE16(900)), Invalid},
          {"plain: missing points", WmfWith(0x538, Join(LE16(1), LE16(900))), Invalid},
          {"plain: missing pixels", WmfWith(0xF43, Join(Bytes(22), Bitmap(9000))), Invalid},
          {"plain: a missing band", WmfWith(0x6FF, Join(Bytes(10), LE16(1), Bytes(10))), Invalid},
          {"plain: a negative border", WmfWith(0x429, Join(LE32(0), LE16(-9), LE16(1))), Invalid},
      });
}

#ifdef _WIN32
TEST(Metafile, RefusesFiguresThatWouldTakeMinutes) {
  // These records are well formed and refer to nothing outside themselves; only their extents are
  // excessive.
  for (const Bytes& file : {EmfWith(42, Longs({0, 0, 9, 1 << 30})), EmfWith(38, Longs({1, 0, 1 << 24, 0, 0})),
                            WmfWith(0x2FB, Resized(LE16(32767), 50))})
    EXPECT_THAT([&] { Shown(*Load("wmf", file)); }, Raises<EInvalidGraphic>(Invalid));
}

TEST(Metafile, PlaysOnWhite) {
  const Picture picture{{Red, Red, White, White, White, White},
                        {Red, Red, White, White, White, White},
                        {White, White, Blue, Blue, Blue, Blue},
                        {White, White, Blue, Blue, Blue, Blue}};
  // The escape claims 900 bytes that it does not have, but is skipped and so does no harm. At 192
  // units per inch, 6 x 4 units come to 3 x 2 pixels.
  ExpectPictures("wmf", {
                            {"enhanced", EmfFile(6, 4, Rects), picture},
                            {"plain", WmfFile(6, 4, Rects), picture},
                            {"an escape left out", WmfWith(0x626, Join(LE16(9), LE16(900))), picture},
                            {"a bitmap", EmfWith(81, Stretched(1)), Picture(4, std::vector(6, Green))},
                            {"placeable, at half size",
                             Join(PlaceableHeader({0, 0, 6, 4}, 192), WmfFile(6, 4, Rects)),
                             {{Red, White, White}, {White, Blue, Blue}}},
                        });
  // GDI leaves the fourth byte at 0 when it fills, but the flattened pixel has to be opaque.
  EXPECT_THAT(std::move(*Load("emf", EmfFile(1, 1, Rects))).Flatten().ScanLine(0),
              testing::ElementsAre(0, 0, 255, 255));
}

TEST(Metafile, ReducedDrawingKeepsItsLinesItsBitmapsAndItsPlace) {
  // 8000 x 4 comes to 2000 x 1.
  const auto row = [](const Bytes& file) { return Shown(*Load("emf", file)).at(0); };
  // A line one unit wide at 4001 is a quarter of a pixel after reduction, yet must still appear,
  // in pixel 4001 / 4 = 1000.
  const Bytes hairline = Join(EmfRecord(27, Longs({4001, 0})), EmfRecord(54, Longs({4001, 8})));
  EXPECT_EQ(row(EmfFile(8000, 4, {}, hairline))[1000], Black);

  // Two greys that have no bit in common.
  const Bytes greys = Join(Longs({40, 2, 1, 32 << 16 | 1}), Bytes(24), LE32(Gray(127)), LE32(Gray(128)));
  // Both grey pixels end up in one. Combining 127 and 128 by AND would give black and by OR white,
  // so either grey proves that one was simply dropped.
  const Bytes stretched = Join(Bytes(16), Longs({0, 0, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0xCC0020, 4, 4}), greys);
  EXPECT_THAT(row(EmfFile(8000, 4, {}, EmfRecord(81, stretched)))[0], testing::AnyOf(Gray(127), Gray(128)));

  // This record has no target size of its own, so the reduction must supply one: 8 pixels at 40
  // become 2 at 10, with white on both sides. The offsets are 8 + 16 + 13 longs = 76, and 40 more
  // for the pixels.
  const Bytes unscaled = Join(Bytes(16), Longs({40, 0, 0, 0, 8, 4, 76, 40, 116, 128, 0, 0, 4}),
                              Longs({40, 8, 4, 32 << 16 | 1}), Bytes(24), Bytes(128));
  const auto pixels = row(EmfFile(8000, 4, {}, EmfRecord(80, unscaled)));
  EXPECT_THAT(std::span(pixels).subspan(9, 4), testing::ElementsAre(White, Black, Black, White));

  // A mapping of its own, in the pixels of the full size, and then a pen that is modest for that size.
  const Bytes plain = WmfFile(8000, 4, {{{4000, 0, 8000, 4}, Red}});
  // 12000 units are 1.5 times the picture's width, and must not be refused as the pen of 1 << 24
  // is above.
  const Bytes pen = WmfRecord(0x2FA, Join(LE16(0), LE32(12000), LE32(0)));
  for (const Bytes& mapping : {WmfRecord(0x103, LE16(1)), WmfRecord(0x20E, Join(LE16(4), LE16(8000)))}) {
    // The header's count of objects, at offset 10, is raised to 2 to make room for the pen. The 24
    // bytes left out of the middle are the 18 of the header and the 6 of the closing record.
    const Bytes records = Join(Patched(Resized(plain, 18), 10, LE16(2)), mapping,
                               ByteView(plain).subspan(18, plain.size() - 24), pen, WmfRecord(0, {}));
    const auto shown = row(Join(PlaceableHeader({0, 0, 8000, 4}, 96), records));
    // The rectangle starts at 4000, so at a quarter of the size pixel 1000 is the first red one. A
    // mapping taken literally would put the edge elsewhere.
    EXPECT_EQ(std::pair(shown[999], shown[1000]), std::pair(White, Red));
  }
}
#else
TEST(Metafile, CannotBeDrawnWithoutGDI) {
  EXPECT_THAT([] { Shown(*Load("emf", EmfFile(6, 4, Rects))); },
              Raises<EInvalidGraphic>("Metafiles can be drawn only on Windows"));
}
#endif

}  // namespace
}  // namespace tovrin::test
