/*
 * Replaces the global operator new and delete with malloc and free, asking ShouldFail before each
 * allocation whether to throw std::bad_alloc instead. Arming sets either a countdown or a size and
 * clears the other, and the failing allocation uses it up. The nothrow form takes the same path
 * and turns the exception into null.
 */
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Only the test's own thread arms the allocator; atomics keep other threads' allocations safe.
std::atomic<long> countdown{0};          // > 0: fail when it reaches 0
std::atomic<std::size_t> failingSize{0}; // > 0: fail the next allocation of this size
std::atomic<bool> failed{false};

void* Allocate(std::size_t size) {
    if (FailingAllocator::ShouldFail(size))
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory here, so one byte is asked
    // for.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

} // namespace

void FailingAllocator::FailAfter(long count) {
    failed = false;
    failingSize = 0;
    countdown = count;
}

void FailingAllocator::FailSize(std::size_t size) {
    failed = false;
    countdown = 0;
    failingSize = size;
}

// Leaves `failed` as it is, so Failed can still be asked afterwards.
void FailingAllocator::Disarm() {
    countdown = 0;
    failingSize = 0;
}

bool FailingAllocator::Failed() {
    return failed;
}

bool FailingAllocator::ShouldFail(std::size_t size) {
    std::size_t armedSize = size;
    // The exchange overwrites `armedSize` on a mismatch, hence the copy. Size 0 is excluded
    // because it would match the disarmed value.
    const bool bySize = size != 0 && failingSize.compare_exchange_strong(armedSize, 0);
    // Armed with 3, the count goes to 2, then 1, and the third allocation brings it to 0 and
    // fails; at 0 it is no longer decremented.
    const bool byCount = countdown > 0 && --countdown == 0;
    if (bySize || byCount)
        failed = true;
    return bySize || byCount;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
