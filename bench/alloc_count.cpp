#include "alloc_count.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, and plain: an atomic would add its own cost to every allocation measured.
thread_local uint64_t t_allocations = 0;
} // namespace

uint64_t wsbench::allocationCount() { return t_allocations; }

// The array and nothrow forms of the standard library forward to this one.
void* operator new(std::size_t n) {
    ++t_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
