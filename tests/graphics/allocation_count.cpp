// Replaces the program's operator new and delete. In a file of their own, so that the compiler
// never sees one of them next to a call that it could pair with the malloc and free inside.
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> gBytesAllocated{0};

} // namespace

void* operator new(std::size_t size) {
    gBytesAllocated.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace glyphora::test {

std::uint64_t bytesAllocated() {
    return gBytesAllocated.load(std::memory_order_relaxed);
}

} // namespace glyphora::test
