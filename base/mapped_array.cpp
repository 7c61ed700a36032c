/*
 * Takes private zero-filled pages straight from the kernel and unmaps them on destruction.
 */
#include "base/mapped_array.h"

#include <sys/mman.h>

#include <new>

mapped_memory::mapped_memory(std::size_t bytes) : size(bytes)
{
    // mmap rejects a length of zero, so memory stays null and the destructor unmaps nothing.
    if (bytes == 0)
        return;
    void *mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    memory = mapped;
}

mapped_memory::~mapped_memory()
{
    if (memory)
        munmap(memory, size);
}
