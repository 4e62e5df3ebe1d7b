// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in a process of its own: a heap that another test's thread made
// earlier would stay for the life of the process.
#include "app/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// The heaps the C library has made so far, from its own account of them.
int heapCount()
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    malloc_info(0, stream);
    std::fclose(stream);
    const std::string report(text, size);
    std::free(text);
    int count = 0;
    for (auto at = report.find("<heap nr="); at != std::string::npos;
         at = report.find("<heap nr=", at + 1))
        ++count;
    return count;
}

int heapsAfterThreadsAllocate()
{
    for (int i = 0; i < 3; ++i) {
        std::thread([] {
            // Large enough not to come from the thread's small-block cache.
            void* block = std::malloc(64 * 1024);
            std::free(block);
        }).join();
    }
    return heapCount();
}

} // namespace

TEST(FreedMemory, ThreadsAllocateFromTheOneHeap)
{
    fretlark::shareOneHeap();
    EXPECT_EQ(heapsAfterThreadsAllocate(), 1);
    fretlark::returnFreedMemory();
}

#else
TEST(FreedMemory, ThreadsAllocateFromTheOneHeap) { GTEST_SKIP() << "glibc's heap only"; }
#endif
