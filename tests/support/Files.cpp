/*
 * Builds complete image files in memory, for tests to hand to the readers. Content is put together
 * first where a header has to state its size or offset, and the header is then joined in front of
 * it. Larger files nest: PspWriter puts channels into a layer, the layer into a bank and the bank
 * into a file, and the metafile writers wrap a list of records. PspWriter's methods read its
 * fields on each call, so version, size and depth must be set before the first block is built and
 * stay the same until the file is done.
 */
#include "tests/support/Files.h"

namespace tovrin::test {
namespace {

// The raster operation PATCOPY, which fills a rectangle with the selected brush and needs no
// source bitmap.
constexpr std::uint32_t PatternCopy = 0x00F00021;

// Join keeps the low byte of each number, so 0x123456 becomes 12 34 56 00, red first.
Bytes ColorRef(std::uint32_t color) { return Join(color >> 16, color >> 8, color, 0); }

Bytes Rect32(const TRect& rect) { return Join(LE32(rect.Left), LE32(rect.Top), LE32(rect.Right), LE32(rect.Bottom)); }

}  // namespace

Bytes CelFile(int width, int height, const Bytes& colors, const Bytes& pixels) {
  return Join(Resized(Join(LE16(0x9119), LE16(width), LE16(height), LE32(0), 8, 0), 32), Resized(colors, 768), pixels);
}

// A row's length counts the zero that ends it: three bytes of packets are stored as 4, the
// packets, 0.
Bytes CutFile(int width, const std::vector<Bytes>& rows) {
  Bytes file = Join(LE16(width), LE16(rows.size()), LE16(0));
  for (const Bytes& row : rows) Append(file, Join(LE16(row.size() + 1), row, 0));
  return file;
}

// The header holds the last index rather than the count, so there must be at least one triple.
Bytes CutPaletteFile(const Bytes& colors) {
  Bytes file = Resized(Join("AH", Bytes(10), LE16(colors.size() / 3 - 1)), 40);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // A colour takes six bytes and may not straddle a 512-byte block. With fewer than six left,
    // the rest of the block stays zero: the first holds 78 colours, from byte 40 to 508, and the
    // 79th starts at 512.
    if (i % 3 == 0 && file.size() % 512 > 506) file.resize(file.size() / 512 * 512 + 512);
    Append(file, Join(colors[i], 0x01));  // the high byte means nothing
  }
  return Resized(file, file.size() / 512 * 512 + 512);
}

Bytes EpsFile(const Bytes& tiff) {
  const std::string_view program = "%!PS-Adobe-3.0 EPSF-3.0\n";
  // The header is 30 bytes long, so the program starts at 30 and the TIFF right behind it, at 54.
  return Join(LE32(0xC6D3D0C5), LE32(30), LE32(program.size()), Bytes(8), LE32(30 + program.size()), LE32(tiff.size()),
              LE16(0xFFFF), program, tiff);
}

Bytes PhotoCDFile(int rotation, const std::function<int(int, int, int)>& sample) {
  // Only the low two bits carry the rotation. The others are set, so a reader has to mask them
  // off.
  Bytes file = Patched(Patched(Bytes(8192), 2048, Join("PCD_IPI")), 3586, Join(0xFC | rotation));
  const auto row = [&](int plane, int width, int y) {
    for (int x = 0; x < width; ++x) Append(file, sample(plane, x, y));
  };
  // Each pass writes two full rows of plane 0 and a half-width row of planes 1 and 2, or 3 * width
  // bytes. The image 192 wide fills 18 sectors from sector 4 and ends at 22, before the next
  // starts at 23, so the resize only ever pads.
  for (const auto& [width, sector] : {std::pair(192, 4), {384, 23}, {768, 96}}) {
    file.resize(std::size_t{2048} * sector);
    for (int y = 0; y < width / 3; ++y) {
      row(0, width, 2 * y);
      row(0, width, 2 * y + 1);
      row(1, width / 2, y);
      row(2, width / 2, y);
    }
  }
  return file;
}

Bytes RlaFile(const RlaHeader& header, const std::vector<std::vector<Bytes>>& rows) {
  // The columns run from 5 to 4 + width, both included, so a reader must subtract the left edge to
  // get the width.
  Bytes file = Join(Bytes(8), BE16(5), BE16(4 + header.width), BE16(header.bottom), BE16(header.top), Bytes(4),
                    BE16(header.colors), BE16(header.mattes), BE16(0), BE16(0xFFFE), header.gamma);
  file = Patched(Patched(Resized(file, 740 + 4 * rows.size()), 580, Join(header.space)), 658, BE16(header.depth));
  for (std::size_t i = rows.size(); i-- > 0;) {  // last first, so that the offsets matter
    // The offset must be stored before the row is appended, while the file's size is still the
    // row's start.
    std::ranges::copy(BE32(file.size()), &file[740 + 4 * i]);
    for (const Bytes& channel : rows[i]) Append(file, Join(BE16(channel.size()), channel));
  }
  return file;
}

// The length covers the content alone, and version 3 has four more bytes in front of it.
Bytes PspWriter::Block(int id, const Bytes& content) const {
  return Join("~BK", 0, LE16(id), Bytes(version == 3 ? 4 : 0), LE32(content.size()), content);
}

Bytes PspWriter::Palette(const Bytes& quads) const {
  return Block(2, Join(version == 3 ? Bytes() : LE32(8), LE32(quads.size() / 4), quads));
}

