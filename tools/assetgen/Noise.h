#pragma once

#include <cstdint>

// Smooth value noise from a fixed seed, so that textures come out the same
// on every run. Lattice coordinates wrap with the given periods, which makes
// a texture of that many cells tile seamlessly.
class Noise {
  public:
    explicit Noise(uint32_t seed) : seed_(seed) {}
    // 0..1, smooth between lattice points.
    double value(double x, double y, int periodX, int periodY) const;
    // Sum of octaves, each twice the frequency and half the weight; 0..1.
    double fractal(double x, double y, int periodX, int periodY, int octaves) const;

  private:
    double lattice(int x, int y) const;
    uint32_t seed_;
};

// A small deterministic generator for choices that are not spatial.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next();
    // Uniform in [lo, hi).
    double uniform(double lo, double hi);

  private:
    uint32_t state_;
};
