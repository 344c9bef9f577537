// Both kinds are a header and a chain of records, each of which states its size. Here the chain is vetted and the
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
constexpr std::size_t PaddingSize = 512;  // more than any record of fixed size
constexpr int PixelsPerInch = 96;

// A drawing's units may be of any fineness, a printer's dots for one. GDI keeps its thin lines at any size, but a
// shrink of the pixels afterwards would lose them.
constexpr std::int64_t LongestSide = 2000;

// A plain metafile without the placeable header has no size but its window's.
constexpr TRect DefaultWindow{0, 0, 640, 480};

enum PlainRecord : std::uint16_t { EndRecord = 0, SetWindowOrigin = 0x020B, SetWindowExtent = 0x020C };

// |to - from| x numerator / denominator, to the nearest pixel.
std::int64_t ScaledExtent(std::int64_t from, std::int64_t to, std::int64_t numerator, std::int64_t denominator) {
  if (numerator <= 0 || numerator > MaxSide || denominator <= 0) RaiseInvalidMetafile();
  return (std::abs(to - from) * numerator + denominator / 2) / denominator;
}

// Reduces a size beyond LongestSide, in its own proportions.
void SetSize(TMetafileImage& image, std::int64_t width, std::int64_t height) {
  const std::int64_t longerSide = std::max({width, height, LongestSide});
  image.Width = static_cast<int>(ScaledExtent(0, width, LongestSide, longerSide));
  image.Height = static_cast<int>(ScaledExtent(0, height, LongestSide, longerSide));
  image.Scale = double{LongestSide} / static_cast<double>(longerSide);
}

ByteView TakeRecord(ByteReader& records, std::uint64_t size, std::size_t leastSize) {
  if (size < leastSize) RaiseInvalidMetafile();
  if (size > records.Left()) throw EReadError();
  return records.Take(static_cast<std::size_t>(size));
}

void Keep(TMetafileImage& image, ByteView record, const std::optional<TRecordReach>& reach) {
  if (!reach) return;
  image.Records.insert(image.Records.end(), record.begin(), record.end());
  image.Reaches.push_back(*reach);
}

// Pads the records, and has the header's field at `sizeAt` give their size in units of `unit` bytes.
void Seal(TMetafileImage& image, std::size_t sizeAt, std::size_t unit) {
  image.Records.resize(image.Records.size() + PaddingSize);
  StoreUnaligned(&image.Records[sizeAt], static_cast<std::uint32_t>(image.Records.size() / unit));
}

// The header is cut down to its fixed fields, less the counts of what it would point to.
void KeepEnhancedRecords(TMetafileImage& image, ByteReader records, unsigned objectCount) {
  const auto take = [&](std::size_t leastSize) {
    const std::uint64_t size = ByteReader(records).U64LE() >> 32;  // behind the type
    if (size % 4 != 0) RaiseInvalidMetafile();
    return TakeRecord(records, size, leastSize);
  };
  const ByteView header = take(EnhancedHeaderSize).first(EnhancedHeaderSize);
  image.Records.assign(header.begin(), header.end());
  StoreUnaligned(&image.Records[4], std::uint32_t{EnhancedHeaderSize});
  std::fill_n(&image.Records[60], 12, 0);  // description and palette

  for (std::uint32_t type = 0; type != EnhancedEndRecord;) {
    const ByteView record = take(8);
    type = ByteReader(record).U32LE();
    Keep(image, record, VetEnhancedRecord(record, objectCount));
  }
  Seal(image, 48, 1);
}

TMetafileImage ReadEnhanced(TStream& stream) {
  const auto header = stream.ReadArray<EnhancedHeaderSize>();
  ByteReader bytes(header);
  bytes.Skip(24);                                                                 // record type and size, bounds
  const TRect frame{bytes.S32LE(), bytes.S32LE(), bytes.S32LE(), bytes.S32LE()};  // hundredths of a millimetre
  if (bytes.U32LE() != EnhancedMagic) RaiseInvalidMetafile();
  bytes.Skip(4);  // version
  const std::uint32_t fileSize = bytes.U32LE();
  bytes.Skip(4);  // record count
  const std::uint16_t objectCount = bytes.U16LE();
  bytes.Skip(14);                                                          // description and palette
  const std::array<std::int64_t, 2> pixels{bytes.S32LE(), bytes.S32LE()};  // of the device it was recorded for
  const std::array<std::int64_t, 2> millimetres{bytes.S32LE(), bytes.S32LE()};

  TMetafileImage image{.Enhanced = true};
  SetSize(image, ScaledExtent(frame.Left, frame.Right, pixels[0], 100 * millimetres[0]),
          ScaledExtent(frame.Top, frame.Bottom, pixels[1], 100 * millimetres[1]));
  stream.Seek(-std::ssize(header));
  KeepEnhancedRecords(image, ByteReader(stream.ReadBytes(fileSize)), objectCount);
  return image;
}

// The picture's window is the first that the records set.
void KeepPlainRecords(TMetafileImage& image, ByteReader records, unsigned objectCount) {
  std::optional<std::pair<int, int>> origin, extent;
  while (true) {
    const ByteView record = TakeRecord(records, std::uint64_t{2} * ByteReader(records).U32LE(), 6);
    Keep(image, record, VetPlainRecord(record, objectCount));
    ByteReader fields(record.subspan(4));
    const std::uint16_t function = fields.U16LE();
    if (function == EndRecord) break;
    if (function != SetWindowOrigin && function != SetWindowExtent) continue;
    const int y = fields.S16LE();
    const int x = fields.S16LE();
    if (auto& point = function == SetWindowOrigin ? origin : extent; !point) point = {x, y};
  }
  const auto [left, top] = origin.value_or(std::pair(0, 0));
  image.Window = extent ? TRect{left, top, left + extent->first, top + extent->second} : DefaultWindow;
  Seal(image, 6, 2);
}

TMetafileImage ReadPlain(TStream& stream) {
  TMetafileImage image{.Records = stream.ReadBytes(PlainHeaderSize)};
  ByteReader header(image.Records);
  const std::uint16_t type = header.U16LE();
  if ((type != 1 && type != 2) || header.U16LE() != PlainHeaderSize / 2) RaiseInvalidMetafile();
  header.Skip(6);  // the version, and a size that writers disagree about
  const std::uint16_t objectCount = header.U16LE();
  image.Records[0] = 1;  // held in memory, not in a file
  KeepPlainRecords(image, ByteReader(stream.ReadBytes(stream.Remaining())), objectCount);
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
  ScaleWindow(image, 1, 1);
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
