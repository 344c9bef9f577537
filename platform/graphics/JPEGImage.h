#pragma once

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// A baseline or progressive JPEG file in colour, grey or CMYK, as a 32-bit bitmap.
class TJPEGImage final : public TBitmap {
 public:
  void LoadFromStream(TStream& stream) override;
};

}  // namespace tovrin
