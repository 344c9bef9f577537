// Spelling out files and packets in tests.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "platform/graphics/Bytes.h"

namespace tovrin::test {

using Bytes = TByteArray;

inline Bytes Number(std::uint64_t value, int size, std::endian order) {
  Bytes bytes(size);
  for (int i = 0; i < size; ++i)
    bytes[order == std::endian::little ? i : size - 1 - i] = static_cast<std::uint8_t>(value >> 8 * i);
  return bytes;
}
inline Bytes LE16(std::uint64_t value) { return Number(value, 2, std::endian::little); }
inline Bytes LE32(std::uint64_t value) { return Number(value, 4, std::endian::little); }
inline Bytes BE16(std::uint64_t value) { return Number(value, 2, std::endian::big); }
inline Bytes BE32(std::uint64_t value) { return Number(value, 4, std::endian::big); }

inline void Append(Bytes& bytes, ByteView more) {
  for (const std::uint8_t byte : more) bytes.push_back(byte);
}
inline void Append(Bytes& bytes, std::string_view text) {
  Append(bytes, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
inline void Append(Bytes& bytes, std::integral auto byte) { bytes.push_back(static_cast<std::uint8_t>(byte)); }

// Single bytes, texts and runs of bytes, one after the other: Join("GIF89a", LE16(3), 0x80).
template <class... Pieces>
Bytes Join(const Pieces&... pieces) {
  Bytes bytes;
  (Append(bytes, pieces), ...);
  return bytes;
}

// Cut, or padded with zeros, to a size.
inline Bytes Resized(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

inline Bytes Patched(Bytes bytes, std::size_t offset, const Bytes& patch) {
  for (const std::uint8_t byte : patch) bytes.at(offset++) = byte;
  return bytes;
}

}  // namespace tovrin::test
