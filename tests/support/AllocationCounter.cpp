// The replaced global allocation functions behind support/AllocationCounter.h. Every form of
// operator new and operator delete is replaced, so each block is freed by the family that
// allocated it: a form left out would be the runtime's (or a sanitizer's) own version, and its
// blocks would then be freed here, or ours there, by a function that did not allocate them (the
// library's std::stable_sort takes its temporary buffer from the nothrow form, for one).
//
// Outside the sanitizers, the C library's allocation functions are replaced too, by ones that
// count and hand on to the C library's own (glibc's __libc_ entry points, which it keeps for
// exactly this): every library in the process, a plug-in loaded later included, then allocates
// through them. Under a sanitizer its runtime replaces them itself, and only operator new counts.
//
// This file has no new-expression of its own, and no other file sees these definitions, so the
// compiler never pairs an inlined free with an operator new it cannot match.

#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELKOR_COUNTS_C_LIBRARY_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZELKOR_COUNTS_C_LIBRARY_HEAP 0
#endif
#endif
#ifndef ZELKOR_COUNTS_C_LIBRARY_HEAP
#define ZELKOR_COUNTS_C_LIBRARY_HEAP 1
#endif

#if ZELKOR_COUNTS_C_LIBRARY_HEAP
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void* __libc_valloc(std::size_t size);
    void* __libc_pvalloc(std::size_t size);
    void __libc_free(void* block);
}
#endif

namespace
{
// Constant-initialised, so usable by allocations made before main and on any thread.
thread_local bool countingOnThisThread = false;
thread_local std::size_t allocationsOnThisThread = 0;
thread_local std::size_t heapCallsOnThisThread = 0;
std::atomic<std::size_t> allocationsOnAllThreads { 0 };

void noteHeapCall() noexcept
{
    if (countingOnThisThread)
        ++heapCallsOnThisThread;
}

void noteAllocation() noexcept
{
    if (!countingOnThisThread)
        return;
    ++allocationsOnThisThread;
    ++heapCallsOnThisThread;
    allocationsOnAllThreads.fetch_add(1, std::memory_order_relaxed);
}

// The C library's heap, without counting: operator new and delete count their own calls.
void* heapAllocate(std::size_t size) noexcept
{
#if ZELKOR_COUNTS_C_LIBRARY_HEAP
    return __libc_malloc(size);
#else
    return std::malloc(size);
#endif
}

void* heapAllocateAligned(std::size_t alignment, std::size_t size) noexcept
{
#if ZELKOR_COUNTS_C_LIBRARY_HEAP
    return __libc_memalign(alignment, size);
#else
    void* p = nullptr;
    return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
#endif
}

void heapFree(void* p) noexcept
{
#if ZELKOR_COUNTS_C_LIBRARY_HEAP
    __libc_free(p);
#else
    std::free(p);
#endif
}

void* allocate(std::size_t size, std::size_t alignment) noexcept
{
    if (size == 0)
        size = 1;
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return heapAllocate(size);
    return heapAllocateAligned(alignment < sizeof(void*) ? sizeof(void*) : alignment, size);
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

// Every block below, whatever its form, came from the C library's heap.
void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    noteHeapCall();
    heapFree(p);
}

constexpr std::size_t plain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
} // namespace

CountAllocationsOnThisThread::CountAllocationsOnThisThread() noexcept
    : allocationsAtStart(allocationsOnThisThread),
      heapCallsAtStart(heapCallsOnThisThread),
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
    return allocationsOnThisThread - allocationsAtStart;
}

std::size_t CountAllocationsOnThisThread::heapCalls() const noexcept
{
    return heapCallsOnThisThread - heapCallsAtStart;
}

std::size_t countedAllocationsOnAllThreads() noexcept
{
    return allocationsOnAllThreads.load(std::memory_order_relaxed);
}

bool countsCLibraryHeapCalls() noexcept
{
    return ZELKOR_COUNTS_C_LIBRARY_HEAP != 0;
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

void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}

#if ZELKOR_COUNTS_C_LIBRARY_HEAP
// The C library's allocation functions, for every library in the process. The aligned forms all
// go to memalign, which glibc's free and realloc accept.
extern "C"
{
    void* malloc(std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_realloc(block, size);
    }

    void free(void* block) noexcept
    {
        if (block == nullptr)
            return;
        noteHeapCall();
        __libc_free(block);
    }

    void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
    {
        if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        noteHeapCall();
        void* p = __libc_memalign(alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *block = p;
        return 0;
    }

    void* valloc(std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_valloc(size);
    }

    void* pvalloc(std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_pvalloc(size);
    }
}
#endif
