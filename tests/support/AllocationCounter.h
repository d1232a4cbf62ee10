#pragma once

#include <cstddef>

// Counts the heap allocations made through the global operator new (every form: plain, array,
// nothrow, aligned) on the threads that ask for it. The core test program replaces the whole
// operator new/delete family (core/AllocationCounter.cpp) with functions over malloc and free
// that count only on a thread holding a CountAllocationsOnThisThread; every other thread, and the
// sanitizers' runtimes, allocate as usual. Memory taken with malloc directly is not counted.

// Counts on the constructing thread for the object's life; objects may nest and may live on
// several threads at once. Make, read and destroy it on the same thread.
class CountAllocationsOnThisThread
{
public:
    CountAllocationsOnThisThread() noexcept;
    ~CountAllocationsOnThisThread();

    CountAllocationsOnThisThread(const CountAllocationsOnThisThread&) = delete;
    CountAllocationsOnThisThread& operator=(const CountAllocationsOnThisThread&) = delete;

    // Allocations made on this thread since the object was made.
    std::size_t allocations() const noexcept;

private:
    std::size_t countAtStart;
    bool wasCounting;
};

// Allocations counted so far on every thread, since the program started; safe to read from any
// thread. The difference between two readings covers every counting thread in between.
std::size_t countedAllocationsOnAllThreads() noexcept;
