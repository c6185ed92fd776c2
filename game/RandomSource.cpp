#include "game/RandomSource.h"

// Seeded as the C library seeds it: a seed of 0 counts as 1, the words
// follow by the minimal standard generator, and the first 310 draws are
// thrown away.
SeededRandom::SeededRandom(unsigned seed) {
    constexpr int64_t kModulus = 2147483647, kMultiplier = 16807;
    int64_t word = seed == 0 ? 1 : int32_t(seed);
    state_[0] = uint32_t(word);
    for (int i = 1; i < kWords; ++i) {
        word = (kMultiplier * word) % kModulus;
        if (word < 0)
            word += kModulus;
        state_[i] = uint32_t(word);
    }
    for (int draw = 0; draw < 10 * kWords; ++draw)
        next();
}

RandomSource& sharedRandom() {
    static SharedRandom shared;
    return shared;
}
