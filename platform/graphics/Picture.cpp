/*
 * Turns a file name into a loaded graphic: the extension is cut from the name and looked up in a
 * table of formats, and the class found there creates an empty graphic, which then reads the file.
 * The table is a single vector that registration appends to and lookup searches from the end. Its
 * entries point at graphic classes without owning them, so a class has to outlive its entries.
 */
#include "platform/graphics/Picture.h"

#include "platform/graphics/Icon.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

std::vector<TPicture::TFileFormat>& Registry() {
  // Built on first use, so that a registration made during static initialisation already finds
  // these entries in place.
  static std::vector<TPicture::TFileFormat> formats{
      {"wmf", "Metafiles", &ClassOf<TMetafile>},
      {"emf", "Enhanced Metafiles", &ClassOf<TMetafile>},
      {"ico", "Icons", &ClassOf<TIcon>},
      {"bmp", "Bitmaps", &ClassOf<TBitmap>},
      {"jpeg", "JPEG Image File", &ClassOf<TJPEGImage>},
      {"jpg", "JPEG Image File", &ClassOf<TJPEGImage>},
  };
  return formats;
}

// What follows the name's last dot. Only ASCII can match a registered extension, so anything else becomes '?'.
std::string ExtensionOf(const std::filesystem::path& fileName) {
  // Without its folders, so that a dot in a folder's name is not taken for the extension's.
  const std::filesystem::path::string_type name = fileName.filename().native();
  const std::size_t dot = name.rfind('.');
  std::string extension;
  if (dot != name.npos)
    for (const auto letter : name.substr(dot + 1))
      extension += letter > 0 && letter < 0x7F ? static_cast<char>(letter) : '?';
  return extension;
}

}  // namespace

void TPicture::RegisterFileFormat(std::string_view extension, std::string_view description,
                                  const TGraphicClass& graphicClass) {
  Registry().push_back({std::string(extension), std::string(description), &graphicClass});
}

void TPicture::UnregisterGraphicClass(const TGraphicClass& graphicClass) {
  // Removes the class under every extension it has. An earlier entry for the same extension then
  // counts again.
  std::erase_if(Registry(), [&](const TFileFormat& format) { return format.GraphicClass == &graphicClass; });
}

const TPicture::TFileFormat* TPicture::FindFileFormat(std::string_view extension) {
  // Searched backwards, so that a later registration overrides an earlier one. The answer points
  // into the vector and holds only until the registry next changes.
  const auto found = std::find_if(Registry().rbegin(), Registry().rend(),
                                  [&](const TFileFormat& format) { return SameText(format.Extension, extension); });
  return found != Registry().rend() ? &*found : nullptr;
}

std::unique_ptr<TGraphic> TPicture::CreateGraphic(std::string_view extension) {
  const TFileFormat* const format = FindFileFormat(extension);
  if (format == nullptr) throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", {extension}));
  return format->GraphicClass->Create();
}

void TPicture::LoadFromFile(const std::filesystem::path& fileName) {
  std::unique_ptr<TGraphic> graphic = CreateGraphic(ExtensionOf(fileName));
  graphic->LoadFromFile(fileName);
  graphic_ = std::move(graphic);
}

}  // namespace tovrin
