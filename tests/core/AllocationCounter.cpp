// The replaced global allocation functions behind support/AllocationCounter.h. Every form of
// operator new and operator delete is replaced, so each block is freed by the family that
// allocated it: a form left out would be the runtime's (or a sanitizer's) own version, and its
// blocks would then be freed here, or ours there, by a function that did not allocate them (the
// library's std::stable_sort takes its temporary buffer from the nothrow form, for one).
//
// This file has no new-expression of its own, and no other file sees these definitions, so the
// compiler never pairs an inlined free with an operator new it cannot match.

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so usable by allocations made before main and on any thread.
thread_local bool countingOnThisThread = false;
thread_local std::size_t allocationsOnThisThread = 0;
std::atomic<std::size_t> allocationsOnAllThreads { 0 };

void noteAllocation() noexcept
{
    if (!countingOnThisThread)
        return;
    ++allocationsOnThisThread;
    allocationsOnAllThreads.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size, std::size_t alignment) noexcept
{
    if (size == 0)
        size = 1;
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return std::malloc(size);
    void* p = nullptr;
    if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) != 0)
        return nullptr;
    return p;
}

// The throwing forms: retry through the new-handler until it gives up.
void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    noteAllocation();
    for (;;)
    {
        if (void* p = allocate(size, alignment))
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// The nothrow forms: as the throwing form, with null instead of the exception.
void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try
    {
        return allocateOrThrow(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

constexpr std::size_t plain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
} // namespace

CountAllocationsOnThisThread::CountAllocationsOnThisThread() noexcept
    : countAtStart(allocationsOnThisThread),
      wasCounting(countingOnThisThread)
{
    countingOnThisThread = true;
}

CountAllocationsOnThisThread::~CountAllocationsOnThisThread()
{
    countingOnThisThread = wasCounting;
}

std::size_t CountAllocationsOnThisThread::allocations() const noexcept
{
    return allocationsOnThisThread - countAtStart;
}

std::size_t countedAllocationsOnAllThreads() noexcept
{
    return allocationsOnAllThreads.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, plain);
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, plain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, plain);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}

// Every block above, whatever its form, came from malloc or posix_memalign.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
