/*
 * Loads a graphic from a named file, and flattens one by drawing it on a new white bitmap.
 */
#include "platform/graphics/Graphic.h"

#include "platform/graphics/Canvas.h"

namespace tovrin {

void TGraphic::LoadFromFile(const std::filesystem::path& fileName) {
  TFileStream stream(fileName);
  LoadFromStream(stream);
}

TBitmap TGraphic::Flatten() && {
  TBitmap flat(Width(), Height(), pf32bit);
  TCanvas(flat).Draw(0, 0, *this);
  return flat;
}

}  // namespace tovrin
