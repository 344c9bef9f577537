#include "platform/graphics/Metafile.h"

namespace tovrin {

void PlayMetafileImage(const TMetafileImage& /*image*/, TBitmap& /*target*/, int /*x*/, int /*y*/) {
  throw EInvalidGraphic("Metafiles can be drawn only on Windows");
}

}  // namespace tovrin
