// A row is a series of runs that alternate in colour, white first. A run is any number of make-up codes, for multiples
// of 64, and one terminating code for the rest. Each colour has codes of its own.
#include "decoders/Fax.h"

#include <bit>
#include <optional>

#include "decoders/BitReader.h"
#include "decoders/FaxCodes.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

using CodeReader = BitReader<BitOrder::HighFirst>;

struct Run {
  std::uint64_t length = 0;
  bool terminated = false;  // or else broken off by an end of line, or by bits that are no code
};

// The codes up to one that is no make-up code; nothing if the data ends first.
inline std::optional<Run> ReadRun(CodeReader& in, bool white) {
  const fax::CodeTable& table = white ? fax::WhiteCodes : fax::BlackCodes;
  for (std::uint64_t length = 0;;) {
    const fax::Code code = table[in.Peek(fax::LongestCode)];
    if (!in.Has(code.length)) return std::nullopt;
    in.Skip(code.length);
    if (code.run < 0) return Run{length, false};
    length += code.run;
    if (code.run < fax::MakeUpStep) return Run{length, true};
  }
}

// Moves behind the next end-of-line code, which fill bits may have lengthened. False if there is none.
bool SeekEndOfLine(CodeReader& in) {
  constexpr unsigned Zeros = fax::EndOfLineCode.size() - 1;
  while (in.Has(Zeros) && in.Peek(Zeros) != 0) in.Skip(Zeros - std::countr_zero(in.Peek(Zeros)));  // behind the last 1
  if (!in.Has(Zeros)) return false;
  for (in.Skip(Zeros); in.Has(1);) {
    const bool one = in.Peek(1) != 0;
    in.Skip(1);
    if (one) return true;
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

// Paints runs until the row is complete, which it answers, or the codes break off. An end of line always breaks them
// off: no code ends in more than three zeros, and none begins with the eight that are then left of it.
bool PaintLine(CodeReader in, RowPainter row) {
  for (bool white = true;; white = !white) {
    const auto run = ReadRun(in, white);
    if (!run) return false;
    if (row.PutRun(run->length, white)) return true;
    if (!run->terminated) return false;
  }
}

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
  bool atRowStart = SeekEndOfLine(in);
  return ForEachRow(rows, RowWidth, [&](RowPainter row) {
    if (!atRowStart) return false;
    // The next row is sought from the start of this one: a damaged row's last code may reach into the end of line.
    const bool complete = PaintLine(in, row);
    atRowStart = SeekEndOfLine(in);
    return complete || atRowStart;
  });
}

std::size_t TCCITTMHDecoder::UnpackRows(ByteView codes, ByteSpan rows) const {
  CodeReader in(codes);
  return ForEachRow(rows, RowWidth, [&](RowPainter row) {
    in.Align(WordAlignedRows ? 2 : 1);
    for (bool white = true;; white = !white) {
      const auto run = ReadRun(in, white);
      if (!run) return false;
      if (row.PutRun(run->length, white)) return true;
    }
  });
}

}  // namespace tovrin
