// What all readers have in common.
#include "readers/FileFormatList.h"
#include "readers/PNGGraphic.h"
#include "readers/TargaGraphic.h"
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

using testing::ElementsAre;

TEST(Readers, ShowWhatOtherEncodersWrote) {
  // The part of a file name before its first hyphen or dot picks the original, and all after the
  // first dot picks the reader: noise-16.tif is loaded as tif and compared with noise.ppm. Every
  // file with an extension in the data directory must begin with one of these four keys, because
  // the result of the lookup is used unchecked.
  const std::map<std::string, std::string> originals{
      {"card", "ppm"}, {"noise", "ppm"}, {"gray", "pgm"}, {"mono", "pbm"}};
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("data")) {
    const std::string name = entry.path().filename().string();
    if (!entry.path().has_extension()) continue;
    const auto& [picture, extension] = *originals.find(name.substr(0, name.find_first_of("-.")));
    const Picture original = Shown(*Load(extension, DataFile(picture + "." + extension)));
    const Picture shown = Shown(*Load(name.substr(name.find('.') + 1), DataFile(name)));
    // JPEG loses detail, so names containing "jp" may differ by a mean error of 3; the others must
    // match exactly.
    EXPECT_LE(MeanError(shown, original), name.find("jp") != std::string::npos ? 3 : 0) << name;
    ++count;
  }
  // Without this, a directory with no matching files would pass without a single comparison.
  EXPECT_GT(count, 0);
  // The comparisons above are only relative, and the originals are compared with themselves. This
  // fixes one absolute value, the last pixel of the 48 by 32 card.
  EXPECT_EQ(Shown(*Load("ppm", DataFile("card.ppm")))[31][47], 0x4080C0U);
}

TEST(Readers, AnIconShowsItsPNGEntry) {
  const Bytes png = DataFile("card.png");
  // The PNG starts at 22, after a header of 6 bytes and one directory entry of 16.
  const Bytes icon = Join(LE16(0), LE16(1), LE16(1), 48, 32, 0, 0, LE16(1), LE16(32), LE32(png.size()), LE32(22), png);
  ExpectPictures("ico", {{"PNG", icon, Shown(*Load("png", png))}});
}

// Each reader is asked about each file, so a test that is too generous shows up as a claim on a
// foreign format. The cut reader is expected to recognise nothing, not even its own file.
TEST(Readers, ContentTestsKnowTheirOwnFormatAndLeaveTheStream) {
  const std::map<std::string, Bytes> files{
      {"cel", CelFile(1, 1, {}, {0})},
      {"eps", EpsFile(DataFile("card.tif"))},
      {"gif", DataFile("card.gif")},
      {"pcd", Patched(Bytes(6145), 2048, Join("PCD"))},
      {"pcx", DataFile("card.pcx")},
      {"png", DataFile("card.png")},
      {"ppm", DataFile("mono.pbm")},
      {"psd", DataFile("card.psd")},
      {"psp", PspWriter().File({})},
      {"rla", RlaFile({.space = "XYZ"}, {{}})},
      {"sgi", DataFile("card.sgi")},
      {"tga", Patched(DataFile("card.tga"), 7, {24})},  // the size of a map entry counts even without a map
      {"tif", DataFile("noise-16.tif")},
      {"cut", CutFile(1, {{1, 0}})},
  };
  for (const auto& [extension, own] : files) {
    const auto reader = AsReader(TPicture::CreateGraphic(extension));
    for (const auto& [format, file] : files) {
      // A stray byte comes first and reading starts at 1, so a test that looks at absolute
      // positions, or does not go back to where it began, fails.
      TMemoryStream stream(Join(0, file));
      stream.SetPosition(1);
      EXPECT_EQ(reader->IsStreamLoadable(stream), format == extension && format != "cut")
          << format << " as " << extension;
      EXPECT_EQ(stream.Position(), 1);
    }
  }
  // Eight bytes are the whole PNG signature, which is not enough to be accepted without what
  // follows it.
  TMemoryStream signatureOnly(Resized(DataFile("card.png"), 8));
  EXPECT_FALSE(TPNGGraphic().IsStreamLoadable(signatureOnly));
  EXPECT_TRUE(TPNGGraphic().IsFileLoadable("data/card.png"));
}

// A stage as its initial and brackets, a row as its percentage and its place; "!" marks a redraw.
std::string ProgressOf(const std::string& extension, const Bytes& file) {
  const auto graphic = TPicture::CreateGraphic(extension);
  std::string log;
  int rows = 0;
  graphic->OnProgress = [&](const TProgress& report) {
    // Only the first two rows of a stage are logged; any report that is not about a row starts the
    // count again. The 32 rows of the card thus give two entries.
    if (report.Stage == psRunning && ++rows > 2) return;
    const std::string percent = std::to_string(report.Percent) + (report.Redraw ? "!" : "");
    if (report.Stage == psStarting) log += std::string(report.Text.substr(0, 1)) + "(";
    if (report.Stage == psRunning) log += percent + "@" + std::to_string(report.Area.Top) + " ";
    // A final percentage is written only if it says something: "0" is dropped, while "100!" stays
    // before the bracket.
    if (report.Stage == psEnding) log += (percent == "0" ? "" : percent) + ")";
    if (report.Stage != psRunning) rows = 0;
  };
  TMemoryStream stream(file);
  try {
    graphic->LoadFromStream(stream);
  } catch (const Exception&) {
    log += " failed";
  }
  return log;
}

