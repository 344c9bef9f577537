// A file of every extension that the module claims, played through a real graph.
#include <map>

#include "filter/Extensions.h"
#include "tests/filter/windows/Player.h"
#include "tests/support/Files.h"

namespace tovrin::test {
namespace {

// The picture of the files called "card": three blocks by two.
constexpr int Side = 16, Width = 3 * Side, Height = 2 * Side;
// Every component is a multiple of four, so the six-bit palette of the cel file loses nothing:
// 0xFC shifted down by two is 0x3F, and 0x4080C0 becomes 0x10, 0x20, 0x30.
constexpr std::array<std::uint32_t, 6> Colors{0xFC0000, 0x00FC00, 0x0000FC, 0xFCFC00, 0x000000, 0x4080C0};

// Blocks are numbered row by row. The integer division has to come before the factor 3: at x = 40,
// y = 20 this gives 1 * 3 + 2 = 5.
int BlockAt(int x, int y) { return y / Side * 3 + x / Side; }

Picture Card() {
  Picture card(Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) card[y].push_back(Colors[BlockAt(x, y)]);
  return card;
}

Bytes Indices() {
  Bytes indices;
  for (int i = 0; i < Width * Height; ++i) Append(indices, BlockAt(i % Width, i / Width));
  return indices;
}

// The colours as bytes, each taken from the bit that `shifts` gives.
Bytes Palette(std::initializer_list<int> shifts, std::uint32_t mask = 0xFF) {
  Bytes bytes;
  // The shifts choose both the order and the depth of the components. {0, 8, 16, 24} gives blue,
  // green, red and a zero byte, since no colour uses its top eight bits.
  for (const std::uint32_t color : Colors)
    for (const int shift : shifts) Append(bytes, color >> shift & mask);
  return bytes;
}

// A row as three runs, each a header and the value of its block.
Bytes Runs(int header, const Bytes& values, int y) {
  // The row's leftmost block is 0 or 3, so `values` needs an entry for each of the six blocks.
  const int first = BlockAt(0, y);
  return Join(header, values[first], header, values[first + 1], header, values[first + 2]);
}

std::map<std::wstring, Bytes> CardFiles() {
  std::vector<FilledRect> rects;
  for (int y = 0; y < Height; y += Side)
    for (int x = 0; x < Width; x += Side) rects.push_back({{x, y, x + Side, y + Side}, Colors[BlockAt(x, y)]});
  std::vector<Bytes> cutRows;
  std::vector<std::vector<Bytes>> rlaRows;
  for (int y = 0; y < Height; ++y) {
    // The header of a cut run has the high bit set and the length below it, 0x90 here, while an
    // rla run counts from zero, so 15 stands for 16 pixels. An rla row also keeps red, green and
    // blue apart.
    cutRows.push_back(Runs(0x80 | Side, {0, 1, 2, 3, 4, 5}, y));
    rlaRows.push_back(
        {Runs(Side - 1, Palette({16}), y), Runs(Side - 1, Palette({8}), y), Runs(Side - 1, Palette({0}), y)});
  }
  const PspWriter psp{.width = Width, .height = Height, .depth = 8};

  const std::vector<std::pair<std::vector<std::wstring>, Bytes>> families{
      {{L"bmp", L"rle", L"dib"}, DataFile("card.bmp")},
      {{L"ico"}, DataFile("card.ico")},
      {{L"wmf"}, WmfFile(Width, Height, rects)},
      {{L"emf"}, EmfFile(Width, Height, rects)},
      {{L"jfif", L"jpg", L"jpe", L"jpeg"}, DataFile("card.jpg")},
      {{L"win", L"vst", L"vda", L"tga", L"icb"}, DataFile("card.tga")},
      {{L"tiff", L"tif", L"fax"}, DataFile("card.tif")},
      {{L"eps"}, EpsFile(DataFile("card.tif"))},
      {{L"pcx", L"pcc", L"scr"}, DataFile("card.pcx")},
      {{L"rpf", L"rla"}, RlaFile({.width = Width, .bottom = Height - 1}, rlaRows)},
      {{L"sgi", L"rgba", L"rgb", L"bw"}, DataFile("card.sgi")},
      {{L"psd", L"pdd"}, DataFile("card.psd")},
      {{L"ppm", L"pgm", L"pbm"}, DataFile("card.ppm")},
      {{L"cel", L"pic"}, CelFile(Width, Height, Palette({18, 10, 2}, 0x3F), Indices())},
      {{L"gif"}, DataFile("card.gif")},
      {{L"cut"}, CutFile(Width, cutRows)},
      {{L"psp"}, psp.File(psp.Palette(Palette({0, 8, 16, 24})), {psp.Channel(0, Indices())})},
      {{L"png"}, DataFile("card.png")},
  };
  std::map<std::wstring, Bytes> files;
  for (const auto& [extensions, file] : families)
    for (const std::wstring& extension : extensions) files[extension] = file;
  return files;
}

// A Photo-CD picture has a size of its own. With neutral chroma it is as grey as its luma.
std::pair<Bytes, Picture> PhotoCDRamp() {
  Picture ramp;
  for (int y = 0; y < 512; ++y) ramp.emplace_back(768, Gray(y / 2));
  // Two rows share each luma value, from 0 in row 0 to 255 in row 511, and the other two planes
  // are constant.
  return {PhotoCDFile(0, [](int plane, int, int y) { return std::array{y / 2, 156, 137}[plane]; }), ramp};
}

TEST(Formats, EveryExtensionPlays) {
  const Module module;
  const auto cards = CardFiles();
  // The cut file holds indices only, so its colours have to lie beside it under the same base name
  // until the loop is done.
  const TemporaryFile cutPalette("card.pal", CutPaletteFile(Palette({16, 8, 0})));
  for (const std::wstring extension : SourceExtensions) {
    // at() throws for an extension that the module claims but CardFiles lacks, so a new one cannot
    // go untested.
    const auto [content, picture] = extension == L"pcd" ? PhotoCDRamp() : std::pair(cards.at(extension), Card());
    const TemporaryFile file(L"card." + extension, content);
    const std::optional<Frame> frame = FirstFrame(module, file.Path);
    ASSERT_TRUE(frame) << file.Path;
    // The extensions in j are the JPEG ones, whose compression is lossy, and may be off by a mean
    // of 1; the rest must match exactly.
    EXPECT_LE(MeanError(frame->AsPicture(), picture), extension.starts_with(L'j') ? 1 : 0) << file.Path;
  }
}

}  // namespace
}  // namespace tovrin::test
