// The two high bits of each byte say what its other six hold: a count of pixels like the last, three small or two
// larger differences from one pixel to the next, or a new value. Each row starts from 0.
#include "decoders/ThunderScan.h"

#include <array>

#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

enum Operation : std::uint8_t { Run, TwoBitDifferences, ThreeBitDifferences, NewValue };

constexpr int NoPixel = 16;
constexpr std::array<int, 4> TwoBitSteps{0, 1, NoPixel, -1};
constexpr std::array<int, 8> ThreeBitSteps{0, 1, 2, 3, NoPixel, -3, -2, -1};

// Writes the pixels of one row and drops those beyond its end.
class NibbleWriter {
 public:
  NibbleWriter(ByteSpan row, std::uint32_t width) : Row(row), Width(std::min<std::size_t>(width, 2 * row.size())) {}

  bool Full() const { return X == Width; }
  std::size_t WholeBytes() const { return X / 2; }

  void Put(unsigned value) {
    Last = value & 0x0F;
    if (Full()) return;
    std::uint8_t& byte = Row[X / 2];
    byte = static_cast<std::uint8_t>(X % 2 == 0 ? Last << 4 : byte | Last);
    ++X;
  }

  void Step(int difference) {
    if (difference != NoPixel) Put(Last + difference);
  }

  void Repeat(std::size_t count) {
    const std::size_t end = std::min(X + count, Width);
    if (X < end && X % 2 != 0) Put(Last);
    const std::size_t pairs = (end - X) / 2;
    std::ranges::fill(Row.subspan(X / 2, pairs), static_cast<std::uint8_t>(Last * 0x11));
    X += 2 * pairs;
    if (X < end) Put(Last);
  }

 private:
  ByteSpan Row;
  std::size_t Width;
  std::size_t X = 0;
  unsigned Last = 0;
};

void Apply(unsigned code, NibbleWriter& row) {
  switch (static_cast<Operation>(code >> 6)) {
    case Run: row.Repeat(code); break;
    case TwoBitDifferences:
      for (const int shift : {4, 2, 0}) row.Step(TwoBitSteps[code >> shift & 3]);
      break;
    case ThreeBitDifferences:
      for (const int shift : {3, 0}) row.Step(ThreeBitSteps[code >> shift & 7]);
      break;
    case NewValue: row.Put(code); break;
  }
}

}  // namespace

std::size_t TThunderDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  const auto rowSize = static_cast<std::size_t>(DivideRoundingUp(RowWidth, 2));
  ByteReader in(packed);
  ByteWriter out(unpacked);
  while (rowSize > 0 && !out.Full()) {
    const std::size_t produced = out.Written();
    NibbleWriter row(out.Take(rowSize), RowWidth);
    while (!row.Full() && !in.Empty()) Apply(in.U8(), row);
    if (!row.Full()) return produced + row.WholeBytes();
  }
  return out.Written();
}

}  // namespace tovrin
