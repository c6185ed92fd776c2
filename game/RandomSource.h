#pragma once

#include <cstdint>
#include <cstdlib>

// Where the computer's dice get their random numbers: draws of 0..RAND_MAX.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int next() = 0;
};

// The C library's generator, shared with the rest of the game: the order of
// its draws is that of std::rand() seeded by std::srand().
class SharedRandom : public RandomSource {
  public:
    int next() override { return std::rand(); }
};

// A generator of its own that draws exactly what std::rand() draws after
// std::srand(seed), without the lock and the calls the shared one pays on
// every draw: the C library's additive feedback generator (31 words of
// state, lags 3 and 31), kept here. For tools that play many games and draw
// from nothing else.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(unsigned seed);
    int next() override {
        state_[front_] += state_[rear_];
        const int value = int(state_[front_] >> 1);
        front_ = front_ + 1 == kWords ? 0 : front_ + 1;
        rear_ = rear_ + 1 == kWords ? 0 : rear_ + 1;
        return value;
    }

  private:
    static constexpr int kWords = 31;
    uint32_t state_[kWords];
    int front_ = 3, rear_ = 0;
};

// The source a computer throw uses unless it is given another.
RandomSource& sharedRandom();
