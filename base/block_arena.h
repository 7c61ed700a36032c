#pragma once

#include <cstddef>

// Defined where AddressSanitizer checks the arena's memory.
#if defined(__SANITIZE_ADDRESS__)
#define ZOR_ARENA_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_ARENA_CHECKED 1
#endif
#endif

// Memory for the small objects a catalogue brings by the hundred thousand:
// its records and its list lines. They are carved one after another from
// blocks of 1 MiB whose pages the kernel maps 32 KiB at a time, ahead of
// the objects, instead of one heap allocation each (with its header and
// rounding) and a page fault every few dozen objects. A block whose last
// object is released is kept for the next list, as fresh memory costs far
// more on its first use than memory used before, until trim() gives all but
// a few back; room freed inside a block that still holds objects is not
// reused, which suits lists that are loaded, edited a little and cleared.
// GUI thread only.
namespace block_arena {

// The most one allocation may ask for.
constexpr std::size_t largest_allocation = 64 * 1024;

// Aligned to 8 bytes, enough for every object placed here.
void *allocate(std::size_t bytes);
void release(void *memory);

// Gives empty blocks back to the system, keeping spare_kept for reuse.
void trim(std::size_t spare_kept = 4);

} // namespace block_arena
