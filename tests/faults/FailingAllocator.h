#pragma once

#include <cstddef>

// A test double of the allocator behind operator new, for the executable that links
// FailingAllocator.cpp: it can be armed to fail one allocation, the n-th from now or the next one
// of a given size, with std::bad_alloc. Disarmed, it allocates as usual.
class FailingAllocator {
public:
    // Fails the `count`-th allocation from now (1: the very next one).
    static void FailAfter(long count);
    // Fails the next allocation of exactly `size` bytes.
    static void FailSize(std::size_t size);
    static void Disarm();
    // Whether the armed failure has happened since arming.
    static bool Failed();

    // Called by the replacement operator new; true when this allocation must fail.
    static bool ShouldFail(std::size_t size);
};
