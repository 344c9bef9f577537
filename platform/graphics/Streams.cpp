/*
 * Moves bytes through one position kept in the base class, which cuts a read to what remains and
 * advances by the count that the derived class answers. The strict calls are built on these and
 * raise when the count falls short. A memory stream grows to take what is written, while a file
 * stream serves small reads from a window that it reads ahead.
 */
#include "platform/graphics/Streams.h"

#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

constexpr std::size_t SmallestWindow = 2048;
constexpr std::size_t LargestWindow = 65536;

}  // namespace

std::uint64_t TStream::Remaining() const { return position_ >= 0 && position_ < Size() ? Size() - position_ : 0; }

std::size_t TStream::Read(ByteSpan buffer) {
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), Remaining()));
  // ReadAt is called only for a non-empty range inside the data; the memory stream indexes its
  // array on the strength of that.
  const std::size_t count = wanted == 0 ? 0 : ReadAt(position_, buffer.first(wanted));
  position_ += static_cast<std::int64_t>(count);
  return count;
}

std::size_t TStream::Write(ByteView bytes) {
  const std::size_t count = position_ < 0 ? 0 : WriteAt(position_, bytes);
  position_ += static_cast<std::int64_t>(count);
  return count;
}

void TStream::WriteBuffer(ByteView bytes) {
  if (Write(bytes) != bytes.size()) throw EWriteError();
}

void TStream::Require(std::uint64_t count) const {
  if (count > Remaining()) throw EReadError();
}

void TStream::ReadBuffer(ByteSpan buffer) {
  if (Read(buffer) != buffer.size()) throw EReadError();
}

void TStream::ReadBytes(TByteArray& buffer, std::uint64_t count) {
  Require(count);
  buffer.resize(BlockSize({count}));
  ReadBuffer(buffer);
}

TByteArray TStream::ReadBytes(std::uint64_t count) {
  TByteArray bytes;
  ReadBytes(bytes, count);
  return bytes;
}

std::size_t TMemoryStream::ReadAt(std::int64_t offset, ByteSpan buffer) {
  std::memcpy(buffer.data(), &memory_[static_cast<std::size_t>(offset)], buffer.size());
  return buffer.size();
}

std::size_t TMemoryStream::WriteAt(std::int64_t offset, ByteView bytes) {
  const auto start = static_cast<std::size_t>(offset);
  // Never shrinks: a write inside the data overwrites it, and one that passes the end extends it.
  memory_.resize(std::max(memory_.size(), start + bytes.size()));
  ByteWriter(ByteSpan(memory_).subspan(start)).Copy(bytes);
  return bytes.size();
}

std::size_t TFileStream::ReadAt(std::int64_t offset, ByteSpan buffer) {
  // Large reads bypass the window and leave it as it is. Smaller ones always fit in it.
  if (buffer.size() >= LargestWindow / 2) return File.ReadAt(offset, buffer);

  const std::int64_t windowEnd = WindowOffset + std::ssize(Window);
  if (offset < WindowOffset || offset + std::ssize(buffer) > windowEnd) {
    const bool straightOn = offset >= WindowOffset && offset <= windowEnd;
    // Small reads that go straight on double the window from 2048 to 4096 and so on, up to 65536.
    // A jump elsewhere starts small again.
    const std::size_t size = straightOn ? 2 * std::max(Window.size(), buffer.size()) : buffer.size();
    Window.resize(std::clamp(size, SmallestWindow, LargestWindow));
    // Cut to what the file gave, so that the window never claims bytes that were not read.
    Window.resize(File.ReadAt(offset, Window));
    WindowOffset = offset;
  }
  ByteWriter out(buffer);
  out.Copy(ByteView(Window).subspan(static_cast<std::size_t>(offset - WindowOffset)));
  return out.Written();
}

}  // namespace tovrin
