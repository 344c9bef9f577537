#pragma once

#include "readers/TIFFGraphic.h"

namespace tovrin {

// The TIFF preview of an Encapsulated PostScript file. The PostScript itself is not interpreted.
class TEPSGraphic final : public TTIFFGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  void LoadFromStream(TStream& stream) override;
};

}  // namespace tovrin
