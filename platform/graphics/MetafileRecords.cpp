// The numbers in the checks are offsets from the start of a record. Records of fixed size need no check of their own:
// the last is followed by enough padding for GDI to read it whole.
#include "platform/graphics/MetafileRecords.h"

#include <bit>
#include <cstdlib>

#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

using Offset = std::uint64_t;

void Require(bool sound) {
  if (!sound) RaiseInvalidMetafile();
}

// Each check raises unless what it names lies inside the record. Widths are in bytes, 2 or 4.
class Record {
 public:
  Record(ByteView bytes, unsigned objectCount) : Bytes(bytes), ObjectCount(objectCount) {}

  // Grows as Sized and Points read their fields. The caller gets it only once the whole record has
  // passed.
  TRecordReach Reach;

  Offset Size() const { return Bytes.size(); }

  // Answers the offset behind the array.
  Offset Array(Offset at, std::uint64_t count, std::uint64_t itemSize) const {
    // The division keeps a huge count from overflowing a product, and the first test keeps the
    // subtraction from wrapping. With 32 bytes left and items of 8, a count of 4 passes and 5
    // raises.
    Require(at <= Size() && (itemSize == 0 || count <= (Size() - at) / itemSize));
    return at + count * itemSize;
  }

  std::uint32_t Unsigned(Offset at, unsigned width) const {
    // The field is checked as an array of one item, so the reads below cannot run past the record.
    Array(at, 1, width);
    ByteReader field(Bytes.subspan(static_cast<std::size_t>(at)));
    return width == 2 ? field.U16LE() : field.U32LE();
  }
  std::int32_t Signed(Offset at, unsigned width) const {
    // A field of two bytes has its sign extended: 0xFFFF becomes -1, not 65535.
    return width == 2 ? static_cast<std::int16_t>(Unsigned(at, 2)) : static_cast<std::int32_t>(Unsigned(at, 4));
  }
  std::uint32_t Word(Offset at) const { return Unsigned(at, 2); }
  std::uint32_t Long(Offset at) const { return Unsigned(at, 4); }

  void Object(Offset at, unsigned width) const { Require(Unsigned(at, width) < ObjectCount); }

  void ObjectOrStock(Offset at) const {
    constexpr std::uint32_t FirstStockObject = 0x80000000, StockObjectCount = 20;
    // The unsigned subtraction tests both ends of the range at once. 0x80000005 gives 5 and passes
    // as a stock object, while index 3 wraps round to 0x80000003 and has to be below the object
    // count instead.
    if (Long(at) - FirstStockObject >= StockObjectCount) Object(at, 4);
  }

  // With any style but solid, hollow and hatched, GDI takes a field of the brush for a pointer.
  void BrushStyle(Offset at, unsigned width) const { Require(Unsigned(at, width) <= 2); }

  void Sized(Offset at, unsigned width) {
    // Sizes may be negative, and only their magnitude counts. INT32_MIN has no positive
    // counterpart in 32 bits, so it is raised by one before std::abs.
    Reach.Size = std::max(Reach.Size, std::abs(std::max(Signed(at, width), -INT32_MAX)));
  }

  void Extent(Offset at, unsigned width) {
    Sized(at, width);
    Sized(at + width, width);
  }

  enum Order { XFirst, YFirst };
  Offset Points(Offset at, std::uint64_t count, unsigned width, Order order = XFirst) {
    // The whole run is checked before the first point is read. Each point then widens the area:
    // (3, 9) and (-2, 4) give left -2, top 4, right 3 and bottom 9. With no points the area stays
    // as it was.
    const Offset end = Array(at, count, Offset{2} * width);
    for (; at < end; at += Offset{2} * width) {
      int x = Signed(at, width), y = Signed(at + width, width);
      if (order == YFirst) std::swap(x, y);
      const TRect area = Reach.Area.value_or(TRect{x, y, x, y});
      Reach.Area = {std::min(area.Left, x), std::min(area.Top, y), std::max(area.Right, x), std::max(area.Bottom, y)};
    }
    // What follows the points in the record starts here, which is how VetShape finds the point
    // types of PolyDraw.
    return end;
  }

