#include "game/RandomSource.h"

#include <gtest/gtest.h>

namespace {

// A tool that plays on its own generator replays the games the shared one
// would have played from the same seed.
TEST(RandomSourceTest, ASeededGeneratorDrawsWhatTheSharedOneDraws) {
    for (unsigned seed : {0u, 1u, 7u, 127773u, 2147483647u, 2147483648u, 4294967295u}) {
        SeededRandom own(seed);
        std::srand(seed);
        for (int draw = 0; draw < 100000; ++draw)
            ASSERT_EQ(own.next(), sharedRandom().next()) << "seed " << seed << ", draw " << draw;
    }
}

} // namespace