TEST(Readers, ReportTheirStagesAndRows) {
  // The percentages show when a reader reports. Of 32 rows, TGA counts those before the current
  // one (0, then 3), TIFF includes it (3, then 6). An image without width reports no rows at all.
  // A failure can leave the bracket open, as in the shortened TGA, or come after the stage has
  // ended, as in the PNG.
  const std::vector<std::tuple<std::string, Bytes, std::string>> cases{
      {"cel", CelFile(1, 4, {}, Bytes(4)), "T(0!@0 25!@1 )"},
      {"cel", CelFile(0, 65535, {}, {}), "T()"},
      {"tga", DataFile("card.tga"), "P()T(0!@0 3!@1 )"},
      {"tga", Resized(DataFile("card.tga"), 60), "P()T(0!@0 3!@1  failed"},
      {"tif", DataFile("card.tif"), "P()T(3!@0 6!@1 )"},
      {"png", DataFile("noise-interlaced.png"), "P()T(13!@0 22!@1 )"},
      {"png", Patched(DataFile("noise-interlaced.png"), 400, Bytes(4)), "P()T() failed"},
      {"gif", DataFile("gray-interlaced.gif"), "P()L()T(13!@0 22!@1 )"},
      {"sgi", DataFile("card.sgi"), "P(100!)T(0!@0 3!@1 100!)"},
      {"psd", DataFile("card.psd"), "P()L()T(0!@0 3!@1 )"},
      {"psp", PspWriter{.depth = 8, .gray = true}.File({}, {PspWriter().Channel(0, {0})}), "P()L()T(0!@0 )"},
      {"pcd", PhotoCDFile(0, [](int, int, int) { return 0; }), "P()L(0@0 0@0 )U(80@0 100@0 )T(0!@0 0!@1 )"},
  };
  for (const auto& [extension, file, log] : cases) EXPECT_EQ(ProgressOf(extension, file), log) << extension;
}

TEST(Readers, AssignCopiesThePropertiesOnlyOfAnotherReader) {
  const auto png = AsReader(Load("png", DataFile("card.png")));
  TTargaGraphic copy;
  copy.Assign(*png);
  EXPECT_EQ(Shown(copy), Shown(*png));
  // A plain bitmap has no image properties to give, so the picture shrinks to width 1 while the
  // properties still tell of the card's 48.
  copy.Assign(TBitmap(1, 1, pf24bit));
  EXPECT_EQ(std::pair(copy.Width(), copy.ImageProperties.Width), std::pair(1, 48));
}

TEST(FileFormatList, RegistersFortyExtensionsAndWithdrawsThem) {
  const TFileFormatList& list = *ReaderFormats();
  EXPECT_EQ(list.ExtensionList().size(), 40U);
  EXPECT_EQ(list.ClassList().size(), 18U);
  EXPECT_EQ(list.ExtensionList().at(list.FindByExtension("TIF")).Kinds, (TFormatKinds{fkRaster, fkMultiImage}));
  EXPECT_EQ(TPicture::FindFileFormat("sgi")->Description, "SGI true color images");
  EXPECT_EQ(TPicture::FindFileFormat("vst")->Description, "Truevision images");

  UnregisterReaderFormats();
  for (const char* extension : {"bmp", "jpg", "eps", "png"}) EXPECT_EQ(TPicture::FindFileFormat(extension), nullptr);
  // Registration is shared by the whole test program and the header does it only once, so the
  // tests that run later would find no readers without this.
  RegisterReaderFormats();
}

TEST(FileFormatList, KeepsAClassUntilItsLastExtensionGoes) {
  struct TOther : TBitmap {};
  TFileFormatList list;
  for (const char* extension : {"one", "two", "three", ""}) list.AddFormat(extension, "Other", "", {}, ClassOf<TOther>);
  // Extensions are compared without regard to case, and a duplicate is refused even for another
  // class. The class list checked next shows that the refused class left no entry.
  EXPECT_THAT([&] { list.AddFormat("ONE", "", "", {}, ClassOf<TBitmap>); },
              Raises<EInvalidGraphic>("Attempt to register ONE twice."));
  EXPECT_THAT(list.ClassList(), ElementsAre(testing::Field(&TClassEntry::Count, 3)));

  list.RemoveFormat("one", ClassOf<TOther>);
  list.RemoveFormat("absent", ClassOf<TOther>);
  // Removing "one" moves the later extensions up, so "three" goes from 2 to 1. Removing an unknown
  // extension changes nothing.
  EXPECT_EQ(list.FindByExtension("three"), 1);
  EXPECT_NE(TPicture::FindFileFormat("two"), nullptr);
  // This call takes the whole class out, with "two" and "three", which were not removed by name.
  // The list passes this on to TPicture, as the last check shows.
  list.RemoveFormat("", ClassOf<TOther>);
  EXPECT_EQ(list.FindByClass(ClassOf<TOther>), -1);
  EXPECT_EQ(TPicture::FindFileFormat("two"), nullptr);
}

}  // namespace
}  // namespace tovrin::test
