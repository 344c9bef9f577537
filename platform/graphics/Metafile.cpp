// Both kinds are a header and a chain of records, each of which states its size. Here the chain is checked and the
// picture's size worked out; GDI does the drawing.
#include "platform/graphics/Metafile.h"

#include <cstdlib>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

constexpr std::uint32_t PlaceableMagic = 0x9AC6CDD7;
constexpr std::uint32_t EnhancedMagic = 0x464D4520;  // " EMF"
constexpr std::uint32_t EnhancedHeaderRecord = 1;
constexpr std::uint32_t EnhancedEndRecord = 14;
constexpr std::size_t EnhancedHeaderSize = 88;
constexpr std::size_t PlainHeaderSize = 18;
constexpr int PixelsPerInch = 96;

// A plain metafile without the placeable header has no size but its window's, in units that may be of any fineness.
constexpr TRect DefaultWindow{0, 0, 640, 480};
constexpr int LongestUnplacedSide = 2000;

enum PlainRecord : std::uint16_t { EndRecord = 0, SetWindowOrigin = 0x020B, SetWindowExtent = 0x020C };

[[noreturn]] void RaiseInvalidMetafile() { throw EInvalidGraphic(TMetafile::InvalidMetafile); }

// |to - from| x numerator / denominator, to the nearest pixel.
std::int64_t ScaledExtent(std::int64_t from, std::int64_t to, std::int64_t numerator, std::int64_t denominator) {
  if (numerator <= 0 || numerator > MaxSide || denominator <= 0) RaiseInvalidMetafile();
  return (std::abs(to - from) * numerator + denominator / 2) / denominator;
}

void SetSize(TMetafileImage& image, std::int64_t width, std::int64_t height) {
  CheckPictureSize(width, height);
  image.Width = static_cast<int>(width);
  image.Height = static_cast<int>(height);
}

// The rest of a record of `size` bytes, of which the first `taken` have been read.
ByteReader TakeRecord(ByteReader& records, std::uint64_t size, std::size_t taken) {
  if (size < taken) RaiseInvalidMetafile();
  if (size - taken > records.Left()) throw EReadError();
  return ByteReader(records.Take(static_cast<std::size_t>(size - taken)));
}

void CheckEnhancedRecords(ByteReader records) {
  for (std::uint32_t type = 0; type != EnhancedEndRecord;) {
    type = records.U32LE();
    const std::uint32_t size = records.U32LE();
    if (size % 4 != 0) RaiseInvalidMetafile();
    TakeRecord(records, size, 8);
  }
}

TMetafileImage ReadEnhanced(TStream& stream) {
  const auto header = stream.ReadArray<EnhancedHeaderSize>();
  ByteReader bytes(header);
  bytes.Skip(24);                                                                 // record type and size, bounds
  const TRect frame{bytes.S32LE(), bytes.S32LE(), bytes.S32LE(), bytes.S32LE()};  // hundredths of a millimetre
  if (bytes.U32LE() != EnhancedMagic) RaiseInvalidMetafile();
  bytes.Skip(4);  // version
  const std::uint32_t fileSize = bytes.U32LE();
  bytes.Skip(20);                                                          // counts and description
  const std::array<std::int64_t, 2> pixels{bytes.S32LE(), bytes.S32LE()};  // of the device it was recorded for
  const std::array<std::int64_t, 2> millimetres{bytes.S32LE(), bytes.S32LE()};

  TMetafileImage image{.Enhanced = true};
  SetSize(image, ScaledExtent(frame.Left, frame.Right, pixels[0], 100 * millimetres[0]),
          ScaledExtent(frame.Top, frame.Bottom, pixels[1], 100 * millimetres[1]));
  stream.Seek(-std::ssize(header));
  image.Records = stream.ReadBytes(fileSize);
  CheckEnhancedRecords(ByteReader(image.Records));
  return image;
}

// Checks the chain of records and answers the first window that they set.
TRect WalkPlainRecords(ByteReader records) {
  std::optional<std::pair<int, int>> origin, extent;
  records.Skip(PlainHeaderSize);
  while (true) {
    const std::uint64_t words = records.U32LE();
    const std::uint16_t function = records.U16LE();
    ByteReader arguments = TakeRecord(records, 2 * words, 6);
    if (function == EndRecord) break;
    if (function != SetWindowOrigin && function != SetWindowExtent) continue;
    const int y = arguments.S16LE();
    const int x = arguments.S16LE();
    if (auto& point = function == SetWindowOrigin ? origin : extent; !point) point = {x, y};
  }
  if (!extent) return DefaultWindow;
  const auto [left, top] = origin.value_or(std::pair(0, 0));
  return {left, top, left + extent->first, top + extent->second};
}

TMetafileImage ReadPlain(TStream& stream) {
  const auto header = stream.ReadArray<PlainHeaderSize>();
  ByteReader bytes(header);
  const std::uint16_t type = bytes.U16LE();
  if ((type != 1 && type != 2) || bytes.U16LE() != PlainHeaderSize / 2) RaiseInvalidMetafile();

  // Writers disagree about what the header's size counts, so it is set from the data.
  stream.Seek(-std::ssize(header));
  TMetafileImage image{.Records = stream.ReadBytes(stream.Remaining() & ~std::uint64_t{1})};
  StoreUnaligned(&image.Records[6], static_cast<std::uint32_t>(image.Records.size() / 2));
  image.Window = WalkPlainRecords(ByteReader(image.Records));
  return image;
}

void ScaleWindow(TMetafileImage& image, int pixels, int units) {
  const TRect& window = image.Window;
  SetSize(image, ScaledExtent(window.Left, window.Right, pixels, units),
          ScaledExtent(window.Top, window.Bottom, pixels, units));
}

TMetafileImage ReadPlaceable(TStream& stream) {
  const auto header = stream.ReadArray<22>();
  ByteReader bytes(header);
  bytes.Skip(6);  // magic and handle
  const TRect bounds{bytes.S16LE(), bytes.S16LE(), bytes.S16LE(), bytes.S16LE()};
  const int unitsPerInch = bytes.U16LE();

  TMetafileImage image = ReadPlain(stream);
  image.Window = bounds;
  ScaleWindow(image, PixelsPerInch, unitsPerInch != 0 ? unitsPerInch : PixelsPerInch);
  return image;
}

TMetafileImage ReadUnplaced(TStream& stream) {
  TMetafileImage image = ReadPlain(stream);
  const TRect& window = image.Window;
  const int longerSide = std::max(std::abs(window.Right - window.Left), std::abs(window.Bottom - window.Top));
  ScaleWindow(image, std::min(longerSide, LongestUnplacedSide), longerSide);
  return image;
}

}  // namespace

void TMetafile::LoadFromStream(TStream& stream) {
  const std::uint32_t first = stream.ReadU32LE();
  stream.Seek(-4);
  if (first == EnhancedHeaderRecord) Image = ReadEnhanced(stream);
  else if (first == PlaceableMagic) Image = ReadPlaceable(stream);
  else Image = ReadUnplaced(stream);
}

void TMetafile::Draw(TCanvas& canvas, int x, int y) const { PlayMetafileImage(Image, canvas.Bitmap(), x, y); }

}  // namespace tovrin
