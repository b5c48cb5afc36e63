// glibc's allocator options; other C libraries keep their defaults.
#include "engine/heap.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Heap {

void SetUp() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc otherwise raises it after each large free, and the next pictures then sit in
  // the heap where a freed one leaves a hole that is never given back.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
  mallopt(M_ARENA_MAX, 2);
#endif
}

void ReturnFree() {
#if defined(__GLIBC__)
  // Only when a good deal more lies free than after the last trim: every page handed back costs a fault
  // when the heap grows into it again, and small holes are soon filled anyway.
  static size_t leftFree = 0;
  const size_t free = mallinfo2().fordblks;
  if (free < leftFree + kWorthReturning) {
    leftFree = std::min(leftFree, free);
    return;
  }
  malloc_trim(0);
  leftFree = free;
#endif
}

void ReturnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace Heap
