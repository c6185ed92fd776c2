// dice.wav: a die clacking onto a wooden table and bouncing twice, as
// 16-bit mono PCM in a plain RIFF file.
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Noise.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

const int kRate = 44100;
const double kPi = 3.14159265358979;

// One knock: the resonances of a hollow wooden board, plus the short click
// of the corner of the die.
void addHit(std::vector<double>& out, double start, double strength, double detune,
            Random& random) {
    const double modes[][2] = {
        {640, 0.045}, {1210, 0.03}, {1870, 0.022}, {2930, 0.014}, {4150, 0.009}};
    const double weights[] = {1.0, 0.7, 0.5, 0.35, 0.25};
    size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
        double t = double(i - first) / kRate, value = 0;
        for (int m = 0; m < 5; ++m)
            value += weights[m] * std::sin(2 * kPi * modes[m][0] * detune * t) *
                     std::exp(-t / modes[m][1]);
        value += 1.5 * random.uniform(-1, 1) * std::exp(-t / 0.0015);
        out[i] += strength * value;
    }
}

void put(std::ofstream& file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        file.put(static_cast<char>((value >> (8 * i)) & 255));
}

} // namespace

void writeSound(const std::string& dir) {
    std::vector<double> wave(static_cast<size_t>(kRate * 0.32));
    Random random(17);
    addHit(wave, 0.0, 1.0, 1.0, random);
    addHit(wave, 0.075, 0.45, 1.04, random);
    addHit(wave, 0.125, 0.2, 0.97, random);
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    // A few milliseconds of fade at the end so the last sample is silent.
    const size_t fade = kRate / 100;
    for (size_t i = 0; i < fade; ++i)
        wave[wave.size() - 1 - i] *= double(i) / fade;

    const std::string path = dir + "/dice.wav";
    std::ofstream file(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(wave.size() * 2);
    file.write("RIFF", 4);
    put(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    put(file, 16, 4);
    put(file, 1, 2); // PCM
    put(file, 1, 2); // mono
    put(file, kRate, 4);
    put(file, kRate * 2, 4);
    put(file, 2, 2);
    put(file, 16, 2);
    file.write("data", 4);
    put(file, dataBytes, 4);
    for (double v : wave)
        put(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v / peak * 26000))), 2);
    if (!file)
        throw std::runtime_error("cannot write " + path);
}
