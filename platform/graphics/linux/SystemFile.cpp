/*
 * Wraps a POSIX file descriptor, with the file's size taken once, on opening.
 */
#include "platform/graphics/SystemFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin {

// O_NONBLOCK keeps the opening of a named pipe from waiting for a writer before fstat can turn it
// down.
TSystemFile::TSystemFile(const std::filesystem::path& fileName, TShareMode /*share*/)
    : Handle(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  if (Handle < 0) throw EFOpenError(CannotOpen);
  struct stat status {};
  if (fstat(static_cast<int>(Handle), &status) != 0 || !S_ISREG(status.st_mode)) {
    // The destructor does not run when a constructor throws.
    close(static_cast<int>(Handle));
    throw EFOpenError(CannotOpen);
  }
  size_ = status.st_size;
}

TSystemFile::~TSystemFile() { close(static_cast<int>(Handle)); }

std::size_t TSystemFile::ReadAt(std::int64_t offset, ByteSpan buffer) const {
  // An error, answered as -1, counts as nothing read.
  return std::max<ssize_t>(pread(static_cast<int>(Handle), buffer.data(), buffer.size(), offset), 0);
}

bool FileExists(const std::filesystem::path& fileName) {
  struct stat status {};
  return stat(fileName.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace tovrin
