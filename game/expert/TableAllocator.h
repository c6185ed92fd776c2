#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// Storage for the big strategy tables in huge pages where the system offers
// them: a table of megabytes then costs a handful of page faults to fill
// rather than thousands, which is most of the time the game takes to load
// them. Small blocks come from the ordinary heap.
template <class T> struct TableAllocator {
    using value_type = T;
    static constexpr size_t kHugePage = size_t(2) << 20;

    TableAllocator() = default;
    template <class U> TableAllocator(const TableAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kHugePage)
            return static_cast<T*>(::operator new(bytes));
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* block = std::aligned_alloc(kHugePage, rounded);
        if (!block)
            throw std::bad_alloc();
        madvise(block, rounded, MADV_HUGEPAGE); // only advice: without it, small pages
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t n) {
        if (n * sizeof(T) < kHugePage)
            ::operator delete(block);
        else
            std::free(block);
    }
};

template <class T, class U> bool operator==(const TableAllocator<T>&, const TableAllocator<U>&) {
    return true;
}
template <class T, class U> bool operator!=(const TableAllocator<T>&, const TableAllocator<U>&) {
    return false;
}