  // A count of points for each polygon, then all the points. Answers how many those are.
  std::uint64_t Polygons(Offset at, std::uint64_t count, unsigned countWidth, unsigned pointWidth) {
    // The end of the counts is also the start of the points. The sum has 64 bits, so large counts
    // cannot wrap round to a small total that would pass the check in Points.
    const Offset end = Array(at, count, countWidth);
    std::uint64_t points = 0;
    for (; at < end; at += countWidth) points += Unsigned(at, countWidth);
    Points(end, points, pointWidth);
    return points;
  }

  // Two numbers that count pixels of a bitmap.
  void InBitmap(Offset at) const {
    // Negative numbers are allowed up to the same magnitude. Widening comes before std::abs so
    // that INT32_MIN is measured correctly.
    for (const Offset field : {at, at + 4}) Require(std::abs(std::int64_t{Signed(field, 4)}) <= MaxSide);
  }

  // A width and a height, neither negative.
  void Border(Offset at, unsigned width) {
    Require(Signed(at, width) >= 0 && Signed(at + width, width) >= 0);
    Extent(at, width);
  }

  // A bitmap's header and colour table, and its rows, which follow unless they have an offset of their own. Answers the
  // size of the rows, or 0 if they are packed.
  Offset Bitmap(Offset at, std::uint32_t usage, std::optional<Offset> rowsAt = {},
                std::optional<std::uint32_t> rowCount = {}) const {
    // The values are those of the header's compression field, so the order must stay.
    enum Coding { Plain, RLE8, RLE4, BitFields };
    const std::uint32_t headerSize = Long(at), depth = Word(at + 14), coding = Long(at + 16);
    // A negative height means that the rows run from top to bottom; the amount of data is the
    // same.
    const std::int64_t width = Signed(at + 4, 4), height = std::abs(std::int64_t{Signed(at + 8, 4)});
    Require(headerSize >= 40 && width > 0 && height > 0 && Word(at + 12) == 1 && coding <= BitFields && usage <= 1);
    // This leaves 1, 4, 8, 16, 24 and 32 bits a pixel. Zero fails because it has no bit set.
    Require(depth == 24 || (depth <= 32 && depth != 2 && std::has_single_bit(depth)));
    if (coding == BitFields)
      Require(depth % 16 == 0 && usage == 0 && Long(at + 40) != 0 && Long(at + 44) != 0 && Long(at + 48) != 0);
    CheckPictureSize(width, height);

    // Behind a header of 40 bytes the three colour masks take 12 bytes before the colour table. A
    // longer header has them inside, at the same offsets from its start, so nothing is skipped.
    const Offset table = Array(at + headerSize, coding == BitFields && headerSize == 40 ? 3 : 0, 4);
    // A count of zero stands for a full table at up to 8 bits a pixel, so 4 bits mean 16 colours.
    // At greater depths it means no table.
    const std::uint32_t colors = Long(at + 32) == 0 && depth <= 8 ? 1U << depth : Long(at + 32);
    Require(colors <= 256);
    // The argument of value_or is worked out in either case, so the colour table is checked even
    // when the rows lie elsewhere.
    const Offset rows = rowsAt.value_or(Array(table, colors, usage == 0 ? 4 : 2));  // colours, or palette indices
    if (coding != RLE8 && coding != RLE4)
      return Array(rows, rowCount.value_or(height), 4 * DivideRoundingUp(width * depth, 32)) - rows;
    // The length of packed rows does not follow from the dimensions, so the size stated in the
    // header is checked instead.
    Array(rows, Long(at + 20), 1);
    return 0;
  }

 private:
  ByteView Bytes;
  unsigned ObjectCount;
};

struct TypeRange {
  unsigned first, last;
};

bool Contains(std::span<const TypeRange> ranges, unsigned type) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](TypeRange range) { return type >= range.first && type <= range.last; });
}

