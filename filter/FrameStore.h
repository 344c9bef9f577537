// From a picture to the 32-bit bitmap that every frame copies, and from there into a frame.
#pragma once

#include <filesystem>

#include "platform/graphics/Bitmap.h"

namespace tovrin {

// A picture with a longer side than this is shrunk.
inline constexpr int MaxFrameSide = 2000;

// The picture on white, shrunk if need be. Raises EInvalidGraphic if that leaves no pixel.
TBitmap MakeFrame(TGraphic&& graphic);

// MakeFrame of a file, read through the picture registry. Raises whatever its reader raises.
TBitmap LoadFrame(const std::filesystem::path& fileName);

enum class RowOrder { BottomUp, TopDown };

// Copies the frame's rows into a buffer whose rows are `stride` pixels apart, and leaves the pixels between them alone.
// Answers false, and writes nothing, if they do not fit.
[[nodiscard]] bool CopyFrame(const TBitmap& frame, ByteSpan buffer, std::int64_t stride, RowOrder order);

}  // namespace tovrin
