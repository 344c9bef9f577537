/*
 * Checks CUT pictures, whose rows are packed as runs and literals, first in plain grey and then
 * with colours from a .pal file that shares their name.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

// A count byte with its top bit set repeats the next byte, so 0x83, 1 is three ones; 2 announces
// two literals.
const Bytes File = CutFile(3, {{0x83, 1}, {2, 77, 78, 0x81, 200}});

TEST(CUT, IsGreyWithoutAPaletteFile) {
  ExpectPictures("cut", {{"runs and literals", File, {{Gray(1), Gray(1), Gray(1)}, {Gray(77), Gray(78), Gray(200)}}},
                         {"a run past the row", CutFile(1, {{0xFF, 1}, {1, 2}}), {{Gray(1)}, {Gray(2)}}},
                         {"packed at its best", CutFile(2540, {Repeated({0xFF, 1}, 20)}), Plain(2540, 1, Gray(1))},
                         {"no rows", CutFile(3, {}), {}}});
  ExpectRefusals("cut", {{"a row missing", Patched(File, 2, {3}), ReadError},
                         {"a short row", CutFile(3, {{0x82, 1}}), ReadError}});
}

TEST(CUT, TakesItsColoursFromTheFileBesideIt) {
  const TemporaryFile cut("halo.cut", File);
  const auto shownWith = [&](const Bytes& paletteFile) {
    const TemporaryFile palette("halo.pal", paletteFile);
    TPicture picture;
    picture.LoadFromFile(cut.Path);
    return Shown(*picture.Graphic())[1];
  };
  Bytes colors;
  for (int i = 0; i < 300; ++i) Append(colors, Join(i, 1, 2));
  EXPECT_THAT(shownWith(CutPaletteFile(colors)), testing::ElementsAre(0x4D0102, 0x4E0102, 0xC80102));
  // 234 bytes are 78 colours, 0 to 77, so the indices 78 and 200 lie behind the palette and show
  // black.
  EXPECT_THAT(shownWith(CutPaletteFile(Resized(colors, 234))), testing::ElementsAre(0x4D0102, Black, Black));
  EXPECT_THROW(shownWith(Resized(CutPaletteFile(colors), 512)), EReadError);
}

}  // namespace
}  // namespace tovrin::test
