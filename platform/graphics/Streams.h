// Streams of bytes with a position, over memory and over files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/graphics/Bytes.h"
#include "platform/graphics/SystemFile.h"

namespace tovrin {

// The position may stand anywhere, also outside the data; reading there finds nothing.
class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  virtual std::int64_t Size() const = 0;
  std::int64_t Position() const { return position_; }
  void SetPosition(std::int64_t position) { position_ = position; }
  void Seek(std::int64_t distance) { position_ += distance; }
  std::uint64_t Remaining() const;

  // These two answer how many bytes they moved; falling short is no error.
  std::size_t Read(ByteSpan buffer);
  std::size_t Write(ByteView bytes);

  // Raises EWriteError unless the stream takes every byte.
  void WriteBuffer(ByteView bytes);

  // The rest raise EReadError unless `count` bytes remain; ReadBytes does so before it allocates.
  void Require(std::uint64_t count) const;
  void ReadBuffer(ByteSpan buffer);
  void ReadBytes(TByteArray& buffer, std::uint64_t count);
  TByteArray ReadBytes(std::uint64_t count);

  template <std::size_t count>
  std::array<std::uint8_t, count> ReadArray() {
    std::array<std::uint8_t, count> bytes{};
    ReadBuffer(bytes);
    return bytes;
  }
  std::uint8_t ReadU8() { return ReadArray<1>()[0]; }
  std::uint16_t ReadU16LE() { return ByteReader(ReadArray<2>()).U16LE(); }
  std::uint16_t ReadU16BE() { return ByteReader(ReadArray<2>()).U16BE(); }
  std::uint32_t ReadU32LE() { return ByteReader(ReadArray<4>()).U32LE(); }
  std::uint32_t ReadU32BE() { return ByteReader(ReadArray<4>()).U32BE(); }

 protected:
  // The buffer is not empty and lies wholly inside the stream.
  virtual std::size_t ReadAt(std::int64_t offset, ByteSpan buffer) = 0;
  // A stream is read-only unless it overrides this.
  virtual std::size_t WriteAt(std::int64_t /*offset*/, ByteView /*bytes*/) { return 0; }

 private:
  std::int64_t position_ = 0;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(ByteView bytes) : memory_(bytes.begin(), bytes.end()) {}

  std::int64_t Size() const override { return std::ssize(memory_); }
  const TByteArray& Memory() const { return memory_; }

 protected:
  std::size_t ReadAt(std::int64_t offset, ByteSpan buffer) override;
  std::size_t WriteAt(std::int64_t offset, ByteView bytes) override;

 private:
  TByteArray memory_;
};

// A file open for reading. It reads ahead, the further the longer its reader goes straight on.
class TFileStream final : public TStream {
 public:
  // Raises EFOpenError.
  explicit TFileStream(const std::filesystem::path& fileName, TShareMode share = smDenyWrite) : File(fileName, share) {}

  std::int64_t Size() const override { return File.Size(); }

 private:
  std::size_t ReadAt(std::int64_t offset, ByteSpan buffer) override;

  TSystemFile File;
  TByteArray Window;
  std::int64_t WindowOffset = 0;
};

}  // namespace tovrin
