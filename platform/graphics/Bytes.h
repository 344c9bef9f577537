// Cursors over blocks of memory. Neither can name a byte outside its block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics/Exceptions.h"

namespace tovrin {

using ByteView = std::span<const std::uint8_t>;
using ByteSpan = std::span<std::uint8_t>;
using TByteArray = std::vector<std::uint8_t>;

// Reads numbers and runs of bytes. A number that is not wholly there raises EReadError; a run is cut short.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : Start(bytes.data()), Next(Start), End(Start + bytes.size()) {}

  bool Empty() const { return Next == End; }
  std::size_t Left() const { return End - Next; }
  std::size_t Consumed() const { return Next - Start; }

  ByteView Take(std::size_t count) {
    const ByteView run(Next, std::min(count, Left()));
    Next += run.size();
    return run;
  }
  void Skip(std::size_t count) { Take(count); }

  // A text field of fixed size, up to its first zero byte.
  std::string_view Text(std::size_t size) {
    const ByteView run = Take(size);
    const std::string_view field(reinterpret_cast<const char*>(run.data()), run.size());
    return field.substr(0, field.find('\0'));
  }

  std::uint8_t U8() {
    if (Empty()) throw EReadError();
    return *Next++;
  }
  std::uint16_t U16LE() {
    const unsigned low = U8();
    return static_cast<std::uint16_t>(U8() << 8 | low);
  }
  std::uint16_t U16BE() {
    const unsigned high = U8();
    return static_cast<std::uint16_t>(high << 8 | U8());
  }
  std::uint32_t U32LE() {
    const std::uint32_t low = U16LE();
    return std::uint32_t{U16LE()} << 16 | low;
  }
  std::uint32_t U32BE() {
    const std::uint32_t high = U16BE();
    return high << 16 | U16BE();
  }
  std::uint64_t U64LE() {
    const std::uint64_t low = U32LE();
    return std::uint64_t{U32LE()} << 32 | low;
  }
  std::int16_t S16LE() { return static_cast<std::int16_t>(U16LE()); }
  std::int16_t S16BE() { return static_cast<std::int16_t>(U16BE()); }
  std::int32_t S32LE() { return static_cast<std::int32_t>(U32LE()); }
  std::int32_t S32BE() { return static_cast<std::int32_t>(U32BE()); }

 private:
  const std::uint8_t* Start;
  const std::uint8_t* Next;
  const std::uint8_t* End;
};

// Writes from the front of a block and drops what does not fit.
class ByteWriter {
 public:
  explicit ByteWriter(ByteSpan bytes) : Start(bytes.data()), Next(Start), End(Start + bytes.size()) {}

  bool Full() const { return Next == End; }
  std::size_t Room() const { return End - Next; }
  std::size_t Written() const { return Next - Start; }

  // Hands out the next bytes, as many as there is room for, and counts them as written.
  ByteSpan Take(std::size_t count) {
    const ByteSpan run(Next, std::min(count, Room()));
    Next += run.size();
    return run;
  }

  void Put(std::uint8_t value) {
    if (!Full()) *Next++ = value;
  }
  void PutU16LE(std::uint16_t value) {
    Put(static_cast<std::uint8_t>(value));
    Put(static_cast<std::uint8_t>(value >> 8));
  }
  void Fill(std::uint8_t value, std::size_t count) {
    if (const ByteSpan run = Take(count); !run.empty()) std::memset(run.data(), value, run.size());
  }
  void Copy(ByteView bytes) {
    if (const ByteSpan run = Take(bytes.size()); !run.empty()) std::memcpy(run.data(), bytes.data(), run.size());
  }

 private:
  std::uint8_t* Start;
  std::uint8_t* Next;
  std::uint8_t* End;
};

// A value at an address of any alignment, in the host's byte order.
template <class T>
T LoadUnaligned(const std::uint8_t* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <class T>
void StoreUnaligned(std::uint8_t* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

}  // namespace tovrin
