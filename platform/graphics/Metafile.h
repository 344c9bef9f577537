#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/MetafileRecords.h"

namespace tovrin {

// A list of GDI calls, and the size at which it is meant to be seen.
struct TMetafileImage {
  bool Enhanced = false;
  TByteArray Records;                 // the header, the records that have been vetted, and padding
  std::vector<TRecordReach> Reaches;  // one for each record behind the header
  TRect Window;                       // the logical area that a plain metafile draws in
  int Width = 0, Height = 0;
  double Scale = 1;  // of this size to the one that it was recorded for

  bool Reduced() const { return Scale < 1; }
};

// Plays the records over a 32-bit bitmap. Each system has its own source file: without GDI it raises EInvalidGraphic.
void PlayMetafileImage(const TMetafileImage& image, TBitmap& target, int x, int y);

// A Windows metafile, placeable or not, or an enhanced metafile.
class TMetafile final : public TGraphic {
 public:
  int Width() const override { return Image.Width; }
  int Height() const override { return Image.Height; }

  void LoadFromStream(TStream& stream) override;
  void Draw(TCanvas& canvas, int x, int y) const override;

 private:
  TMetafileImage Image;
};

}  // namespace tovrin