Bytes PspWriter::Channel(int type, const Bytes& data, int bitmapType) const {
  // Outside version 3 a chunk starts with its own size, that field included: 4 + 4 + 4 + 2 + 2 =
  // 16. The unpacked size is one byte per pixel, multiplied in 64 bits so that large dimensions
  // don't overflow an int.
  return Block(5, Join(version == 3 ? Bytes() : LE32(16), LE32(data.size()), LE32(std::uint64_t{1} * width * height),
                       LE16(bitmapType), LE16(type), data));
}

Bytes PspWriter::Layer(const std::vector<Bytes>& channels, int type) const {
  // The 127 below is 4 + 2 + 4 + 115 + 2, and the 10 is 4 + 4 + 2, so both must change with the
  // fields they cover.
  const Bytes information = Resized(Join(type), 115), counts = Join(LE16(1), LE16(channels.size()));
  Bytes content = version == 3 ? Join(Bytes(256), information, counts)
                               : Join(LE32(127), LE16(4), "Name", information, 0, 0, LE32(10), counts, 0, 0);
  for (const Bytes& channel : channels) Append(content, channel);
  return Block(4, content);
}

Bytes PspWriter::File(const Bytes& blocks) const {
  const Bytes attributes =
      Join(LE32(width), LE32(height), Number(std::bit_cast<std::uint64_t>(28.35), 8, std::endian::little), 2,
           LE16(compression), LE16(depth), Bytes(6), gray ? 1 : 0, Bytes(14));
  return Join(Resized(Join("Paint Shop Pro Image File\n\x1A"), 32), LE16(version), LE16(0),
              Block(0, Join(version == 3 ? Bytes() : LE32(46), attributes)), blocks);
}

Bytes PspWriter::File(const Bytes& blocksBefore, const std::vector<Bytes>& channels) const {
  return File(Join(blocksBefore, Block(3, Layer(channels))));
}

// Sizes count 16-bit words, including the three of size and function, so arguments must have an
// even length.
Bytes WmfRecord(int function, const Bytes& arguments) {
  return Join(LE32(3 + arguments.size() / 2), LE16(function), arguments);
}

Bytes WmfFile(int width, int height, const std::vector<FilledRect>& rects) {
  Bytes records = Join(WmfRecord(0x020B, Bytes(4)), WmfRecord(0x020C, Join(LE16(height), LE16(width))));
  // A new object takes the lowest free handle, and none is deleted here, so the brushes are
  // numbered 0, 1, 2 in order of creation. Arguments are stored last first, hence height before
  // width and top before left.
  for (int brush = 0; const auto& [rect, color] : rects) {
    Append(records, WmfRecord(0x02FC, Join(LE16(0), ColorRef(color), LE16(0))));
    Append(records, WmfRecord(0x012D, LE16(brush++)));
    Append(records, WmfRecord(0x061D, Join(LE32(PatternCopy), LE16(rect.Bottom - rect.Top),
                                           LE16(rect.Right - rect.Left), LE16(rect.Top), LE16(rect.Left))));
  }
  // The total of 12 words is 9 for this header and 3 for the closing record. The other 9 is the
  // largest record, the fill.
  return Join(LE16(1), LE16(9), LE16(0x300), LE32(12 + records.size() / 2), LE16(rects.size()), LE32(9), LE16(0),
              records, WmfRecord(0, {}));
}

Bytes PlaceableHeader(const TRect& bounds, int unitsPerInch) {
  return Join(LE32(0x9AC6CDD7), LE16(0), LE16(bounds.Left), LE16(bounds.Top), LE16(bounds.Right), LE16(bounds.Bottom),
              LE16(unitsPerInch), Bytes(6));
}

Bytes EmfRecord(int type, const Bytes& arguments) { return Join(LE32(type), LE32(8 + arguments.size()), arguments); }

// For a device of four pixels to the millimetre.
Bytes EmfFile(int width, int height, const std::vector<FilledRect>& rects, const Bytes& moreRecords) {
  Bytes records;
  // Handle 0 belongs to the metafile itself, so brushes count from 1.
  for (int brush = 1; const auto& [rect, color] : rects) {
    Append(records, EmfRecord(39, Join(LE32(brush), LE32(0), ColorRef(color), LE32(0))));
    Append(records, EmfRecord(37, LE32(brush++)));
    // Here the last two members hold width and height, not right and bottom.
    const TRect placeAndSize{rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top};
    Append(records, EmfRecord(76, Join(Rect32(rect), Rect32(placeAndSize), LE32(PatternCopy), Bytes(56))));
  }
  Append(records, Join(moreRecords, EmfRecord(14, Join(LE32(0), LE32(16), LE32(20)))));
  // The frame is in hundredths of a millimetre, 25 to a pixel, and the bounds include their last
  // pixel: a width of 10 gives 0 to 9 and a frame of 250.
  return Join(EmfRecord(1, Join(Rect32({0, 0, width - 1, height - 1}), Rect32({0, 0, 25 * width, 25 * height}), " EMF",
                                LE32(0x10000), LE32(88 + records.size()), LE32(2 + 3 * rects.size()),
                                LE32(1 + rects.size()), Bytes(12), Rect32({1000, 1000, 250, 250}))),
              records);
}

}  // namespace tovrin::test
