#pragma once

#include <cstddef>
#include <type_traits>

// Memory mapped for one array and given back whole when it goes. A large
// array taken from a heap instead, and freed after smaller objects made
// meanwhile, leaves a hole among them that stays resident as long as they
// live.
class mapped_memory
{
public:
    // Zero-filled, its pages mapped in on first use (the first values are
    // wanted at once); throws std::bad_alloc.
    explicit mapped_memory(std::size_t bytes);
    ~mapped_memory();
    mapped_memory(const mapped_memory &) = delete;
    mapped_memory &operator=(const mapped_memory &) = delete;

    void *data() const { return memory; }

private:
    void *memory = nullptr;
    std::size_t size = 0;
};

// A fixed number of plain values (pointers, numbers), all zero at first.
template<typename T> class mapped_array
{
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "values left as the mapping finds them");

public:
    explicit mapped_array(std::size_t count) : memory(count * sizeof(T)), count(count) {}

    std::size_t size() const { return count; }
    T &operator[](std::size_t i) { return begin()[i]; }
    T *begin() { return static_cast<T *>(memory.data()); }
    T *end() { return begin() + count; }

private:
    mapped_memory memory;
    std::size_t count;
};
