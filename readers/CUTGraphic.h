#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// Dr. Halo pictures. Loaded by name, they take their colours from the ".pal" file beside them.
class TCUTGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;
  void LoadFromFile(const std::filesystem::path& fileName) override;

 private:
  void LoadPalette();

  std::filesystem::path PaletteFileName;
};

}  // namespace tovrin
