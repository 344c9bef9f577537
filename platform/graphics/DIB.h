// Device-independent bitmaps, as Windows and OS/2 store them in bitmap files and icons.
#pragma once

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// Reads a bitmap file, with or without its file header.
TBitmap ReadBitmapFile(TStream& stream);

// Reads an icon's colour bitmap and leaves the stream at its mask. The header's height counts both.
TBitmap ReadIconBitmap(TStream& stream);

// Reads the 1-bit mask that follows it.
TBitmap ReadIconMask(TStream& stream, int width, int height);

}  // namespace tovrin
