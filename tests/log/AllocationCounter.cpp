// Replaces malloc, calloc, realloc and free (glibc supports replacing its allocator this way, and
// calls from inside the C library, such as vsnprintf's, reach the replacement too). Each forwards
// to glibc's own allocator, so memory from either side may be freed by the other.
#include "tests/log/AllocationCounter.h"

#include <atomic>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}
void free(void* pointer) { __libc_free(pointer); }
}

namespace allocation_counter {

void Start() {
  allocations.store(0);
  counting.store(true);
}

std::size_t Stop() {
  counting.store(false);
  return allocations.load();
}

}  // namespace allocation_counter