namespace enhanced {

// Settings, transformations, clipping by rectangles, and paths: nothing but numbers.
constexpr std::array<TypeRange, 6> PlainNumbers{{{9, 26}, {28, 36}, {52, 53}, {57, 68}, {115, 115}, {120, 120}}};

// clang-format off
enum Type {
  // A name without a number continues from the one before it, so the order within each run is part
  // of the file format: Polygon is 3 and PolyBezier16 is 85. VetShape also relies on the 16-bit
  // variants starting at PolyBezier16.
  PolyBezier = 2, Polygon, Polyline, PolyBezierTo, PolylineTo, PolyPolyline, PolyPolygon,
  MoveTo = 27,
  SelectObject = 37, CreatePen, CreateBrush, DeleteObject, AngleArc, Ellipse, Rectangle, RoundRect, Arc, Chord, Pie,
  SelectPalette, CreatePalette, SetPaletteEntries, ResizePalette,
  LineTo = 54, ArcTo, PolyDraw,
  Comment = 70, FillRegion, FrameRegion, InvertRegion, PaintRegion, SelectClipRegion,
  BitBlt, StretchBlt, MaskBlt, PlgBlt, SetDIBitsToDevice, StretchDIBits, CreateFont, TextOutA, TextOutW,
  PolyBezier16, Polygon16, Polyline16, PolyBezierTo16, PolylineTo16, PolyPolyline16, PolyPolygon16, PolyDraw16,
  CreateMonoBrush, CreatePatternBrush, ExtCreatePen, PolyTextOutA, PolyTextOutW,
  SmallTextOut = 108, AlphaBlend = 114, TransparentBlt = 116, GradientFill = 118,
};
// clang-format on

bool VetShape(Record& record, unsigned type) {
  // The enum places the variants with two-byte coordinates from PolyBezier16 on. Other types may
  // get a width here too, but their cases do not use it.
  const unsigned width = type >= PolyBezier16 ? 2 : 4;
  switch (type) {
    case MoveTo:
    case LineTo: record.Points(8, 1, 4); break;
    case AngleArc:
      record.Points(8, 1, 4);
      record.Sized(16, 4);
      break;
    case Ellipse:
    case Rectangle:
    case RoundRect:
    case Arc:
    case Chord:
    case Pie:
    case ArcTo: record.Points(8, 2, 4); break;
    case PolyBezier:
    case Polygon:
    case Polyline:
    case PolyBezierTo:
    case PolylineTo:
    case PolyBezier16:
    case Polygon16:
    case Polyline16:
    case PolyBezierTo16:
    case PolylineTo16: record.Points(28, record.Long(24), width); break;
    case PolyDraw:
    // Points answers the offset behind the last point, where one type byte for each point begins.
    // Four points of two-byte coordinates end at 28 + 16 = 44, so the types take bytes 44 to 47.
    case PolyDraw16: record.Array(record.Points(28, record.Long(24), width), record.Long(24), 1); break;
    case PolyPolyline:
    case PolyPolygon:
    case PolyPolyline16:
    // The record states the total number of points as well as a count for each polygon. The two
    // must agree, since a reader may go by either.
    case PolyPolygon16: Require(record.Polygons(32, record.Long(24), 4, width) == record.Long(28)); break;
    default: return false;
  }
  return true;
}

// The offset and size of a bitmap's header, then those of its rows.
Offset VetBitmap(const Record& record, Offset at, Offset usageAt, std::optional<std::uint32_t> rowCount = {}) {
  // The stated extents of header and rows must lie inside the record. Bitmap then works out from
  // the header what the rows really need, so a stated size that is too small does not hide missing
  // rows.
  record.Array(record.Long(at), record.Long(at + 4), 1);
  record.Array(record.Long(at + 8), record.Long(at + 12), 1);
  return record.Bitmap(record.Long(at), record.Long(usageAt), record.Long(at + 8), rowCount);
}

bool VetObject(Record& record, unsigned type) {
  switch (type) {
    case SelectObject:
    // Selecting may name a stock object, which has no place in the file's own table. Hence the
    // early return, past the index check at the end.
    case SelectPalette: record.ObjectOrStock(8); return true;
    case CreatePen: record.Sized(16, 4); break;
    case ExtCreatePen:
      record.Sized(32, 4);
      record.BrushStyle(36, 4);
      record.Array(52, record.Long(48), 4);
      break;
    case CreateBrush: record.BrushStyle(12, 4); break;
    case CreateMonoBrush:
    case CreatePatternBrush: VetBitmap(record, 16, 12); break;
    case CreateFont: record.Extent(12, 4); break;
    case CreatePalette: record.Array(16, record.Word(14), 4); break;
    case SetPaletteEntries: record.Array(20, record.Long(16), 4); break;
    case ResizePalette:
    case DeleteObject: break;
    default: return false;
  }
  // The types that break out of the switch name the object they create, change or delete at offset
  // 8. It must be below the count in the file's header.
  record.Object(8, 4);
  return true;
}

bool VetRegion(Record& record, unsigned type) {
  // Region data has a header of 32 bytes, with the number of rectangles 8 bytes in, and then 16
  // bytes for each rectangle. Two rectangles thus need 64 bytes. The stated size and the count are
  // checked separately, as neither implies the other.
  const auto region = [&](Offset sizeAt, Offset at) {
    record.Array(at, record.Long(sizeAt), 1);
    record.Array(at + 32, record.Long(at + 8), 16);
  };
  switch (type) {
    case FillRegion:
      record.Object(28, 4);
      region(24, 32);
      break;
    case FrameRegion:
      record.Object(28, 4);
      record.Border(32, 4);
      region(24, 40);
      break;
    case InvertRegion:
    case PaintRegion: region(24, 28); break;
    case SelectClipRegion:
      // A size of zero means that no region data follows, so there is no header to check.
      if (record.Long(8) != 0) region(8, 16);
      break;
    default: return false;
  }
  return true;
}

void VetGradient(Record& record) {
  constexpr std::uint32_t Triangles = 2;
  const std::uint32_t vertexCount = record.Long(24);
  // The mesh starts where the vertices end: with 3 vertices, at 36 + 48 = 84.
  const Offset mesh = record.Array(36, vertexCount, 16);
  for (Offset vertex = 36; vertex < mesh; vertex += 16) record.Points(vertex, 1, 4);
  // A triangle has three vertex indices of 4 bytes, a rectangle two.
  const Offset end = record.Array(mesh, record.Long(28), record.Long(32) == Triangles ? 12 : 8);
  // Indices count from zero, so one equal to the vertex count already points behind the last
  // vertex.
  for (Offset at = mesh; at < end; at += 4) Require(record.Long(at) < vertexCount);
}

void VetTransfer(Record& record, unsigned type) {
  const bool blends = type == AlphaBlend || type == TransparentBlt;
  // Without a bitmap header there is no source to check. The two blending calls do not get this
  // way out, so their source is vetted even if the offset is zero.
  if (!blends && record.Long(84) == 0) return;  // only a brush
  record.Extent(32, 4);
  record.InBitmap(44);
  // BitBlt copies without stretching, and its record has no source size at this offset.
  if (type != BitBlt) record.InBitmap(100);
  // For run-length coded rows the answer is 0, which the check below turns into a refusal when
  // blending.
  const Offset rowsSize = VetBitmap(record, 84, 80);
  // For blending, the rows are copied by their stated size into a bitmap made from the header.
  Require(!blends || (rowsSize != 0 && rowsSize == record.Long(96)));
}

bool VetPixels(Record& record, unsigned type) {
  switch (type) {
    case BitBlt:
    case StretchBlt:
    case AlphaBlend:
    case TransparentBlt: VetTransfer(record, type); break;
    case MaskBlt:
      // The source comes first and the mask second, each with its own usage field just before its
      // offsets.
      VetBitmap(record, 84, 80);
      VetBitmap(record, 112, 108);
      break;
    case PlgBlt:
      VetBitmap(record, 96, 92);
      VetBitmap(record, 124, 120);
      break;
    // The record may hold just some of the bitmap's rows. If the header says 100 rows and the
    // field at 72 says 10, only 10 have to be present.
    case SetDIBitsToDevice: VetBitmap(record, 48, 64, record.Long(72)); break;
    case StretchDIBits:
      record.InBitmap(32);
      record.InBitmap(40);
      record.Extent(72, 4);
      if (record.Long(48) != 0) VetBitmap(record, 48, 64);
      break;
    case GradientFill: VetGradient(record); break;
    default: return false;
  }
  return true;
}

bool VetText(const Record& record, unsigned type) {
  constexpr std::uint32_t SmallLetters = 0x200, SpacedInBothDirections = 0x2000;
  const auto text = [&](Offset at) {
    // The block starts at the reference point, but the offsets in it for the string and the
    // spacing count from the start of the record.
    const std::uint32_t count = record.Long(at + 8), spacing = record.Long(at + 36);
    record.Array(record.Long(at + 12), count, type == TextOutW || type == PolyTextOutW ? 2 : 1);
    // An offset of zero means that there is no spacing. Otherwise each character has one distance
    // of 4 bytes, or two when it is spaced in both directions.
    if (spacing != 0) record.Array(spacing, count, (record.Long(at + 16) & SpacedInBothDirections) != 0 ? 8 : 4);
  };
  switch (type) {
    case TextOutA:
    case TextOutW: text(36); break;
    case PolyTextOutA:
    case PolyTextOutW:
      // The blocks are 40 bytes apart, so the third starts at 120. An inflated count needs no
      // check beforehand: the first block that leaves the record raises.
      for (Offset i = 0; i < record.Long(36); ++i) text(40 + 40 * i);
      break;
    // The flag says that the characters are stored in one byte each instead of two.
    case SmallTextOut: record.Array(36, record.Long(16), (record.Long(20) & SmallLetters) != 0 ? 1 : 2); break;
    default: return false;
  }
  return true;
}

// Such a file has its drawing in comments, for GDI+ alone, and would come out blank.
bool AnnouncesGDIPlusOnly(const Record& comment) {
  constexpr std::uint32_t Signature = 0x2B464D45, Header = 0x4001, AlsoForGDI = 1;  // "EMF+"
  // The size comes first because a short comment is no error, and reading its missing fields would
  // raise.
  return comment.Size() >= 20 && comment.Long(12) == Signature && comment.Word(16) == Header &&
         (comment.Word(18) & AlsoForGDI) == 0;
}

}  // namespace enhanced

