// Heap settings: the C library's allocator, tuned for an interpreter that
// allocates and frees large strings and arrays over and over.
#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mirvel {
namespace {

// Blocks up to this size come from the heap, not from a mapping of their own:
// mapping and unmapping a fresh block for every long string costs a page fault
// per page touched. 32 MB is the largest threshold the allocator would reach
// on its own by adapting.
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back to the kernel only past this
// much, so a loop that frees and reallocates a long text reuses its pages.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
// Extra room asked for whenever the heap grows, so it grows in few steps.
constexpr int kTopPadBytes = 1024 * 1024;

}  // namespace

void configure_heap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_TOP_PAD, kTopPadBytes);
#endif
}

}  // namespace mirvel
