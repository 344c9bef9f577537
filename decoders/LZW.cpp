// Each code names a string. The lowest codes, the roots, are the single bytes; the clear code and the end code follow;
// and every code read defines one more: its own string plus the first byte of the next. Codes widen as the table
// grows, up to 12 bits, and a full table stays as it is until a clear code empties it.
//
// Those bytes lie side by side in the output, so a table entry is just a place there and a length, and decoding a code
// is one block copy.
#include "decoders/LZW.h"

#include <array>
#include <numeric>

#include "decoders/BitReader.h"

namespace tovrin {
namespace {

constexpr unsigned MaxCodeWidth = 12;
constexpr unsigned TableSize = 1 << MaxCodeWidth;

// Strings up to this length are copied as a block of exactly this size, which takes no branch on the length.
constexpr std::size_t ShortString = 16;

constexpr auto RootStrings = [] {
  std::array<std::uint8_t, 256 + ShortString> bytes{};
  std::iota(bytes.begin(), bytes.begin() + 256, std::uint8_t{0});
  return bytes;
}();

struct TIFFDialect {
  static constexpr BitOrder Order = BitOrder::HighFirst;
  static constexpr bool WidensEarly = true;
  static constexpr bool StopsAtEndCode = true;
};

struct GIFDialect {
  static constexpr BitOrder Order = BitOrder::LowFirst;
  static constexpr bool WidensEarly = false;
  static constexpr bool StopsAtEndCode = false;
};

// What a stretch of the output held before, so that the overshoot of the last short strings can be taken back.
class Backup {
 public:
  // Restores the bytes from `next` on, keeps the stretch that begins there and answers where it ends.
  std::uint8_t* Renew(std::uint8_t* next, const std::uint8_t* end) {
    Restore(next);
    Start = next;
    End = next + std::min<std::size_t>(end - next, Bytes.size());
    std::copy(Start, End, Bytes.begin());
    return End;
  }

  void Restore(std::uint8_t* next) const {
    if (End == nullptr || next >= End) return;
    std::copy_n(Bytes.begin() + (next - Start), std::min<std::size_t>(End - next, ShortString), next);
  }

 private:
  std::array<std::uint8_t, 1024> Bytes;
  std::uint8_t* Start = nullptr;
  std::uint8_t* End = nullptr;
};

// Appends strings to the output and drops what does not fit.
//
// A code may be used as soon as it is defined, and then its last byte is the first byte that this very copy writes.
// So the last byte of every string is fetched after the others are in place.
class StringWriter {
 public:
  StringWriter(ByteSpan bytes, Backup& backup)
      : Start(bytes.data()), Next(Start), End(Start + bytes.size()), BackedUpEnd(Start), Original(backup) {}

  bool Full() const { return Next == End; }
  const std::uint8_t* Position() const { return Next; }

  void Append(const std::uint8_t* string, std::size_t length) {
    if (length <= ShortString && BackedUpEnd - Next >= std::ptrdiff_t{ShortString}) [[likely]] {
      StoreUnaligned(Next, LoadUnaligned<std::array<std::uint8_t, ShortString>>(string));
    } else {
      if (BackedUpEnd - Next < std::ptrdiff_t{ShortString}) BackedUpEnd = Original.Renew(Next, End);
      length = std::min<std::size_t>(length, End - Next);
      std::memcpy(Next, string, length - 1);
    }
    Next[length - 1] = string[length - 1];
    Next += length;
  }

  // Answers the count of bytes written.
  std::size_t Finish() {
    Original.Restore(Next);
    return Next - Start;
  }

 private:
  std::uint8_t* Start;
  std::uint8_t* Next;
  std::uint8_t* End;
  std::uint8_t* BackedUpEnd;
  Backup& Original;
};

template <class Dialect>
std::size_t UnpackCodes(ByteView packed, ByteSpan unpacked, unsigned rootBits) {
  const unsigned clearCode = 1U << rootBits;
  const unsigned endCode = clearCode + 1;

  std::array<const std::uint8_t*, TableSize> strings;
  std::array<std::uint16_t, TableSize> lengths;
  for (unsigned root = 0; root < clearCode; ++root) {
    strings[root] = &RootStrings[root % 256];
    lengths[root] = 1;
  }

  Backup backup;
  BitReader<Dialect::Order> in(packed);
  StringWriter out(unpacked, backup);
  unsigned codeCount = endCode + 1;
  unsigned width = rootBits + 1;
  while (!out.Full() && in.Has(width)) {
    const unsigned code = in.Peek(width);
    in.Skip(width);

    if (code < codeCount && code != clearCode && code != endCode) [[likely]] {
      const std::uint8_t* place = out.Position();
      const unsigned length = lengths[code];
      out.Append(strings[code], length);
      if (codeCount == TableSize) continue;
      strings[codeCount] = place;
      lengths[codeCount] = static_cast<std::uint16_t>(length + 1);
      ++codeCount;
      if (codeCount + Dialect::WidensEarly > 1U << width && width < MaxCodeWidth) ++width;
    } else if (code == clearCode) {
      codeCount = endCode + 1;
      width = rootBits + 1;
    } else if ((code == endCode && Dialect::StopsAtEndCode) || !in.Has(8)) {
      // Otherwise end codes and undefined codes are passed over. Behind one in the last byte there is only padding.
      break;
    }
  }
  return out.Finish();
}

}  // namespace

std::size_t TTIFFLZWDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  return UnpackCodes<TIFFDialect>(packed, unpacked, 8);
}

std::size_t TGIFLZWDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  return MinimumCodeSize < MaxCodeWidth ? UnpackCodes<GIFDialect>(packed, unpacked, MinimumCodeSize) : 0;
}

}  // namespace tovrin