namespace plain {

// Settings, windows, clipping by rectangles, fills: nothing but numbers.
constexpr std::array<TypeRange, 20> PlainNumbers{
    {{0x000, 0x000}, {0x01E, 0x01E}, {0x035, 0x035}, {0x102, 0x108}, {0x127, 0x127}, {0x12E, 0x12E}, {0x139, 0x139},
     {0x149, 0x149}, {0x201, 0x201}, {0x209, 0x20F}, {0x211, 0x211}, {0x220, 0x220}, {0x231, 0x231}, {0x410, 0x410},
     {0x412, 0x412}, {0x415, 0x416}, {0x419, 0x419}, {0x41F, 0x41F}, {0x548, 0x548}, {0x61D, 0x61D}}};

// clang-format off
enum Type {
  SetPaletteEntries = 0x037, CreatePalette = 0x0F7, InvertRegion = 0x12A, PaintRegion, SelectClipRegion, SelectObject,
  CreateDIBBrush = 0x142, DeleteObject = 0x1F0, CreatePatternBrush = 0x1F9, LineTo = 0x213, MoveTo, FillRegion = 0x228,
  SelectPalette = 0x234, CreatePen = 0x2FA, CreateFont, CreateBrush, Polygon = 0x324, Polyline, Ellipse = 0x418,
  Rectangle = 0x41B, FrameRegion = 0x429, AnimatePalette = 0x436, TextOut = 0x521, PolyPolygon = 0x538,
  RoundRect = 0x61C, CreateRegion = 0x6FF, Arc = 0x817, Pie = 0x81A, Chord = 0x830, DeviceBitBlt = 0x922,
  BitBlt = 0x940, ExtTextOut = 0xA32, DeviceStretchBlt = 0xB23, StretchBlt = 0xB41, SetDIBitsToDevice = 0xD33,
  StretchDIBits = 0xF43,
};
// clang-format on

// The arguments of a call are stored last first.
bool VetShape(Record& record, unsigned type) {
  // Arguments start at 6, behind a size of four bytes and a function number of two. In RoundRect
  // the corner size precedes the box, which moves it to 10; in the arcs two points do, which moves
  // it to 14.
  switch (type) {
    case MoveTo:
    case LineTo: record.Points(6, 1, 2, Record::YFirst); break;
    case Ellipse:
    case Rectangle: record.Points(6, 2, 2, Record::YFirst); break;
    case RoundRect: record.Points(10, 2, 2, Record::YFirst); break;
    case Arc:
    case Pie:
    case Chord: record.Points(14, 2, 2, Record::YFirst); break;
    case Polygon:
    // These points are an array and not separate arguments, so x comes first here.
    case Polyline: record.Points(8, record.Word(6), 2); break;
    case PolyPolygon: record.Polygons(8, record.Word(6), 2, 2); break;
    case TextOut: record.Array(8, record.Word(6), 1); break;
    case ExtTextOut: record.Array(14, record.Word(10), 1); break;
    default: return false;
  }
  return true;
}

// A band is a count of edges, its top and bottom, the edges, and the count again.
void VetRegion(const Record& record) {
  Offset band = 28;
  // Two counts, top and bottom make four words besides the edges. A band with 2 edges takes 6
  // words, or 12 bytes, so the one after a first band at 28 starts at 40.
  for (std::uint32_t left = record.Word(16); left > 0; --left) band = record.Array(band, record.Word(band) + 4, 2);
}

bool VetObject(Record& record, unsigned type) {
  switch (type) {
    case SelectObject:
    case SelectPalette:
    case SelectClipRegion:
    case DeleteObject:
    case InvertRegion:
    // These name an existing object. The creating records below carry no index, so they have
    // nothing to compare with the object count.
    case PaintRegion: record.Object(6, 2); break;
    case FillRegion:
    case FrameRegion:
      record.Object(6, 2);
      // The region and the brush are both objects from the table, so both indices are checked.
      record.Object(8, 2);
      if (type == FrameRegion) record.Border(10, 2);
      break;
    case CreatePen: record.Sized(8, 2); break;
    case CreateFont: record.Extent(6, 2); break;
    case CreateBrush: record.BrushStyle(6, 2); break;
    case CreateDIBBrush: record.Bitmap(10, record.Word(8)); break;
    case CreatePalette:
    case SetPaletteEntries:
    case AnimatePalette: record.Array(10, record.Word(8), 4); break;
    case CreateRegion: VetRegion(record); break;
    default: return false;
  }
  return true;
}

bool VetPixels(Record& record, unsigned type) {
  switch (type) {
    case BitBlt:
      // A record of up to 24 bytes has no room for a bitmap and paints with the brush alone.
      if (record.Size() > 24) record.Bitmap(22, 0);
      break;
    case StretchBlt:
      if (record.Size() <= 28) break;  // only a brush
      record.Extent(18, 2);
      record.Bitmap(26, 0);
      break;
    case StretchDIBits:
      record.Extent(20, 2);
      record.Bitmap(28, record.Word(10));
      break;
    // The empty argument leaves the rows directly behind the colour table; the last one limits
    // them to the number that the record holds.
    case SetDIBitsToDevice: record.Bitmap(24, record.Word(6), {}, record.Word(8)); break;
    // These hold pixels in the layout of some other machine's display.
    case DeviceBitBlt:
    case DeviceStretchBlt:
    // Answering false would merely drop the record and leave a gap in the picture. Raising refuses
    // the whole file.
    case CreatePatternBrush: RaiseInvalidMetafile();
    default: return false;
  }
  return true;
}

}  // namespace plain
}  // namespace

