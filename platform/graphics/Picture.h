// The container that loads a file through the graphic class registered for its extension.
#pragma once

#include <string>

#include "platform/graphics/Graphic.h"

namespace tovrin {

class TPicture {
 public:
  struct TFileFormat {
    std::string Extension;
    std::string Description;
    const TGraphicClass* GraphicClass;
  };

  // The registry starts with the platform's own classes. It has no lock: it changes only at start-up and shut-down.
  static void RegisterFileFormat(std::string_view extension, std::string_view description,
                                 const TGraphicClass& graphicClass);
  static void UnregisterGraphicClass(const TGraphicClass& graphicClass);

  // The latest entry for an extension (without its dot, in any case), or null.
  static const TFileFormat* FindFileFormat(std::string_view extension);

  // A new graphic of the class registered for an extension. Raises EInvalidGraphic if there is none.
  static std::unique_ptr<TGraphic> CreateGraphic(std::string_view extension);

  // A load that fails leaves the earlier graphic in place.
  void LoadFromFile(const std::filesystem::path& fileName);

  // Null until a load succeeds.
  TGraphic* Graphic() const { return graphic_.get(); }

 private:
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace tovrin
