/*
 * Carries an image from a file's header to the rows of a bitmap, as the part that the format
 * readers share. BeginLoad resets the state and calls the reader's own ReadProperties, which fills
 * ImageProperties. From these SetUpConversion prepares ColorManager, and once the bitmap has its
 * format and size, ConvertRow writes one row at a time into it. Progress goes out through Report,
 * with ProgressArea as the strip that was last drawn. Helpers for tables, palettes and errors
 * complete it.
 */
#include "readers/Rastrel.h"

#include <exception>

#include "decoders/GraphicCompression.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

// Rounds to the nearest: 2 of 3 gives (200 + 1) / 3 = 67. `total` must not be 0.
int Percent(int done, int total) { return static_cast<int>((std::int64_t{100} * done + total / 2) / total); }

template <class Number>
std::vector<Number> ReadTable(TStream& stream, std::uint64_t count) {
  // Checked first, so that a count beyond the stream's data fails before memory is taken for it.
  stream.Require(count * sizeof(Number));
  std::vector<Number> table(BlockSize({count, sizeof(Number)}) / sizeof(Number));
  stream.ReadBuffer({reinterpret_cast<std::uint8_t*>(table.data()), table.size() * sizeof(Number)});
  return table;
}

// A bitmap has no 2-bit and no 16-bit samples, and its colours are blue first.
TSampleLayout BitmapLayoutFor(TSampleLayout source) {
  // Only a lone 2-bit sample is widened to 4; 16 bits become 8, and other depths stay.
  const int bits = source.Bits == 16 ? 8 : source.Bits == 2 && source.Count == 1 ? 4 : source.Bits;
  switch (source.Model) {
    case cmGrayAlpha: return {cmIndexed, bits, 1};
    case cmRGB: return {cmBGR, bits, source.Count};
    case cmRGBA: return {cmBGRA, bits, source.Count};
    case cmCMYK:
    case cmCIELab:
    case cmYCbCr:
    // The count is fixed at 3 because the source may have more, such as the four inks of CMYK.
    case cmPhotoYCC: return {cmBGR, bits, 3};
    default: return {source.Model, bits, source.Count};
  }
}

}  // namespace

void RaiseInvalidGraphic(const std::string& message) { throw EInvalidGraphic(message); }

void RaiseInvalidGraphicFmt(std::string_view message, std::initializer_list<std::string_view> arguments) {
  RaiseInvalidGraphic(Format(message, arguments));
}

void RaiseInvalidImage(std::string_view format) { RaiseInvalidGraphicFmt(GraphicStrings::InvalidImage, {format}); }

void RaiseInvalidColorFormat(std::string_view format) {
  RaiseInvalidGraphicFmt(GraphicStrings::InvalidColorFormat, {format});
}

void RaiseInvalidPalette(std::string_view format) { RaiseInvalidGraphicFmt(GraphicStrings::InvalidPalette, {format}); }

void RaiseCorruptData(std::string_view format) { RaiseInvalidGraphicFmt(GraphicStrings::CompressionError, {format}); }

void RaiseUnsupportedCompression(std::string_view format) {
  RaiseInvalidGraphicFmt(GraphicStrings::UnsupportedFeature, {GraphicStrings::CompressionScheme, format});
}

// Swaps unconditionally, which takes a machine with the low byte first: the bytes 01 02 load as
// 0x0201 and become 0x0102, or 258.
void SwapWords(std::span<std::uint16_t> data) {
  for (std::uint16_t& word : data) word = __builtin_bswap16(word);
}

void SwapLongs(std::span<std::uint32_t> data) {
  for (std::uint32_t& value : data) value = SwapLong(value);
}

std::vector<std::uint16_t> ReadBigEndianWords(TStream& stream, std::uint64_t count) {
  auto table = ReadTable<std::uint16_t>(stream, count);
  SwapWords(table);
  return table;
}

TCardinalArray ReadBigEndianLongs(TStream& stream, std::uint64_t count) {
  auto table = ReadTable<std::uint32_t>(stream, count);
  SwapLongs(table);
  return table;
}

// Only a shortfall in the output counts as an error; packed bytes left over are not looked at.
void DecodeWhole(TDecoder& decoder, ByteView packed, ByteSpan target) {
  if (decoder.DecodeInto(packed, target) < target.size()) throw EReadError();
}

TPlaneRows::TPlaneRows(int planeCount, std::size_t rowSize)
    : RowSize(rowSize), Bytes(BlockSize({rowSize, static_cast<std::uint64_t>(planeCount)})) {
  // Starts keeps plain addresses, so the rows must not move afterwards.
  for (int plane = 0; plane < planeCount; ++plane) Starts.push_back((*this)[plane].data());
}

void TRastrelGraphic::Assign(const TBitmap& source) {
  // A source that is not a reader has no properties to give, and those already here stay.
  if (const auto* reader = dynamic_cast<const TRastrelGraphic*>(&source)) ImageProperties = reader->ImageProperties;
  TBitmap::Assign(source);
}

bool TRastrelGraphic::IsFileLoadable(const std::filesystem::path& fileName) const {
  TFileStream stream(fileName);
  return IsStreamLoadable(stream);
}

bool TRastrelGraphic::IsStreamLoadable(TStream& /*stream*/) const { return false; }

// Readers call this first, so nothing of an earlier image remains, and a gamma of 1 stands for a
// file that names none.
bool TRastrelGraphic::ReadProperties(TStream& /*stream*/, std::uint32_t /*imageIndex*/) {
  ImageProperties = {.ImageGamma = 1};
  return false;
}