std::optional<TRecordReach> VetEnhancedRecord(ByteView bytes, unsigned objectCount) {
  using namespace enhanced;
  Record record(bytes, objectCount);
  const unsigned type = record.Long(0);
  // This has to come first, because no function below accepts a comment: it would be dropped
  // without a word and the drawing lost.
  Require(type != Comment || !AnnouncesGDIPlusOnly(record));
  // Each function answers false for a type that it does not handle, so the next is tried, and
  // raises if the type is its own but the contents are wrong. A type that none of them knows ends
  // in nullopt, and the record is left out of the picture.
  if (VetShape(record, type) || VetObject(record, type) || VetRegion(record, type) || VetPixels(record, type) ||
      VetText(record, type) || Contains(PlainNumbers, type))
    return record.Reach;
  return std::nullopt;
}

std::optional<TRecordReach> VetPlainRecord(ByteView bytes, unsigned objectCount) {
  using namespace plain;
  Record record(bytes, objectCount);
  const unsigned type = record.Word(4);
  // Text has no function of its own here, as VetShape covers it. An unknown type gives nullopt,
  // just as in an enhanced metafile.
  if (VetShape(record, type) || VetObject(record, type) || VetPixels(record, type) || Contains(PlainNumbers, type))
    return record.Reach;
  return std::nullopt;
}

}  // namespace tovrin
