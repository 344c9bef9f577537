// PNG stores each byte of a row as its difference from a prediction, made from the bytes at the same place in the
// pixels to the left, above, and above left. Outside the image those are 0.
#pragma once

#include "platform/graphics/Bytes.h"

namespace tovrin {

// Restores a row in place. `previous` is as long as `line`, and a pixel is 1, 2, 3, 4, 6 or 8 bytes. False for a filter
// type that does not exist.
[[nodiscard]] bool UnfilterRow(int filterType, ByteSpan line, ByteView previous, int bytesPerPixel);

}  // namespace tovrin
