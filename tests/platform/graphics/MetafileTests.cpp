#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

const std::string Invalid = "Metafile is not valid";
const std::vector<FilledRect> Rects{{{0, 0, 2, 2}, Red}, {{2, 2, 6, 4}, Blue}};

TEST(Metafile, TakesItsSizeFromItsHeaderOrItsWindow) {
  const std::vector<std::tuple<Bytes, int, int>> cases{
      {EmfFile(6, 4, Rects), 6, 4},
      {WmfFile(6, -4, Rects), 6, 4},
      {WmfFile(30000, 15000, Rects), 2000, 1000},
      {Join(PlaceableHeader({-720, 0, 720, 720}, 1440), WmfFile(6, 4, Rects)), 96, 48},
  };
  for (const auto& [file, width, height] : cases) {
    const auto metafile = Load("wmf", file);
    EXPECT_EQ(std::pair(metafile->Width(), metafile->Height()), std::pair(width, height));
  }
}

TEST(Metafile, RefusesBrokenChainsOfRecords) {
  const Bytes wmf = WmfFile(6, 4, Rects), emf = EmfFile(6, 4, Rects);
  ExpectRefusals("wmf", {
                            {"something else", DataFile("card.png"), Invalid},
                            {"a plain record of no size", Patched(wmf, 18, LE32(0)), Invalid},
                            {"no last plain record", Resized(wmf, wmf.size() - 6), ReadError},
                            {"an enhanced record of no size", Patched(emf, 92, LE32(0)), Invalid},
                            {"an enhanced record past the end", Patched(emf, 92, LE32(0xFFFFFFF0)), ReadError},
                            {"a device of no size", Patched(emf, 80, LE32(0)), Invalid},
                            {"a frame of kilometres", Patched(emf, 32, LE32(INT_MAX)), SizeError},
                        });
}

#ifdef _WIN32
TEST(Metafile, PlaysOnWhite) {
  const Picture picture{{Red, Red, White, White, White, White},
                        {Red, Red, White, White, White, White},
                        {White, White, Blue, Blue, Blue, Blue},
                        {White, White, Blue, Blue, Blue, Blue}};
  ExpectPictures("wmf", {
                            {"enhanced", EmfFile(6, 4, Rects), picture},
                            {"plain", WmfFile(6, 4, Rects), picture},
                            {"placeable, at half size",
                             Join(PlaceableHeader({0, 0, 6, 4}, 192), WmfFile(6, 4, Rects)),
                             {{Red, White, White}, {White, Blue, Blue}}},
                        });
  EXPECT_THAT(std::move(*Load("emf", EmfFile(1, 1, Rects))).Flatten().ScanLine(0),
              testing::ElementsAre(0, 0, 255, 255));
}
#else
TEST(Metafile, CannotBeDrawnWithoutGDI) {
  EXPECT_THAT([] { Shown(*Load("emf", EmfFile(6, 4, Rects))); },
              Raises<EInvalidGraphic>("Metafiles can be drawn only on Windows"));
}
#endif

}  // namespace
}  // namespace tovrin::test
