#pragma once

#include <cstdint>

#include "common/FlagSet.h"

namespace tovrin {

enum TConversionFlag : std::uint8_t {
  cfHasAlpha,            // either side: alpha follows the colour samples; set from the model when a converter is chosen
  cfGammaCorrect,        // target: RGB rows and palettes pass through the gamma table
  cfSwapSampleBytes,     // source: 16-bit samples are stored high byte first
  cfLabLightnessScaled,  // source: L* is stored as 0 to 255 instead of 0 to 100
  cfLabChromaUnsigned,   // source: a* and b* are stored with an offset of 128 instead of a sign
};
using TConversionFlags = FlagSet<TConversionFlag>;

}  // namespace tovrin
