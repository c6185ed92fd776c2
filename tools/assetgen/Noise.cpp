/*
 * Turns a seed plus a position, or a seed plus a call count, into repeatable numbers. Hashed grid
 * corners are blended into value noise, and octaves of it are summed into fractal noise, without
 * changing any state. The sequential generator does change its state, so its results depend on the
 * order of calls.
 */
#include "tools/assetgen/Noise.h"

#include <cmath>

namespace {

uint32_t mixBits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A C++ remainder keeps the sign of v: for period 8, -1 gives -1, and adding 8 brings it to 7. The
// period must be above zero.
int wrap(int v, int period) {
    return ((v % period) + period) % period;
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

double Noise::lattice(int x, int y) const {
    uint32_t h = mixBits(seed_ ^ mixBits(static_cast<uint32_t>(x) * 73856093u ^
                                         static_cast<uint32_t>(y) * 19349663u));
    return (h & 0xffffff) / double(0xffffff);
}

double Noise::value(double x, double y, int periodX, int periodY) const {
    double fx = std::floor(x), fy = std::floor(y);
    int x0 = wrap(static_cast<int>(fx), periodX), y0 = wrap(static_cast<int>(fy), periodY);
    int x1 = wrap(x0 + 1, periodX), y1 = wrap(y0 + 1, periodY);
    double tx = smooth(x - fx), ty = smooth(y - fy);
    double top = lattice(x0, y0) + (lattice(x1, y0) - lattice(x0, y0)) * tx;
    double bottom = lattice(x0, y1) + (lattice(x1, y1) - lattice(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

// Dividing by the summed weights, 1.75 for three octaves, keeps the result in 0..1, so octaves
// must be at least 1. Periods double along with the coordinates, which keeps every octave tiling.
double Noise::fractal(double x, double y, int periodX, int periodY, int octaves) const {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x + 37 * i, y + 91 * i, periodX, periodY) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Random::uniform(double lo, double hi) {
    return lo + (hi - lo) * (next() / 4294967296.0);
}
