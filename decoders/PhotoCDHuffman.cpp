// The data opens with the Huffman tables: one for luma and, in wide images, one for each chroma plane. Rows follow in
// any order: a sync pattern, a header that names plane and row, and one code for each sample, up to the next sync
// pattern. The header of the row below the last ends the data.
#include "decoders/PhotoCDHuffman.h"

#include <optional>
#include <vector>

#include "colour/SampleScaling.h"

namespace tovrin {
namespace {

constexpr std::size_t SectorSize = 2048;
constexpr int WidestWithoutChroma = 1536;
constexpr unsigned LongestCode = 16;
constexpr unsigned SyncLength = 24;
constexpr std::uint32_t SyncPattern = 0xFFFFFE;

// The next bits of the stream, highest first. It always holds more than a sync pattern.
class BitWindow {
 public:
  explicit BitWindow(TStream& stream) : Stream(stream) { Refill(); }

  std::uint32_t Peek(unsigned count) const { return Bits >> (32 - count); }

  void Skip(unsigned count) {
    Bits <<= count;
    Held -= count;
    Refill();
  }

  std::uint32_t Take(unsigned count) {
    const std::uint32_t value = Peek(count);
    Skip(count);
    return value;
  }

  bool AtSync() const { return Peek(SyncLength) == SyncPattern; }

  void SeekSync() {
    while (!AtSync()) Skip(1);
  }

 private:
  void Refill() {
    for (; Held <= SyncLength; Held += 8) {
      if (Used == Sector.size()) {
        Stream.ReadBuffer(Sector);
        Used = 0;
      }
      Bits |= std::uint32_t{Sector[Used++]} << (24 - Held);
    }
  }

  TStream& Stream;
  std::array<std::uint8_t, SectorSize> Sector{};
  std::size_t Used = SectorSize;
  std::uint32_t Bits = 0;
  unsigned Held = 0;
};

struct Code {
  std::uint8_t length;  // 0 where no code matches
  std::int8_t residual;
};

// The code that the next LongestCode bits begin with.
using CodeTable = std::vector<Code>;

// Nothing if a code is too long.
std::optional<CodeTable> ReadCodeTable(BitWindow& in) {
  CodeTable table(1 << LongestCode);
  for (unsigned entries = in.Take(8) + 1; entries > 0; --entries) {
    const unsigned length = in.Take(8) + 1;
    if (length > LongestCode) return std::nullopt;
    const std::size_t first = in.Take(LongestCode);  // the code, aligned to the left
    const Code code{static_cast<std::uint8_t>(length), static_cast<std::int8_t>(in.Take(8))};

    const std::size_t count = table.size() >> length;
    if (first % count != 0) continue;  // bits beyond its length keep it from ever matching
    for (Code& slot : std::span(table).subspan(first, count))
      if (slot.length == 0) slot = code;
  }
  return table;
}

// Stops at the end of the row, at a sync pattern or at bits that are no code. Answers the count of samples changed.
std::size_t AddResiduals(BitWindow& in, const CodeTable& table, ByteSpan row) {
  std::size_t x = 0;
  for (; x < row.size() && !in.AtSync(); ++x) {
    const Code code = table[in.Peek(LongestCode)];
    if (code.length == 0) break;
    row[x] = ClampToByte(row[x] + code.residual);
    in.Skip(code.length);
  }
  return x;
}

}  // namespace

std::size_t TPCDDecoder::DecodeResiduals(std::array<std::uint8_t*, 3> planes, int stride, int rows) {
  BitWindow in(Stream);
  std::vector<CodeTable> tables(stride > WidestWithoutChroma ? 3 : 1);
  for (CodeTable& table : tables) {
    auto read = ReadCodeTable(in);
    if (!read) return 0;
    table = std::move(*read);
  }

  for (std::size_t added = 0;;) {
    // The window reads ahead, and behind the last header there may be no further sector. So it moves only as far as it
    // must to show the row's number, which follows the rest of the sync pattern and the plane's.
    in.SeekSync();
    in.Skip(16);
    const std::size_t rowNumber = in.Peek(8 + 2 + 13) & 0x1FFF;
    if (rowNumber == Count(rows)) return added;
    in.Skip(SyncLength - 16);
    const std::size_t planeNumber = in.Take(16) >> 14;  // 0 is luma, 2 and 3 are chroma
    if (planeNumber == 1) throw EAbort();

    const std::size_t plane = planeNumber == 0 ? 0 : planeNumber - 1;
    const std::size_t scale = plane == 0 ? 1 : 2;
    const std::size_t y = rowNumber / scale;
    if (plane < tables.size() && y < Count(rows) / scale)
      added += AddResiduals(in, tables[plane], {planes[plane] + y * Count(stride), Count(stride)});
  }
}

std::size_t TPCDDecoder::Decode(const std::uint8_t*& source, std::uint8_t*& /*dest*/, int packedSize,
                                int unpackedSize) {
  return DecodeResiduals(LoadUnaligned<std::array<std::uint8_t*, 3>>(source), packedSize, unpackedSize);
}

}  // namespace tovrin
