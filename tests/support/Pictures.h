// Loading files in tests, and saying what they must show.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "tests/support/Build.h"
#include "tests/support/Raises.h"

namespace tovrin::test {

// Rows from the top, each pixel 0xRRGGBB.
using Picture = std::vector<std::vector<std::uint32_t>>;

inline constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

constexpr std::uint32_t Gray(std::uint32_t level) { return level * 0x010101; }

inline Picture Plain(int width, int height, std::uint32_t color) {
  return {static_cast<std::size_t>(height), Picture::value_type(width, color)};
}

inline const std::string ReadError = "Stream read error";
inline const std::string SizeError = "Invalid image size";

// The graphic drawn on white.
Picture Shown(const TGraphic& graphic);

// The mean distance between the components of two pictures; infinite if their sizes differ.
double MeanError(const Picture& a, const Picture& b);

// A file of tests/data.
Bytes DataFile(const std::string& name);

// If TOVRIN_SEED_DIR names a folder, the file is also saved there, as a seed for the fuzzers.
std::unique_ptr<TGraphic> Load(const std::string& extension, const Bytes& file);

// A file of a name of its own in the folder for temporary files, for as long as the object lives.
struct TemporaryFile {
  TemporaryFile(const std::filesystem::path& name, const Bytes& content);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  std::filesystem::path Path;
};

struct PictureCase {
  const char* name;
  Bytes file;
  Picture picture;
};

// Each file shows its picture in a new graphic, drawn or flattened, and also in one that has loaded all the others,
// from the middle of a stream. Cut short anywhere, it loads or raises one of the library's exceptions.
void ExpectPictures(const std::string& extension, const std::vector<PictureCase>& cases);

struct RefusalCase {
  const char* name;
  Bytes file;
  std::string message;
};

void ExpectRefusals(const std::string& extension, const std::vector<RefusalCase>& cases);

}  // namespace tovrin::test
