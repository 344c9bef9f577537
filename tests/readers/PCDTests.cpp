/*
 * Checks Photo CD decoding on synthetic image packs. PhotoCDFile fills the planes from a function
 * of plane, column and row, so a test can place a mark and predict where it ends up after
 * upsampling, turning and colour conversion. The two largest resolution steps are covered by
 * appending coded residuals behind the pack.
 */
#include "readers/PCDGraphic.h"
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

// Luma 100 and two chroma values without colour, which together show as Gray(100).
constexpr std::array<int, 3> Neutral{100, 156, 137};

// Grey, but for a bright pixel near the top left corner.
int Marked(int plane, int x, int y) { return plane == 0 && x == 2 && y == 1 ? 200 : Neutral[plane]; }

TEST(PhotoCD, UpsamplingRoundsHalvesUp) {
  // This is a 2 x 2 plane in rows of 4 bytes, so the nines are room for the result and must not
  // enter it.
  Bytes plane = Resized({0, 100, 9, 9, 200, 255}, 16);
  Upsample2x(2, 2, 4, plane);
  // New samples are averages: (0 + 100 + 200 + 255) / 4 = 138.75 becomes 139, and 177.5 becomes
  // 178. The last column and row have no further neighbour and are repeated.
  EXPECT_EQ(plane, (Bytes{0, 50, 100, 100, 100, 139, 178, 178, 200, 228, 255, 255, 200, 228, 255, 255}));
}

TEST(PhotoCD, TurnsThePictureAsItsHeaderSays) {
  // The rotation, the width, and where the mark lands.
  for (const auto& [rotation, width, x, y] :
       {std::array{0, 768, 2, 1}, {1, 512, 1, 765}, {2, 768, 2, 1}, {3, 512, 510, 2}}) {
    // In a picture of 768 x 512, rotation 1 takes (2, 1) to (1, 767 - 2) and rotation 3 takes it
    // to (511 - 1, 2). Rotation 2 leaves it in place.
    const Bytes file = PhotoCDFile(rotation, Marked);
    const Picture picture = Shown(*Load("pcd", file));
    ASSERT_EQ(std::ssize(picture[0]), width);
    EXPECT_EQ(picture[y][x], Gray(200)) << "rotation " << rotation;
    EXPECT_EQ(PropertiesOf("pcd", file, 9).Width, 8 * width);
  }
}

TEST(PhotoCD, EachRowOfChromaColoursItsOwnPairOfRows) {
  // The chroma planes have half as many rows as the picture: row 10 of plane 1 colours picture row
  // 20, and row 20 of plane 2 colours row 40.
  const Picture picture = Shown(*Load("pcd", PhotoCDFile(0, [](int plane, int, int y) {
                                        return Neutral[plane] + (plane > 0 && y == 10 * plane ? 40 : 0);
                                      })));
  EXPECT_THAT((std::array{picture[18][5], picture[20][5], picture[22][5], picture[40][5], picture[42][5]}),
              testing::ElementsAre(Gray(100), 0x645DAE, Gray(100), 0xA35164, Gray(100)));
}

// One row of residuals, whose only code, a 0 bit, adds 5 to the first eight pixels. Then the row that ends the pass.
Bytes Residuals(int tables, int plane, int row, int rowCount) {
  Bytes data;
  for (int i = 0; i < tables; ++i) Append(data, Join(0, 0, BE16(0), 5));
  const Bytes sync{0xFF, 0xFF, 0xFE};
  // The zero byte between the two row headers is eight 0 bits, one code for each of the eight
  // pixels. A header holds the plane in its top two bits and the row above its lowest bit.
  return Resized(Join(data, sync, BE16(plane << 14 | row << 1), 0, sync, BE16(rowCount << 1)), 2048);
}

TEST(PhotoCD, LoadsEveryResolution) {
  for (int index = 0; index <= 5; ++index) {
    SCOPED_TRACE(index);
    const int tables = index > 3 ? 3 : 1;
    TMemoryStream stream(Join(PhotoCDFile(0, Marked), Bytes(8192), Residuals(tables, 0, 100, 1024),
                              Bytes(std::size_t{12} * 2048), Residuals(tables, 0, 1000, 2048)));
    TPCDGraphic reader;
    reader.LoadResolution(stream, index);
    ASSERT_EQ(std::pair(reader.Width(), reader.Height()), std::pair(192 << index, 128 << index));

    // Doubling keeps a sample at twice its coordinates, so (7, 100) of index 3 is found at (28,
    // 400) of index 5. At an index below ofIndex the coordinates are used as they are.
    const auto blueAt = [&](std::size_t x, int y, int ofIndex) {
      const int doublings = std::max(index - ofIndex, 0);
      return reader.ScanLine(y << doublings)[3 * (x << doublings)];
    };
    EXPECT_EQ(blueAt(2, 1, 2), 200);
    EXPECT_EQ(blueAt(7, 100, 3), index >= 3 ? 105 : 100);
    EXPECT_EQ(blueAt(8, 100, 3), 100);
    EXPECT_TRUE(index < 4 || blueAt(7, 1000, 4) == 105);
  }
}

TEST(PhotoCD, ShowsTheFirstPictureOfAnOverviewAndNothingOfOtherFiles) {
  const Bytes pack = PhotoCDFile(0, [](int plane, int, int) { return plane == 0 ? 128 : Neutral[plane] - 9; });
  // 192 x 128 bytes of luma and two chroma planes of a quarter each make 24576 + 12288 = 36864
  // bytes. They are at 8192 in a pack but at 10240 in an overview.
  const Bytes overview = Join(Resized(Join("PCD_OPA"), 10240), ByteView(pack).subspan(8192, 36864));
  ExpectPictures(
      "pcd", {{"overview", overview, Picture(128, std::vector(192, 0x72866FU))}, {"no signature", Bytes(7000), {}}});
  ExpectRefusals("pcd",
                 {{"a short image", Resized(pack, 200'000), ReadError}, {"a short header", Bytes(6000), ReadError}});
}

}  // namespace
}  // namespace tovrin::test
