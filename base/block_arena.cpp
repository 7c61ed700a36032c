#include "base/block_arena.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

namespace block_arena {
namespace {

constexpr std::uintptr_t block_size = std::uintptr_t(1) << 20;

// Under AddressSanitizer the arena is no hiding place: all its memory but the
// block headers is poisoned until handed out and again once released, and
// every object has its size in a poisoned word before it, which also keeps
// neighbours apart. Elsewhere the poisoning costs nothing and there is no word.
#ifdef ZOR_ARENA_CHECKED
constexpr std::size_t size_word = 8;
#else
constexpr std::size_t size_word = 0;
#endif

// At the start of every block; a block is found from any of its objects by
// rounding the address down, as blocks are aligned to their size.
struct BlockHeader
{
    std::size_t live;        // objects not yet released
    BlockHeader *next_spare; // while empty and not in use
    std::ptrdiff_t resident; // bytes from the start made resident so far
};

// The pages of the current block are made resident this far ahead at a time:
// one call instead of a page fault every few dozen objects, and a list's
// last block is resident only about as far as it holds objects.
constexpr std::ptrdiff_t populated_step = 32 * 1024;

char *current_block = nullptr;
char *next_free = nullptr;
char *populated_end = nullptr;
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
    reinterpret_cast<BlockHeader *>(block)->live = 0;
    reinterpret_cast<BlockHeader *>(block)->resident = 0;
    ASAN_POISON_MEMORY_REGION(block + sizeof(BlockHeader), block_size - sizeof(BlockHeader));
    return block;
}

// Makes the current block's pages resident up to end at least, a step at a
// time; where the kernel cannot, they come on first use.
void populate_through(const char *end)
{
    const std::ptrdiff_t steps = (end - populated_end + populated_step - 1) / populated_step;
    char *const target = std::min(current_block + block_size, populated_end + steps * populated_step);
    madvise(populated_end, std::size_t(target - populated_end), MADV_POPULATE_WRITE);
    populated_end = target;
    reinterpret_cast<BlockHeader *>(current_block)->resident = target - current_block;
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
    const std::size_t taken = size_word + ((bytes + 7) & ~std::size_t(7));
    if (!current_block || next_free + taken > current_block + block_size) {
        current_block = take_block();
        next_free = current_block + sizeof(BlockHeader);
        populated_end = current_block + reinterpret_cast<BlockHeader *>(current_block)->resident;
    }
    if (next_free + taken > populated_end)
        populate_through(next_free + taken);
    ++reinterpret_cast<BlockHeader *>(current_block)->live;
    char *memory = next_free + size_word;
    next_free += taken;
#ifdef ZOR_ARENA_CHECKED
    ASAN_UNPOISON_MEMORY_REGION(memory - size_word, size_word);
    *reinterpret_cast<std::size_t *>(memory - size_word) = bytes;
    ASAN_POISON_MEMORY_REGION(memory - size_word, size_word);
#endif
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
    return memory;
}

void release(void *memory)
{
#ifdef ZOR_ARENA_CHECKED
    char *start = static_cast<char *>(memory) - size_word;
    ASAN_UNPOISON_MEMORY_REGION(start, size_word);
    const std::size_t bytes = *reinterpret_cast<std::size_t *>(start);
    ASAN_POISON_MEMORY_REGION(start, size_word + bytes);
#endif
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

namespace block_arena {

void trim(std::size_t spare_kept)
{
    BlockHeader **link = &spare_blocks;
    for (std::size_t kept = 0; *link && kept < spare_kept; ++kept)
        link = &(*link)->next_spare;
    BlockHeader *surplus = *link;
    *link = nullptr;
    while (surplus) {
        BlockHeader *next = surplus->next_spare;
        ASAN_UNPOISON_MEMORY_REGION(surplus, block_size);
        munmap(surplus, block_size);
        surplus = next;
    }
}

} // namespace block_arena
