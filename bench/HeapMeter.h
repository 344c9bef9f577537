// Counts what goes through operator new. What zlib and libjpeg take for themselves does not.
#pragma once

#include <cstddef>

namespace tovrin {

class HeapMeter {
 public:
  // Starts counting from here.
  HeapMeter();

  std::size_t Allocations() const;
  std::size_t PeakBytes() const;

 private:
  std::size_t AllocationsBefore;
  std::size_t BytesBefore;
};

}  // namespace tovrin
