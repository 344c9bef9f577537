/*
 * Replaces the global operator new and delete to keep program-wide totals of allocations, bytes in
 * use and their peak. A meter notes the totals at its start and reports the difference.
 */
#include "bench/HeapMeter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

std::size_t AllocationCount = 0, BytesInUse = 0, MostBytesInUse = 0;

}  // namespace

void* operator new(std::size_t size) {
  void* const block = std::malloc(size);
  if (block == nullptr) throw std::bad_alloc();
  ++AllocationCount;
  BytesInUse += malloc_usable_size(block);
  MostBytesInUse = std::max(MostBytesInUse, BytesInUse);
  return block;
}

void operator delete(void* block) noexcept {
  // The size must be read before the block is freed. A null block counts as 0 bytes.
  BytesInUse -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept { operator delete(block); }

namespace tovrin {

// Restarts the shared peak, so an older meter that is still alive loses the peak it had seen.
HeapMeter::HeapMeter() : AllocationsBefore(AllocationCount), BytesBefore(BytesInUse) { MostBytesInUse = BytesInUse; }

std::size_t HeapMeter::Allocations() const { return AllocationCount - AllocationsBefore; }

std::size_t HeapMeter::PeakBytes() const { return MostBytesInUse - BytesBefore; }

}  // namespace tovrin
