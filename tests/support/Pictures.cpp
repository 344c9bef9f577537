/*
 * Loads files from memory and turns the resulting graphics into plain rows of colours that tests
 * can compare. Load creates a graphic by extension and reads the bytes through LoadAt, and Shown
 * draws it and collects the pixels. ExpectPictures runs each case through both, then loads it into
 * one graphic shared by all its cases, which also has to survive the shortened copies from
 * LoadEveryBeginning.
 */
#include "tests/support/Pictures.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Pixels.h"

namespace tovrin::test {
namespace {

void Save(const std::filesystem::path& path, const Bytes& content) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// The name is a hash of the content, so saving the same file again replaces its seed instead of
// adding another.
void SaveSeed(const std::string& extension, const Bytes& file) {
  const char* const seeds = std::getenv("TOVRIN_SEED_DIR");
  if (seeds == nullptr) return;
  const std::filesystem::path folder = std::filesystem::path(seeds) / extension;
  std::filesystem::create_directories(folder);
  Save(folder / std::to_string(std::hash<std::string>()({file.begin(), file.end()})), file);
}

// The bytes put in front are not zero, so a reader that takes offsets from the start of the stream
// instead of the file's start meets wrong data.
void LoadAt(TGraphic& graphic, const Bytes& file, int position) {
  TMemoryStream stream(Join(Bytes(position, 0xA5), file));
  stream.SetPosition(position);
  graphic.LoadFromStream(stream);
}

// Files under 64 bytes are cut at every length, longer ones at 64 or fewer: 640 bytes go in steps
// of 11. Only the library's exceptions are swallowed, and any other escapes and fails the test.
void LoadEveryBeginning(TGraphic& graphic, const Bytes& file) {
  for (std::size_t size = 0; size < file.size(); size += 1 + file.size() / 64) {
    try {
      LoadAt(graphic, Resized(file, size), 0);
    } catch (const Exception&) {
      continue;
    }
  }
}

}  // namespace

Picture Shown(const TGraphic& graphic) {
  if (graphic.Empty()) return {};
  TBitmap bitmap(graphic.Width(), graphic.Height(), pf32bit);
  TCanvas(bitmap).Draw(0, 0, graphic);
  Picture picture(bitmap.Height());
  // The mask drops the top byte of the 32-bit pixel, which is no part of the colour.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) picture[y].push_back(LoadPixel(bitmap.ScanLine(y), x) & White);
  return picture;
}

double MeanError(const Picture& a, const Picture& b) {
  // The test for no rows must come first, as a[0] needs one. Two empty pictures thus count as
  // infinitely far apart.
  if (a.empty() || a.size() != b.size() || a[0].size() != b[0].size()) return std::numeric_limits<double>::infinity();
  double sum = 0;
  for (std::size_t y = 0; y < a.size(); ++y)
    for (std::size_t x = 0; x < a[y].size(); ++x)
      for (const int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>(a[y][x] >> shift & 0xFF) - static_cast<int>(b[y][x] >> shift & 0xFF));
  return sum / static_cast<double>(3 * a.size() * a[0].size());
}

Bytes DataFile(const std::string& name) {
  TFileStream file("data/" + name);
  return file.ReadBytes(file.Remaining());
}

std::unique_ptr<TGraphic> Load(const std::string& extension, const Bytes& file) {
  // Saved before loading, so that refused files become seeds too.
  SaveSeed(extension, file);
  std::unique_ptr<TGraphic> graphic = TPicture::CreateGraphic(extension);
  LoadAt(*graphic, file, 0);
  return graphic;
}

TemporaryFile::TemporaryFile(const std::filesystem::path& name, const Bytes& content) {
  // Drawn once per process, which keeps test runs side by side apart, but two objects of the same
  // name in one process share a path.
  static const std::string prefix = "tovrin-" + std::to_string(std::random_device()()) + "-";
  // The slash binds first, so the name is appended to the prefix and not made a folder below it.
  Path = std::filesystem::temp_directory_path() / prefix += name;
  Save(Path, content);
}

TemporaryFile::~TemporaryFile() {
  // With an error code, remove reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove(Path, ignored);
}

void ExpectPictures(const std::string& extension, const std::vector<PictureCase>& cases) {
  const std::unique_ptr<TGraphic> used = TPicture::CreateGraphic(extension);
  for (const auto& [name, file, picture] : cases) {
    SCOPED_TRACE(name);
    try {
      EXPECT_EQ(Shown(*Load(extension, file)), picture);
      // Flatten consumes its graphic, so this needs a freshly loaded one.
      EXPECT_EQ(Shown(std::move(*Load(extension, file)).Flatten()), picture) << "flattened";
      LoadAt(*used, file, 3);
      EXPECT_EQ(Shown(*used), picture) << "in a used graphic";
    } catch (const Exception& error) {
      ADD_FAILURE() << error.what();
    }
    // This leaves the shared graphic after a failed or partial load, so the next case also checks
    // that loading replaces whatever was there.
    LoadEveryBeginning(*used, file);
  }
}

void ExpectRefusals(const std::string& extension, const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& refusal : cases)
    EXPECT_THAT([&] { Load(extension, refusal.file); }, Raises<Exception>(refusal.message)) << refusal.name;
}

}  // namespace tovrin::test
