/*
 * Replaces the global operator new and delete with malloc-based versions that count calls and
 * requested bytes per thread. An AllocationScope notes both counters when it opens and reports the
 * differences later, so scopes can nest without resetting anything. Frees do not lower the counts.
 */
#include "support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t g_allocations = 0;
thread_local std::size_t g_bytes = 0;

void* Allocate(std::size_t size) {
    // Counted before malloc is tried, so a failed request counts too.
    ++g_allocations;
    g_bytes += size;
    // malloc(0) may return null, which operator new must not; the byte count still grows by 0.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    g_bytes += size;
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 20 bytes at 16 become 35 / 16 * 16 = 32,
    // while g_bytes grows by 20.
    std::size_t rounded = (size + a - 1) / a * a;
    if (rounded == 0) rounded = a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// Memory from malloc and aligned_alloc is released by free alike, so the delete forms need neither
// size nor alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace TestSupport {

std::size_t AllocationsOnThisThread() { return g_allocations; }

AllocationScope::AllocationScope() : start_(g_allocations), startBytes_(g_bytes) {}
AllocationScope::~AllocationScope() = default;
// Reads the calling thread's counter, so the result has meaning only on the thread that opened the
// scope.
std::size_t AllocationScope::Count() const { return g_allocations - start_; }
std::size_t AllocationScope::Bytes() const { return g_bytes - startBytes_; }

} // namespace TestSupport
