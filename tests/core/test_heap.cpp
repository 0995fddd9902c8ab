#include "core/app/heap.h"
#include "ownallocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Only glibc's own allocator has a sliding mapping threshold: elsewhere these tests are not
// built, rather than skipped.
#if defined(__GLIBC__) && !defined(BRINDLE_OWN_ALLOCATOR)
namespace brindle {
namespace {

// Keeps the compiler from dropping an allocation that is freed unused.
void* volatile g_sink = nullptr;

std::size_t MappedBytes() {
    return mallinfo2().hblkhd;
}

void* Allocate(std::size_t size) {
    void* block = std::malloc(size);
    if (block)
        std::memset(block, 1, 64);
    g_sink = block;
    return block;
}

// A window growing frees its old backing store before it takes the next, larger one: the
// next one must not land in the heap, where its pages would stay after it is freed.
TEST(Heap, LargeBlocksKeepTheirMappingsAfterOneIsFreed) {
    KeepLargeBlocksMapped();
    // Without the fixed threshold, freeing this raises the threshold above its size.
    std::free(Allocate(16 << 20));

    // glibc serves a block from free heap space before it considers a mapping, whatever the
    // threshold, and the heap's top may hold a few hundred KiB depending on what ran before.
    // Sizes well above that show the threshold stayed put.
    for (std::size_t size :
         {std::size_t{1 << 20}, std::size_t{(4 << 20) + 3}, std::size_t{16 << 20}}) {
        SCOPED_TRACE(size);
        const std::size_t before = MappedBytes();
        void* block = Allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_GE(MappedBytes(), before + size);
        std::free(block);
        EXPECT_EQ(MappedBytes(), before);
    }
}

TEST(Heap, SmallBlocksStayInTheHeap) {
    KeepLargeBlocksMapped();
    const std::size_t before = MappedBytes();
    void* block = Allocate(LargeBlockBytes / 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(MappedBytes(), before);
    std::free(block);
}

} // namespace
} // namespace brindle
#endif
