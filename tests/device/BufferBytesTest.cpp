/*
 * Locks a 64-byte buffer with a table of offset and size pairs, and checks both the answer and the
 * pointer handed back.
 */
#include "device/BufferBytes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Offsets and sizes come from callers; none may reach outside the buffer,
// nor overflow on the way to saying so.
TEST(BufferBytes, HostileLockRangesAreRefused) {
    struct Case {
        int offset, size;
        bool locks;
    };
    // An empty range is accepted even at offset 64, the very end, but not at 65. With INT_MAX and
    // 1, a plain int sum would overflow.
    const Case cases[] = {
        {0, 0, true},
        {0, 64, true},
        {63, 1, true},
        {64, 0, true},
        {16, 16, true},
        {64, 1, false},
        {65, 0, false},
        {-1, 0, false},
        {-1, 2, false},
        {0, -1, false},
        {0, 65, false},
        {1, 64, false},
        {INT_MAX, 0, false},
        {INT_MAX, 1, false},
        {1, INT_MAX, false},
        {INT_MIN, 0, false},
        {INT_MIN, 64, false},
        {0, INT_MIN, false},
        {INT_MAX, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", size " << c.size);
        // A new buffer for each case, so no lock is still held from the one before.
        BufferBytes bytes(64, Pool::Managed);
        // Starts as null, so a refused lock must leave no pointer behind.
        void* data = nullptr;
        EXPECT_EQ(bytes.lock(c.offset, c.size, &data), c.locks);
        if (c.locks)
            EXPECT_EQ(data, bytes.data() + c.offset);
        else
            EXPECT_EQ(data, nullptr);
    }
}

} // namespace
