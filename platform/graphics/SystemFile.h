// A file as the operating system opens it. Each system has its own source file.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/graphics/Bytes.h"

namespace tovrin {

// What others may do with a file while it is open. Only Windows enforces it.
enum TShareMode : std::uint8_t { smDenyWrite, smDenyNone };

class TSystemFile {
 public:
  // Opens a regular file for reading; anything else raises EFOpenError.
  TSystemFile(const std::filesystem::path& fileName, TShareMode share);
  TSystemFile(const TSystemFile&) = delete;
  TSystemFile& operator=(const TSystemFile&) = delete;
  ~TSystemFile();

  std::int64_t Size() const { return size_; }

  // Answers the count read, which falls short at the end of the file and on an error.
  std::size_t ReadAt(std::int64_t offset, ByteSpan buffer) const;

 private:
  static constexpr const char* CannotOpen = "Cannot open file";

  std::intptr_t Handle;
  std::int64_t size_ = 0;
};

// Whether the name is that of a file, and not of a folder or of nothing.
bool FileExists(const std::filesystem::path& fileName);

}  // namespace tovrin
