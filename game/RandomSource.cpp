#include "game/RandomSource.h"

SeededRandom::SeededRandom(unsigned seed) {
    initstate_r(seed, state_, sizeof state_, &data_);
}

int SeededRandom::next() {
    int32_t value = 0;
    random_r(&data_, &value);
    return value;
}

RandomSource& sharedRandom() {
    static SharedRandom shared;
    return shared;
}
