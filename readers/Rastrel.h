// The image library: the base class of its readers, and their registration.
#pragma once

#include "colour/GraphicColor.h"
#include "common/GraphicStrings.h"
#include "common/ImageProperties.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {

// Enter the forty extensions in the picture registry, and withdraw them. A repeated call does nothing.
void RegisterReaderFormats();
void UnregisterReaderFormats();

[[noreturn]] void RaiseInvalidGraphic(const std::string& message);
[[noreturn]] void RaiseInvalidGraphicFmt(std::string_view message, std::initializer_list<std::string_view> arguments);

// The refusals that most readers have, with the format's short name.
[[noreturn]] void RaiseInvalidImage(std::string_view format);
[[noreturn]] void RaiseInvalidColorFormat(std::string_view format);
[[noreturn]] void RaiseInvalidPalette(std::string_view format);
[[noreturn]] void RaiseCorruptData(std::string_view format);
[[noreturn]] void RaiseUnsupportedCompression(std::string_view format);

// Reverse the bytes of each 16- or 32-bit value.
void SwapWords(std::span<std::uint16_t> data);
void SwapLongs(std::span<std::uint32_t> data);
constexpr std::uint32_t SwapLong(std::uint32_t value) { return __builtin_bswap32(value); }

// Tables of numbers stored high byte first. They raise EReadError before they allocate.
std::vector<std::uint16_t> ReadBigEndianWords(TStream& stream, std::uint64_t count);
TCardinalArray ReadBigEndianLongs(TStream& stream, std::uint64_t count);

constexpr float PerInch(float perCentimetre) { return static_cast<float>(perCentimetre * 2.54); }

// The samples of one pixel.
struct TSampleLayout {
  TColorModel Model = cmUnknown;
  int Bits = 0;
  int Count = 0;
};

// A bitmap that fills itself from one format's files. A load that fails leaves it in whatever state it had reached.
class TRastrelGraphic : public TBitmap {
 public:
  // Also copies the properties of another reader.
  void Assign(const TBitmap& source) override;

  bool IsFileLoadable(const std::filesystem::path& fileName) const;

  // Tests the format's signature at the stream's position, and leaves the position as it was.
  virtual bool IsStreamLoadable(TStream& stream) const;

  // Reads the header of one of the stream's images into ImageProperties; false if the stream is not of this format.
  virtual bool ReadProperties(TStream& stream, std::uint32_t imageIndex);

  TColorManager ColorManager;
  TImageProperties ImageProperties;

 protected:
  // How a stage reports its end.
  struct TStageEnding {
    bool AlsoOnFailure;
    bool AsComplete;  // with 100 percent and a redraw
  };
  static constexpr TStageEnding EndsOnSuccess{false, false};
  static constexpr TStageEnding EndsAlways{true, false};

  // Reports the start of a stage when it is made, and its end when it goes.
  class TStage {
   public:
    TStage(TRastrelGraphic& reader, const char* name, TStageEnding ending = EndsOnSuccess);
    TStage(const TStage&) = delete;
    TStage& operator=(const TStage&) = delete;
    ~TStage();

   private:
    TRastrelGraphic& Reader;
    TStageEnding Ending;
    int ExceptionsAtStart;
  };

  // The frame of a content test: more than `headerSize` bytes must remain, and `test` must accept the first of them.
  static bool TestHeader(TStream& stream, std::size_t headerSize, const std::function<bool(ByteReader)>& test);

  // Forgets the last load and reads the properties of the image at the stream's position.
  bool BeginLoad(TStream& stream, std::uint32_t imageIndex = 0);

  // Raises EReadError unless every one of these offsets lies inside the stream.
  void RequireOffsets(const TCardinalArray& offsets);

  // Moves CurrentStream to an offset from the start of the image.
  void SeekTo(std::uint64_t offset) { CurrentStream->SetPosition(StartPosition + static_cast<std::int64_t>(offset)); }

  // The colour model, the sample depth and the sample count of ImageProperties, and with them the bits of a pixel.
  void SetStoredLayout(TSampleLayout layout);
  TSampleLayout StoredLayout() const;

  // The bytes of all the image's samples, unpacked. A size beyond the limits raises EInvalidGraphic.
  std::uint64_t StoredSize() const;

  // Sets ColorManager up to convert such samples to the nearest thing that a bitmap holds, and answers its format.
  TPixelFormat SetUpConversion(TSampleLayout source);

  // Has ColorManager correct the file's gamma for the screen.
  void CorrectGamma(float fileGamma);

  // The palette of a block that holds all the reds, then the greens, then the blues, as bytes or as words.
  // A block without a whole colour is refused in the name of `format`.
  TPalette PaletteOfPlanes(ByteView block, TPaletteLayout layout, std::string_view format) const;

  // Gives the bitmap the size in ImageProperties.
  void SizeBitmap() { SetSize(ImageProperties.Width, ImageProperties.Height); }

  // Converts a whole row, given as interleaved samples or as one pointer for each plane, into scan line y.
  void ConvertRow(TSampleSources planes, int y);
  void ConvertRow(const std::uint8_t* samples, int y) { ConvertRow(std::array{samples}, y); }

  void Report(TProgressStage stage, int percent = 0, bool redraw = false, std::string_view text = {}) const;
  // Work that shows nothing yet.
  void ReportStep(int done, int total) const;
  // A finished row, after which ProgressArea moves down.
  void ReportRow(int done, int total);
  void MoveProgressAreaDown();

  // The usual last stage: transfer(i) for each of the image's rows, with a report after each.
  template <class Transfer>
  void TransferRows(Transfer transfer, TStageEnding ending = EndsOnSuccess) {
    const TStage stage(*this, GraphicStrings::Transfering, ending);
    if (Empty()) return;  // a million rows of no pixels cost a file nothing
    for (int i = 0; i < ImageProperties.Height; ++i) {
      transfer(i);
      ReportRow(i, ImageProperties.Height);
    }
  }

  std::int64_t StartPosition = 0;
  TStream* CurrentStream = nullptr;  // valid only during a load
  TRect ProgressArea;
};

// One row of each of up to four planes of samples.
class TPlaneRows {
 public:
  TPlaneRows(int planeCount, std::size_t rowSize);
  TPlaneRows(const TPlaneRows&) = delete;
  TPlaneRows& operator=(const TPlaneRows&) = delete;

  int Count() const { return static_cast<int>(Starts.size()); }
  ByteSpan operator[](int plane) { return ByteSpan(Bytes).subspan(plane * RowSize, RowSize); }
  TSampleSources Sources() const { return Starts; }

 private:
  std::size_t RowSize;
  TByteArray Bytes;
  std::vector<const std::uint8_t*> Starts;
};

class TDecoder;

// Fills the whole of `target` from packed data. Data that falls short raises EReadError.
void DecodeWhole(TDecoder& decoder, ByteView packed, ByteSpan target);

}  // namespace tovrin
