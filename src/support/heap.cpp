#include "support/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace korvex {
namespace {

constexpr int kMegabyte = 1 << 20;
constexpr int kReserve = 256 * kMegabyte;
constexpr int kLargestHeapBlock = 32 * kMegabyte;  // the most that the allocator accepts
constexpr int kLaterGrowth = kMegabyte;

}  // namespace

// The allocator has no call for this, but it extends the heap by the padding whenever it has to grow.
void prefer_huge_pages() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kReserve);
  mallopt(M_TOP_PAD, kReserve);
  char* const old_end = static_cast<char*>(sbrk(0));
  void* volatile block = std::malloc(kMegabyte);
  std::free(block);
  mallopt(M_TOP_PAD, kLaterGrowth);
  madvise(old_end, static_cast<char*>(sbrk(0)) - old_end, MADV_HUGEPAGE);
}

void release_free_pages() { malloc_trim(kReserve); }

}  // namespace korvex
