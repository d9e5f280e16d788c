// The process's heap policy for large blocks: one made after another was freed is still mapped
// on its own, so freeing it gives its memory back.
#include "Engine/platform/MemoryPolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Through pointers the compiler cannot see through, so no allocation is folded away.
void* (*volatile allocate)(std::size_t) = &std::malloc;
void (*volatile release)(void*) = &std::free;

std::size_t MappedBytes() { return mallinfo2().hblkhd; }
#endif

TEST(MemoryPolicyTest, ALargeBlockMadeAfterAnotherWasFreedIsMappedAndGivenBack) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library has the setting";
#elif defined(__SANITIZE_ADDRESS__)
    // The sanitizer brings its own allocator, which the C library's setting does not steer.
    GTEST_SKIP() << "the sanitizer's allocator takes the place of the C library's";
#else
    Engine::KeepLargeBlocksReturnable();
    // One 1024 x 1024 render target, or more: larger than all the heap holds free, which earlier
    // tests leave behind, so no free block can serve it and only the policy decides.
    constexpr std::size_t kMiB = 1024 * 1024;
    const std::size_t kPicture = std::max<std::size_t>(4 * kMiB, (mallinfo2().fordblks / kMiB + 2) * kMiB);
    // By default this free would lift the mapping limit above the picture's size.
    void* first = allocate(kPicture);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, kPicture);
    release(first);

    const std::size_t before = MappedBytes();
    void* second = allocate(kPicture);
    ASSERT_NE(second, nullptr);
    std::memset(second, 2, kPicture);
    EXPECT_GE(MappedBytes(), before + kPicture) << "mapped on its own, not carved from the heap";
    release(second);
    EXPECT_LT(MappedBytes(), before + kPicture) << "freed back to the system";
    // Below the limit blocks stay in the heap, as before.
    const std::size_t small = static_cast<std::size_t>(Engine::kLargeBlockBytes) / 2;
    void* block = allocate(small);
    EXPECT_LT(MappedBytes(), before + small);
    release(block);
#endif
}

} // namespace

namespace {

// A resize on large pages is a resize: what was held stays, the rest is value-initialised,
// whether the block is new or the old one is kept.
TEST(MemoryPolicyTest, AResizeOnLargePagesKeepsWhatWasHeldAndClearsTheRest) {
    constexpr std::size_t kLarge = Engine::kLargePageBytes * 2 + 12345; // bytes
    struct Case {
        const char* what;
        std::size_t before, after; // elements of 4 bytes
    };
    const Case cases[] = {
        {"small from nothing", 0, 100},         {"large from nothing", 0, kLarge / 4},
        {"small grown large", 100, kLarge / 4}, {"large grown larger", kLarge / 4, kLarge / 2},
        {"large shrunk", kLarge / 4, 100},      {"to nothing", 100, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> items(c.before);
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i] = static_cast<std::uint32_t>(i * 7 + 1);
        Engine::ResizeOnLargePages(items, c.after);
        ASSERT_EQ(items.size(), c.after) << c.what;
        bool same = true;
        for (std::size_t i = 0; i < c.after; ++i)
            same = same && items[i] == (i < c.before ? static_cast<std::uint32_t>(i * 7 + 1) : 0u);
        EXPECT_TRUE(same) << c.what;
    }
    // Advice on memory that is not whole large pages, or on none, changes nothing.
    std::vector<std::uint8_t> small(4096, 3);
    Engine::AdviseLargePages(small.data(), small.size());
    Engine::AdviseLargePages(nullptr, Engine::kLargePageBytes * 4);
    EXPECT_EQ(small[4095], 3);
}

} // namespace
