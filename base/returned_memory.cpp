#include "base/returned_memory.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <vector>

namespace {

// Each worker thread has a heap of its own, and the allocator gives the top
// of such a heap (where the thread's freed small blocks gather) back only
// when a large block of that heap is freed while the top exceeds the trim
// threshold; malloc_trim() leaves it. So every marked thread leaves one block
// here, large enough to start that (at least 64 KiB) and small enough never
// to be mapped on its own (below 128 KiB), freed by return_heap_memory()
// with the threshold lowered.
constexpr std::size_t handle_bytes = 64 * 1024;

// What the allocator keeps between two clears: the largest values its own
// adaptive thresholds reach, which it stops adapting once they are set.
constexpr int kept_top_bytes = 64 * 1024 * 1024;
constexpr int mapped_from_bytes = 32 * 1024 * 1024;
constexpr int trimmed_top_bytes = 128 * 1024;

struct WorkerHeapHandles
{
    std::mutex mutex;
    std::vector<void *> blocks;
};

// Never destroyed, so that the blocks stay reachable, not leaked, to the end.
WorkerHeapHandles &handles()
{
    static auto *kept = new WorkerHeapHandles;
    return *kept;
}

std::atomic<unsigned> generation{0};
thread_local unsigned marked_generation = ~0u;

} // namespace

void mark_worker_heap()
{
    const unsigned now = generation;
    if (marked_generation == now)
        return;
    marked_generation = now;
    if (void *handle = std::malloc(handle_bytes)) {
        const std::lock_guard<std::mutex> lock(handles().mutex);
        handles().blocks.push_back(handle);
    }
}

void return_heap_memory()
{
    std::vector<void *> taken;
    {
        const std::lock_guard<std::mutex> lock(handles().mutex);
        taken.swap(handles().blocks);
        ++generation;
    }
    mallopt(M_TRIM_THRESHOLD, trimmed_top_bytes);
    for (void *handle : taken)
        std::free(handle);
    malloc_trim(0);
    mallopt(M_MMAP_THRESHOLD, mapped_from_bytes);
    mallopt(M_TRIM_THRESHOLD, kept_top_bytes);
}
