#pragma once

#include <cstddef>

namespace TestSupport {

// Counts global operator new calls on the calling thread while a scope is open,
// so a test can show that a hot path makes no heap allocation, and the bytes they asked for, so
// a reader of outside bytes can be shown to stay within its limit.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    std::size_t Count() const;
    std::size_t Bytes() const;

private:
    std::size_t start_;
    std::size_t startBytes_;
};

std::size_t AllocationsOnThisThread();

} // namespace TestSupport