bool TRastrelGraphic::TestHeader(TStream& stream, std::size_t headerSize, const std::function<bool(ByteReader)>& test) {
  // A stream with nothing behind the header is refused as well: 26 bytes are too few for a 26-byte
  // header.
  if (stream.Remaining() <= headerSize) return false;
  const TByteArray header = stream.ReadBytes(headerSize);
  // Goes back before the test runs, so the stream is in place whatever the test does.
  stream.Seek(-std::ssize(header));
  return test(ByteReader(header));
}

bool TRastrelGraphic::BeginLoad(TStream& stream, std::uint32_t imageIndex) {
  Clear();
  // Flags and gamma set for an earlier image would otherwise affect this one.
  ColorManager = {};
  StartPosition = stream.Position();
  CurrentStream = &stream;
  const bool recognised = ReadProperties(stream, imageIndex);
  // The strip is one row high and as wide as the image, so it has to wait for ReadProperties.
  ProgressArea = {0, 0, ImageProperties.Width, 1};
  return recognised;
}

// Offsets count from where the image starts. With a start of 100 and a size of 1000, 899 passes
// and 900 fails, as no byte is left there.
void TRastrelGraphic::RequireOffsets(const TCardinalArray& offsets) {
  for (const std::uint32_t offset : offsets)
    if (StartPosition + offset >= CurrentStream->Size()) throw EReadError();
}

void TRastrelGraphic::SetStoredLayout(TSampleLayout layout) {
  ImageProperties.ColorModel = layout.Model;
  ImageProperties.BitsPerSample = static_cast<std::uint8_t>(layout.Bits);
  ImageProperties.SamplesPerPixel = static_cast<std::uint8_t>(layout.Count);
  ImageProperties.BitsPerPixel =
      static_cast<std::uint8_t>(ImageProperties.BitsPerSample * ImageProperties.SamplesPerPixel);
}

TSampleLayout TRastrelGraphic::StoredLayout() const {
  return {ImageProperties.ColorModel, ImageProperties.BitsPerSample, ImageProperties.SamplesPerPixel};
}

std::uint64_t TRastrelGraphic::StoredSize() const {
  CheckPictureSize(ImageProperties.Width, ImageProperties.Height);
  return std::uint64_t{PackedRowSize(ImageProperties.Width, ImageProperties.BitsPerPixel)} * ImageProperties.Height;
}

// Leaves the bitmap alone and only answers the format, so callers can still refuse the image
// before SetPixelFormat. Attributes must be set by now, since the byte order is taken from them.
TPixelFormat TRastrelGraphic::SetUpConversion(TSampleLayout source) {
  const TSampleLayout target = BitmapLayoutFor(source);
  ColorManager.SetSourceSampleBits(source.Bits);
  ColorManager.SetTargetSampleBits(target.Bits);
  ColorManager.SetSourceSampleCount(source.Count);
  ColorManager.SetTargetSampleCount(target.Count);
  ColorManager.SetSourceColorModel(source.Model);
  ColorManager.SetTargetColorModel(target.Model);
  ColorManager.SourceFlags.Set(cfSwapSampleBytes, ImageProperties.Attributes.Has(iaBigEndian));
  return ColorManager.QueryPixelFormat(TColorManager::TargetSide);
}

void TRastrelGraphic::CorrectGamma(float fileGamma) {
  constexpr float ScreenGamma = 2.2F;
  ColorManager.SetGammaCorrection(fileGamma, ScreenGamma);
  ColorManager.TargetFlags.Include(cfGammaCorrect);
  ImageProperties.Attributes.Include(iaGammaPresent);
}

TPalette TRastrelGraphic::PaletteOfPlanes(ByteView block, TPaletteLayout layout, std::string_view format) const {
  const std::size_t componentSize = layout == plPlanar16x3 ? 2 : 1;
  // A remainder is ignored: 768 and 770 bytes both give 256 colours, with planes at 0, 256 and
  // 512. Less than one full colour raises an error.
  const std::size_t count = block.size() / componentSize / 3;
  if (count == 0) RaiseInvalidPalette(format);
  const auto plane = [&](std::size_t i) { return block.data() + i * count * componentSize; };
  return ColorManager.BuildColorPalette(std::array{plane(0), plane(1), plane(2)}, layout,
                                        static_cast<std::uint32_t>(count), false);
}

void TRastrelGraphic::ConvertRow(TSampleSources planes, int y) {
  ColorManager.ConvertPixelRow(planes, ScanLine(y).data(), Width(), AllPixels);
}

void TRastrelGraphic::Report(TProgressStage stage, int percent, bool redraw, std::string_view text) const {
  Progress({stage, percent, redraw, ProgressArea, text});
}

void TRastrelGraphic::ReportStep(int done, int total) const { Report(psRunning, Percent(done, total)); }

// Reports the strip before moving it, so one call for each row, from the top down, keeps it on the
// row just done.
void TRastrelGraphic::ReportRow(int done, int total) {
  Report(psRunning, Percent(done, total), true);
  MoveProgressAreaDown();
}

void TRastrelGraphic::MoveProgressAreaDown() {
  ++ProgressArea.Top;
  ++ProgressArea.Bottom;
}

TRastrelGraphic::TStage::TStage(TRastrelGraphic& reader, const char* name, TStageEnding ending)
    : Reader(reader), Ending(ending), ExceptionsAtStart(std::uncaught_exceptions()) {
  Reader.Report(psStarting, 0, false, name);
}

// Comparing with the count from the start, not with 0, tells failure from success even for a stage
// opened while another exception is being handled by a destructor.
TRastrelGraphic::TStage::~TStage() {
  if (Ending.AlsoOnFailure || std::uncaught_exceptions() == ExceptionsAtStart)
    Reader.Report(psEnding, Ending.AsComplete ? 100 : 0, Ending.AsComplete);
}

}  // namespace tovrin
