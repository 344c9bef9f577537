// A row is a series of runs that alternate in colour, white first. A run is any number of make-up codes, for multiples
// of 64, and one terminating code for the rest. Each colour has codes of its own.
#include "decoders/Fax.h"

#include <optional>

#include "decoders/BitReader.h"
#include "decoders/FaxCodes.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

using CodeReader = BitReader<BitOrder::HighFirst>;

// The sum of the codes up to one that is no make-up code; nothing if the data ends first.
inline std::optional<std::int64_t> ReadRun(CodeReader& in, bool white) {
  const fax::CodeTable& table = white ? fax::WhiteCodes : fax::BlackCodes;
  for (std::int64_t run = 0;;) {
    const fax::Code code = table[in.Peek(fax::LongestCode)];
    if (!in.Has(code.length)) return std::nullopt;
    in.Skip(code.length);
    run += code.run;
    if (code.run < fax::MakeUpStep) return run;
  }
}

// Moves behind the next end-of-line code, which fill bits may have lengthened. False if there is none.
bool SeekEndOfLine(CodeReader& in) {
  for (std::size_t zeros = 0; in.Has(1);) {
    const bool one = in.Peek(1) != 0;
    in.Skip(1);
    if (one && zeros >= fax::EndOfLineCode.size() - 1) return true;
    zeros = one ? 0 : zeros + 1;
  }
  return false;
}

// Paints runs into one white row. A run is cut at the end of the row.
class RowPainter {
 public:
  RowPainter(ByteSpan row, std::uint32_t width)
      : Bytes(row.data()), Width(static_cast<std::uint32_t>(std::min<std::uint64_t>(width, row.size() * 8ULL))) {}

  // Answers whether the row is complete.
  bool PutRun(std::uint64_t length, bool white) {
    const std::uint32_t start = X;
    X += static_cast<std::uint32_t>(std::min<std::uint64_t>(length, Width - X));
    if (!white && X > start) Blacken(start, X - 1);
    return X == Width;
  }

 private:
  void Blacken(std::uint32_t first, std::uint32_t last) {
    const auto head = static_cast<std::uint8_t>(0xFF >> first % 8);
    const auto tail = static_cast<std::uint8_t>(0xFF << (7 - last % 8));
    std::uint8_t* firstByte = Bytes + first / 8;
    std::uint8_t* lastByte = Bytes + last / 8;
    if (firstByte == lastByte) {
      *firstByte |= head & tail;
    } else {
      *firstByte |= head;
      std::fill(firstByte + 1, lastByte, 0xFF);
      *lastByte = tail;
    }
  }

  std::uint8_t* Bytes;
  std::uint32_t Width;
  std::uint32_t X = 0;
};

// Calls `readRow` for one row after the other, until it answers that the data has run out.
template <class ReadRow>
std::size_t ForEachRow(ByteSpan rows, std::uint32_t width, ReadRow readRow) {
  const auto rowSize = static_cast<std::size_t>(DivideRoundingUp(width, 8));
  ByteWriter out(rows);
  while (rowSize > 0 && !out.Full()) {
    const std::size_t produced = out.Written();
    if (!readRow(RowPainter(out.Take(rowSize), width))) return produced;
  }
  return out.Written();
}

}  // namespace

std::size_t TCCITTDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  std::ranges::fill(unpacked, 0);
  if (!ReverseBitOrder) return UnpackRows(packed, unpacked);

  TByteArray reversed(packed.size());
  std::ranges::transform(packed, reversed.begin(), ReverseBits);
  return UnpackRows(reversed, unpacked);
}

std::size_t TCCITTFax3Decoder::UnpackRows(ByteView codes, ByteSpan rows) const {
  if (CodingOptions & TwoDimensionalCoding) return 0;

  CodeReader in(codes);
  bool atRowStart = false;
  return ForEachRow(rows, RowWidth, [&](RowPainter row) {
    if (!atRowStart && !SeekEndOfLine(in)) return false;
    for (bool white = true;; white = !white) {
      const auto run = ReadRun(in, white);
      if (!run) return false;
      if (*run < 0 || row.PutRun(*run, white)) {
        atRowStart = *run == fax::EndOfLine;
        return true;
      }
    }
  });
}

std::size_t TCCITTMHDecoder::UnpackRows(ByteView codes, ByteSpan rows) const {
  CodeReader in(codes);
  return ForEachRow(rows, RowWidth, [&](RowPainter row) {
    in.Align(WordAlignedRows ? 2 : 1);
    for (bool white = true;; white = !white) {
      const auto run = ReadRun(in, white);
      if (!run) return false;
      if (*run > 0 && row.PutRun(*run, white)) return true;
    }
  });
}

}  // namespace tovrin
