#pragma once

#include <cstdint>

namespace tovrin {

// The samples of one pixel, in memory order.
enum TColorModel : std::uint8_t {
  cmUnknown,
  cmIndexed,    // a palette index
  cmGray,       // grey
  cmGrayAlpha,  // grey, alpha
  cmRGB,        // red, green, blue
  cmRGBA,       // red, green, blue, alpha
  cmBGR,        // blue, green, red, as in a bitmap
  cmBGRA,       // blue, green, red, alpha
  cmCMY,        // cyan, magenta, yellow
  cmCMYK,       // cyan, magenta, yellow, black
  cmCIELab,     // L*, a*, b*
  cmYCbCr,      // luma, blue difference, red difference
  cmPhotoYCC,   // luma, C1, C2 of the Photo-CD encoding
};

}  // namespace tovrin
