#pragma once

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// A baseline or progressive JPEG file in colour, grey or CMYK, as a 32-bit bitmap. A large one that is not CMYK
// has 24 bits a pixel instead.
class TJPEGImage final : public TBitmap {
 public:
  void LoadFromStream(TStream& stream) override;
};

}  // namespace tovrin
