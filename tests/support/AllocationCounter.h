#pragma once

#include <cstddef>

// Counts, on the threads that ask for it, the heap allocations made through the global operator
// new (every form: plain, array, nothrow, aligned), and every call into the heap at all. A test
// program that uses this compiles support/AllocationCounter.cpp, which replaces the whole operator
// new/delete family with functions that count only on a thread holding a
// CountAllocationsOnThisThread; every other thread allocates as usual.
//
// The framework takes much of its memory with malloc and realloc directly (its arrays, the
// message queue): those count as heap calls where the program also replaces the C library's
// allocation functions, which it does unless it runs under a sanitizer (whose runtime owns
// them). Calls into the heap of another library loaded into the process, a plug-in's included,
// count as well.

// Counts on the constructing thread for the object's life; objects may nest and may live on
// several threads at once. Make, read and destroy it on the same thread.
class CountAllocationsOnThisThread
{
public:
    CountAllocationsOnThisThread() noexcept;
    ~CountAllocationsOnThisThread();

    CountAllocationsOnThisThread(const CountAllocationsOnThisThread&) = delete;
    CountAllocationsOnThisThread& operator=(const CountAllocationsOnThisThread&) = delete;

    // Allocations through operator new on this thread since the object was made.
    std::size_t allocations() const noexcept;

    // Calls into the heap on this thread since the object was made: every operator new and
    // delete of a block, and where countsCLibraryHeapCalls(), every malloc, calloc, realloc,
    // aligned allocation and free of a block.
    std::size_t heapCalls() const noexcept;

private:
    std::size_t allocationsAtStart;
    std::size_t heapCallsAtStart;
    bool wasCounting;
};

// Allocations counted so far on every thread, since the program started; safe to read from any
// thread. The difference between two readings covers every counting thread in between.
std::size_t countedAllocationsOnAllThreads() noexcept;

// Whether heap calls include the C library's allocation functions in this build (not under a
// sanitizer).
bool countsCLibraryHeapCalls() noexcept;
