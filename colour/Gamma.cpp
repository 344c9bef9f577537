// The gamma table, which takes a sample from the gamma of its file to that of the screen.
#include <cmath>

#include "colour/ExactArithmetic.h"
#include "colour/GraphicColor.h"

namespace tovrin {
namespace {

constexpr float DefaultFileGamma = 1.0F;
constexpr float DefaultScreenGamma = 2.2F;

// Writes entries 0 to `maxInput`.
void FillGammaTable(TGammaTable& table, float fileGamma, float screenGamma, int maxInput, int maxOutput) {
  WithExactArithmetic([&] {
    const Extended file = fileGamma > 0 ? fileGamma : DefaultFileGamma;
    const Extended screen = screenGamma > 0 ? screenGamma : DefaultScreenGamma;
    const Extended exponent = static_cast<float>(1 / (file * screen));
    table[0] = 0;  // also where a huge gamma has made the exponent 0
    for (int i = 1; i <= maxInput; ++i) {
      const Extended level = std::pow(static_cast<Extended>(i) / maxInput, exponent);
      table[i] = static_cast<std::uint8_t>(RoundWithin(level * maxOutput, 0, maxOutput));
    }
  });
}

}  // namespace

const TGammaTable& TColorManager::DefaultGammaTable() {
  static const TGammaTable Table = [] {
    TGammaTable table{};
    FillGammaTable(table, DefaultFileGamma, DefaultScreenGamma, 255, 255);
    return table;
  }();
  return Table;
}

void TColorManager::SetGammaCorrection(float fileGamma, float screenGamma) {
  FillGammaTable(gammaLookup_, fileGamma, screenGamma, MaxTableIndex(Source.SampleBits),
                 MaxTableIndex(Target.SampleBits));
}

}  // namespace tovrin
