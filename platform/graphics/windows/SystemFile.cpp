/*
 * Gives read-only access to disk files through Win32. The constructor opens the file, records its
 * size and keeps the handle as an integer; ReadAt then reads at explicit offsets, and the
 * destructor closes the handle.
 */
#include "platform/graphics/SystemFile.h"

#include <windows.h>

#include <bit>

namespace tovrin {
namespace {

HANDLE Open(const std::filesystem::path& fileName, TShareMode share) {
  const DWORD sharing = share == smDenyWrite ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return CreateFileW(fileName.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TSystemFile::TSystemFile(const std::filesystem::path& fileName, TShareMode share)
    : Handle(std::bit_cast<std::intptr_t>(Open(fileName, share))) {
  auto* const file = std::bit_cast<HANDLE>(Handle);
  if (file == INVALID_HANDLE_VALUE) throw EFOpenError(CannotOpen);
  // A pipe or a device could keep a read waiting for ever.
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    // The destructor does not run when the constructor throws, so the handle is closed here.
    CloseHandle(file);
    throw EFOpenError(CannotOpen);
  }
  size_ = size.QuadPart;
}

TSystemFile::~TSystemFile() { CloseHandle(std::bit_cast<HANDLE>(Handle)); }

std::size_t TSystemFile::ReadAt(std::int64_t offset, ByteSpan buffer) const {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(offset);
  // The offset travels in two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD count = 0;
  ReadFile(std::bit_cast<HANDLE>(Handle), buffer.data(), static_cast<DWORD>(buffer.size()), &count, &place);
  return count;
}

bool FileExists(const std::filesystem::path& fileName) {
  const DWORD attributes = GetFileAttributesW(fileName.c_str());
  // Directories have attributes too, hence the second test.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace tovrin
