// How the process's heap gives memory back to the system.
#pragma once

#include <cstddef>

namespace Heap {
// Large blocks (kept pictures, frame copies) go straight to the system and back, instead of staying in
// the heap after they are freed, and the few threads share two heaps. Call once, before other threads.
void SetUp();
// Hands the free pages inside the heap back to the system after letting go of many kept things at once,
// whose holes would otherwise stay resident; does nothing unless kWorthReturning more bytes lie free than
// after the last time. Main thread.
void ReturnFree();
inline constexpr size_t kWorthReturning = size_t{1} << 20;
// Hands every free page inside the heaps back now, whatever lies free (about 0.1 ms for the window's
// heap): for a caller every few seconds, as the holes a frame's small frees leave stay resident otherwise
// and the bytes free say nothing of how many pages they span. Main thread.
void ReturnFreePages();
// Blocks at least this big are mapped on their own once SetUp ran.
inline constexpr size_t kOwnMappingBytes = size_t{128} << 10;
}  // namespace Heap
