// The base of everything that loads from a file and draws itself.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/graphics/Streams.h"

namespace tovrin {

class TBitmap;
class TCanvas;

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  bool operator==(const TRect&) const = default;
};

enum TProgressStage : std::uint8_t { psStarting, psRunning, psEnding };

struct TProgress {
  TProgressStage Stage = psStarting;
  int Percent = 0;
  bool Redraw = false;
  TRect Area;
  std::string_view Text;
};

class TGraphic {
 public:
  virtual ~TGraphic() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }

  // Loads the picture that begins at the stream's position.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void LoadFromFile(const std::filesystem::path& fileName);

  // Draws the picture at its natural size with its top left corner at (x, y).
  virtual void Draw(TCanvas& canvas, int x, int y) const = 0;

  // The picture as it looks drawn on white, in a bitmap of any format. The graphic is spent afterwards, which lets it
  // hand over its own pixels instead of copying them.
  virtual TBitmap Flatten() &&;

  void Progress(const TProgress& progress) const {
    if (OnProgress) OnProgress(progress);
  }

  // Must not throw: stages also end while an exception passes.
  std::function<void(const TProgress&)> OnProgress;

 protected:
  TGraphic() = default;
  TGraphic(const TGraphic&) = default;
  TGraphic(TGraphic&&) = default;
  TGraphic& operator=(const TGraphic&) = default;
  TGraphic& operator=(TGraphic&&) = default;
};

// Stands for a class of graphics. There is one for each class, so references compare by address.
struct TGraphicClass {
  std::unique_ptr<TGraphic> (*Create)();
};

template <class Graphic>
inline constexpr TGraphicClass ClassOf{[]() -> std::unique_ptr<TGraphic> { return std::make_unique<Graphic>(); }};

}  // namespace tovrin
