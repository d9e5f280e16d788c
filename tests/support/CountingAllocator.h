#pragma once

#include <cstddef>

namespace TestSupport {

// Counts global operator new calls on the calling thread while a scope is open,
// so a test can show that a hot path makes no heap allocation.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    std::size_t Count() const;

private:
    std::size_t start_;
};

std::size_t AllocationsOnThisThread();

} // namespace TestSupport
