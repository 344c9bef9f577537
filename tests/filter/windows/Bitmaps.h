// Pictures for the filter to play.
#pragma once

#include "tests/support/Pictures.h"

namespace tovrin::test {

inline const Picture Quartered{{Red, Green}, {Blue, White}};

inline Bytes BitmapFile(const Picture& picture) {
  const std::size_t width = picture.front().size(), height = picture.size();
  // Pixels start at 54, behind headers of 14 and 40 bytes. The positive height means that the
  // bottom row comes first, and 32-bit rows need no padding.
  Bytes file = Join("BM", LE32(54 + 4 * width * height), LE32(0), LE32(54), LE32(40), LE32(width), LE32(height),
                    LE16(1), LE16(32), Bytes(24));
  for (auto row = picture.rbegin(); row != picture.rend(); ++row)
    for (const std::uint32_t color : *row) Append(file, LE32(color));
  return file;
}

}  // namespace tovrin::test
