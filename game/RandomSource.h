#pragma once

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
// std::srand(seed), without the lock the shared one takes on every draw.
// For tools that play many games and draw from nothing else.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(unsigned seed);
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;
    int next() override;

  private:
    // The C library's default generator keeps 128 bytes of state.
    char state_[128] = {};
    random_data data_{};
};

// The source a computer throw uses unless it is given another.
RandomSource& sharedRandom();
