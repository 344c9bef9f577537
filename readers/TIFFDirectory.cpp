// A count, then 12-byte entries: the tag, the type and count of its values, and four bytes that hold either the values
// or, if they do not fit, their offset. Signed types are read as their unsigned counterparts.
#include "readers/TIFFDirectory.h"

#include <bit>

#include "readers/Rastrel.h"

namespace tovrin {
namespace {

// Loads a directory's entries into memory, sorts them by tag and answers questions about their
// values. The constructor swaps big-endian entries before it sorts, since the sort needs the true
// tags, and the binary search in FindTag relies on that sort. GetValue answers from the entry
// alone, while the list methods go back to the stream for values that did not fit, and so may move
// its position.
enum Type {
  Byte = 1,
  Short = 3,
  Long = 4,
  Rational = 5,
  SShort = 8,
  SLong = 9,
  SRational = 10,
  Float = 11,
  Double = 12
};

// Bytes in one value, indexed by the type number: type 3 takes 2 and type 5 takes 8. Type 0 has no
// size, and ValueSize gives 0 for numbers above 12 too.
constexpr std::array<std::uint8_t, 13> ValueTypeSizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

unsigned ValueSize(const TIFDEntry& entry) {
  return entry.DataType < ValueTypeSizes.size() ? ValueTypeSizes[entry.DataType] : 0;
}

// The product needs 64 bits: 0x20000000 values of 8 bytes make 2^32, which would wrap to 0 in 32
// bits and pass for values held in the entry.
std::uint64_t TotalSize(const TIFDEntry& entry) { return std::uint64_t{ValueSize(entry)} * entry.ValueCount; }
bool IsInline(const TIFDEntry& entry) { return TotalSize(entry) <= sizeof entry.ValueOrOffset; }
bool IsWhole(int type) { return type == Byte || type == Short || type == SShort || type == Long || type == SLong; }
bool IsRational(int type) { return type == Rational || type == SRational; }

// Real numbers give 0 in a list of whole ones, and so do unknown types and fractions without a denominator.
template <class Value>
Value ReadValue(ByteReader& bytes, const TIFDEntry& entry, bool bigEndian) {
  const auto readLong = [&] { return bigEndian ? bytes.U32BE() : bytes.U32LE(); };
  switch (ValueSize(entry)) {
    case 1: return bytes.U8();
    case 2: return static_cast<Value>(bigEndian ? bytes.U16BE() : bytes.U16LE());
    case 4:
      if (entry.DataType != Float) return static_cast<Value>(readLong());
      break;
    case 0: return 0;
    default: break;
  }
  // Floats and all 8-byte types come here. Their bytes are consumed even when the answer is 0, so
  // that the next value of a list starts in the right place.
  const std::uint64_t first = readLong();
  const std::uint64_t second = entry.DataType == Float ? 0 : readLong();
  if constexpr (std::is_floating_point_v<Value>) {
    if (entry.DataType == Float) return std::bit_cast<float>(static_cast<std::uint32_t>(first));
    // In a big-endian file the half read first is the high one, in a little-endian file the low
    // one.
    if (entry.DataType == Double)
      return static_cast<float>(std::bit_cast<double>(bigEndian ? first << 32 | second : second << 32 | first));
    if (second != 0) return static_cast<float>(static_cast<long double>(first) / static_cast<long double>(second));
  }
  return 0;
}

}  // namespace

TTIFFDirectory::TTIFFDirectory(TStream& stream, std::int64_t start, bool bigEndian)
    : Start(start), BigEndian(bigEndian) {
  const std::uint64_t count = bigEndian ? stream.ReadU16BE() : stream.ReadU16LE();
  const TByteArray entries = stream.ReadBytes(12 * count);
  // Everything is read low byte first, whatever the file's order, because how to swap the last
  // field depends on the type and count before it. The braces guarantee that the four reads happen
  // in this order.
  for (ByteReader bytes(entries); !bytes.Empty();)
    Entries.push_back({TIFFTag{bytes.U16LE()}, bytes.U16LE(), bytes.U32LE(), bytes.U32LE()});
  if (bigEndian) SwapDirectory();
  SortDirectory();
}

// Values held in the entry are swapped each in its own place, so that they keep their order.
void TTIFFDirectory::SwapDirectory() {
  for (TIFDEntry& entry : Entries) {
    entry.Tag = TIFFTag{__builtin_bswap16(static_cast<std::uint16_t>(entry.Tag))};
    entry.DataType = __builtin_bswap16(entry.DataType);
    entry.ValueCount = SwapLong(entry.ValueCount);
    // Type and count must already be swapped, as both tests use them. Two shorts 1 and 2, stored
    // as 00 01 00 02, were read as 0x02000100; the swap gives 0x00010002 and the rotation
    // 0x00020001, with the first value lowest again. Single bytes are already in place.
    if (!IsInline(entry) || ValueSize(entry) == 4) entry.ValueOrOffset = SwapLong(entry.ValueOrOffset);
    else if (ValueSize(entry) == 2) entry.ValueOrOffset = std::rotl(SwapLong(entry.ValueOrOffset), 16);
  }
}

void TTIFFDirectory::SortDirectory() {
  // The order of entries with the same tag is unspecified, so FindTag may meet either of two
  // duplicates.
  std::sort(Entries.begin(), Entries.end(), [](const TIFDEntry& a, const TIFDEntry& b) { return a.Tag < b.Tag; });
}

const TIFDEntry* TTIFFDirectory::FindTag(TIFFTag tag) const {
  const auto found =
      std::partition_point(Entries.begin(), Entries.end(), [&](const TIFDEntry& entry) { return entry.Tag < tag; });
  return found != Entries.end() && found->Tag == tag ? &*found : nullptr;
}

std::uint32_t TTIFFDirectory::GetValue(TIFFTag tag, std::uint32_t whenAbsent) const {
  const TIFDEntry* const entry = FindTag(tag);
  if (entry == nullptr) return whenAbsent;
  if (entry->ValueCount != 1) return entry->ValueOrOffset;
  // Keeps only the bytes that belong to the value: a short in the field 0x00070003 gives 3. The
  // limit of 4 keeps the shift within 64 bits for 8-byte types, which the next line then turns
  // away.
  const std::uint64_t range = std::uint64_t{1} << 8 * std::min(ValueSize(*entry), 4U);
  return IsWhole(entry->DataType) ? static_cast<std::uint32_t>(entry->ValueOrOffset % range) : whenAbsent;
}

std::uint32_t TTIFFDirectory::GetValueAndCount(TIFFTag tag, std::uint32_t& count, std::uint32_t whenAbsent) const {
  const TIFDEntry* const entry = FindTag(tag);
  count = entry != nullptr ? entry->ValueCount : 0;
  return GetValue(tag, whenAbsent);
}

float TTIFFDirectory::GetFloatValue(TStream& stream, TIFFTag tag, float whenAbsent) const {
  const TIFDEntry* const entry = FindTag(tag);
  if (entry == nullptr || entry->ValueCount != 1) return whenAbsent;
  const int type = entry->DataType;
  // A double gives whenAbsent, though GetFloatValues could read it. The count of 1 tested above
  // ensures that front() has an element.
  return IsWhole(type) || IsRational(type) || type == Float ? GetFloatValues(stream, tag).front() : whenAbsent;
}

template <class Value>
std::vector<Value> TTIFFDirectory::GetValues(TStream& stream, TIFFTag tag) const {
  const TIFDEntry* const entry = FindTag(tag);
  if (entry == nullptr) return {};
  // Values of no type take no room, so their count needs a bound of its own.
  if (entry->ValueCount > stream.Size()) throw EReadError();

  TByteArray block(sizeof entry->ValueOrOffset);
  StoreUnaligned(block.data(), entry->ValueOrOffset);
  if (!IsInline(*entry)) {
    stream.SetPosition(Start + entry->ValueOrOffset);
    stream.ReadBytes(block, TotalSize(*entry));
  }
  ByteReader bytes(block);
  std::vector<Value> values(BlockSize({entry->ValueCount, sizeof(Value)}) / sizeof(Value));
  // Values held in the entry were put in low-first order by SwapDirectory, so only those fetched
  // from the stream still have the file's byte order.
  for (Value& value : values) value = ReadValue<Value>(bytes, *entry, BigEndian && !IsInline(*entry));
  return values;
}

TByteArray TTIFFDirectory::GetByteValues(TStream& stream, TIFFTag tag) const {
  // Wider whole numbers keep only their lowest byte: a short of 16 stays 16, but 258 becomes 2.
  return GetValues<std::uint8_t>(stream, tag);
}

TCardinalArray TTIFFDirectory::GetCardinalValues(TStream& stream, TIFFTag tag) const {
  return GetValues<std::uint32_t>(stream, tag);
}

TFloatArray TTIFFDirectory::GetFloatValues(TStream& stream, TIFFTag tag) const { return GetValues<float>(stream, tag); }

}  // namespace tovrin
