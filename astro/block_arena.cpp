#include "astro/block_arena.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace block_arena {
namespace {

constexpr std::uintptr_t block_size = std::uintptr_t(1) << 20;

// At the start of every block; a block is found from any of its objects by
// rounding the address down, as blocks are aligned to their size.
struct BlockHeader
{
    std::size_t live;        // objects not yet released
    BlockHeader *next_spare; // while empty and not in use
};

char *current_block = nullptr;
char *next_free = nullptr;
BlockHeader *spare_blocks = nullptr;

char *map_block()
{
    // Twice the size, so that an aligned block lies inside; the rest goes back.
    void *mapped = mmap(nullptr, 2 * block_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + block_size - 1) & ~(block_size - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + 2 * block_size - (aligned + block_size);
    if (tail > 0)
        munmap(reinterpret_cast<void *>(aligned + block_size), tail);
    auto *block = reinterpret_cast<char *>(aligned);
    // All pages at once; where the kernel cannot, they come on first use.
    madvise(block, block_size, MADV_POPULATE_WRITE);
    reinterpret_cast<BlockHeader *>(block)->live = 0;
    return block;
}

BlockHeader *header_of(void *memory)
{
    return reinterpret_cast<BlockHeader *>(reinterpret_cast<std::uintptr_t>(memory) & ~(block_size - 1));
}

char *take_block()
{
    if (!spare_blocks)
        return map_block();
    BlockHeader *block = spare_blocks;
    spare_blocks = block->next_spare;
    return reinterpret_cast<char *>(block);
}

} // namespace

void *allocate(std::size_t bytes)
{
    if (bytes > largest_allocation)
        throw std::bad_alloc();
    bytes = (bytes + 7) & ~std::size_t(7);
    if (!current_block || next_free + bytes > current_block + block_size) {
        current_block = take_block();
        next_free = current_block + sizeof(BlockHeader);
    }
    ++reinterpret_cast<BlockHeader *>(current_block)->live;
    void *memory = next_free;
    next_free += bytes;
    return memory;
}

void release(void *memory)
{
    BlockHeader *header = header_of(memory);
    if (--header->live > 0)
        return;
    if (reinterpret_cast<char *>(header) == current_block) {
        next_free = current_block + sizeof(BlockHeader);
        return;
    }
    header->next_spare = spare_blocks;
    spare_blocks = header;
}

} // namespace block_arena
