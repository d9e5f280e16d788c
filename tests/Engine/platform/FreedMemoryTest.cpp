// Freed heap memory between blocks still in use goes back to the system.
#include "Engine/platform/FreedMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

TEST(FreedMemoryTest, FreedBlocksBelowOneStillInUseLeaveTheResidentSize) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator, or a C library without the trim, keeps its own free lists";
#else
    // Small blocks come from the heap, not from mappings of their own; one kept after them
    // stops the heap's top from shrinking by itself.
    constexpr int kBlocks = 4096, kBytes = 4000;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBytes]);
        for (int at = 0; at < kBytes; at += 512)
            blocks.back()[at] = static_cast<char>(i);
    }
    auto kept = std::make_unique<char[]>(kBytes);
    kept[0] = 1;
    blocks.clear();
    const long before = ResidentKiB();
    ASSERT_GT(before, 0);
    Engine::ReturnFreedMemory();
    const long after = ResidentKiB();
    EXPECT_LT(after, before - 8 * 1024) << "about 16 MB were free, from " << before << " KiB";
    EXPECT_EQ(kept[0], 1);
#endif
}

} // namespace
