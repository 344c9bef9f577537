#pragma once

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// Resamples a rectangle of any bitmap into a rectangle of a 32-bit one. Both lie inside their bitmaps, and the source
// has at least two columns. The fourth bytes stay as they are, and so does a destination with a side below
// SmallestStretchedSide.
void StretchBilinear(const TBitmap& src, TBitmap& dst, int srcX, int srcY, int srcW, int srcH, int dstX, int dstY,
                     int dstW, int dstH);

inline constexpr int SmallestStretchedSide = 3;

}  // namespace tovrin
