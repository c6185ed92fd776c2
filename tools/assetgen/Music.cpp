// music.mod: a four-channel ProTracker module ("M.K.") of our own, with
// synthesised instruments. Melody, bass, plucked arpeggio chords and drums
// over a C major progression; speed 7 at 125 BPM, nine patterns, about 80
// seconds, and the last chord (G) leads back to the first (C) on the loop.
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

const double kPi = 3.14159265358979;
// Playback rate of a sample at note C-2 (period 428) and C-3.
const double kRateC2 = 8287.0, kRateC3 = 16574.0;

// These are the module's sample numbers, which start at 1 because 0 means no instrument;
// instruments() must build its list in the same order.
enum Instrument { Lead = 1, Bass, Pluck, Kick, Snare, Hat };

struct Sample {
    const char* name;
    int volume;
    std::vector<int8_t> data;
};

// A decaying tone whose waveform repeats every `cycle` samples. Played at
// note C-2, a cycle of 32 sounds close to middle C and one of 64 an octave
// lower; all pitched instruments share that tuning.
std::vector<int8_t> tone(int cycle, int length, double decay,
                         const std::vector<double>& harmonics) {
    std::vector<double> wave(length);
    double peak = 0;
    // Upper harmonics fade faster, so the tone mellows as it dies away. The first 24 samples ramp
    // up from zero, which avoids a click.
    for (int i = 0; i < length; ++i) {
        double phase = 2 * kPi * i / cycle, value = 0;
        for (size_t k = 0; k < harmonics.size(); ++k)
            value += harmonics[k] * std::sin(phase * (k + 1)) *
                     std::exp(-double(i) * (k + 1) / (decay * 1.5));
        wave[i] = value * std::exp(-i / decay) * std::min(1.0, i / 24.0);
        peak = std::max(peak, std::abs(wave[i]));
    }
    std::vector<int8_t> data(length);
    // Dividing by the measured peak brings the loudest sample to 118 in size whatever the
    // harmonics; the loudness is left to the instrument's volume.
    for (int i = 0; i < length; ++i)
        data[i] = static_cast<int8_t>(std::lround(wave[i] / peak * 118));
    return data;
}

std::vector<int8_t> drum(double rate, double seconds, uint32_t seed,
                         double (*voice)(double, double)) {
    Random random(seed);
    // Rounded down to an even count, since the module gives sample lengths in 2-byte words: 8287 *
    // 0.3 becomes 2486.
    int length = static_cast<int>(rate * seconds) & ~1;
    std::vector<int8_t> data(length);
    for (int i = 2; i < length; ++i)
        data[i] = static_cast<int8_t>(
            std::clamp(std::lround(voice(i / rate, random.uniform(-1, 1)) * 118), -127L, 127L));
    return data;
}

std::vector<Sample> instruments() {
    std::vector<Sample> samples;
    samples.push_back({"lead", 46, tone(32, 7000, 2600, {1, 0.3, 0.12, 0.22})});
    samples.push_back({"bass", 60, tone(64, 6000, 2600, {1, 0.5, 0.33, 0.25, 0.2})});
    samples.push_back({"chord", 24, tone(32, 3600, 1100, {1, 0, 0.11, 0, 0.04})});
    samples.push_back({"kick", 64, drum(kRateC2, 0.3, 1, [](double t, double) {
                           // This is the integral of a frequency that starts at 155 Hz and falls
                           // towards 45 Hz with a time constant of 0.03 s. The sine needs the
                           // accumulated cycles, not the momentary frequency times t.
                           double sweep = 45 * t + 110 * 0.03 * (1 - std::exp(-t / 0.03));
                           return std::sin(2 * kPi * sweep) * std::exp(-t / 0.16);
                       })});
    samples.push_back({"snare", 40, drum(kRateC3, 0.22, 2, [](double t, double noise) {
                           return 0.65 * noise * std::exp(-t / 0.07) +
                                  0.5 * std::sin(2 * kPi * 185 * t) * std::exp(-t / 0.04);
                       })});
    samples.push_back({"hat", 20, drum(kRateC3, 0.07, 3, [](double t, double noise) {
                           return 0.45 * noise * std::exp(-t / 0.02);
                       })});
    for (Sample& s : samples)
        s.data[0] = s.data[1] = 0; // ProTracker replays the first word of a one-shot sample
    return samples;
}

// Amiga periods of C-1 .. B-3.
const int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// "c2" -> index into kPeriods (octaves 1..3, sharps as "c#2").
int noteIndex(const std::string& name) {
    // A letter's position is its semitone, with blanks where the sharps lie: c is 0, e 4, f 5, b
    // 11. So c2 gives index 12 and period 428, and a1 gives 9 and period 508.
    static const std::string letters = "c d ef g a b";
    int semitone = static_cast<int>(letters.find(name[0]));
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    }
    int index = (name[at] - '1') * 12 + semitone;
    if (semitone < 0 || index < 0 || index >= 36)
        throw std::runtime_error("note out of range: " + name);
    return index;
}

struct Cell {
    // The defaults make an empty cell: note -1 is written as period 0, which starts no note.
    // Effect 0 does nothing with parameter 0 and is an arpeggio with any other.
    int instrument = 0, note = -1, effect = 0, parameter = 0;
};
using Pattern = std::array<std::array<Cell, 4>, 64>;

// A chord for one bar: root note and the arpeggio's two steps above it.
struct Harmony {
    const char* root;
    // In semitones; each must fit in 4 bits, because compose packs both into one parameter byte.
    int third, fifth;
};
const int kMajor = 4, kMinor = 3;

// Four bars of chords and a melody written as "note:rows" (r = rest).
struct Section {
    std::array<Harmony, 4> chords;
    const char* melody;
    // Thins out the drums and puts the tempo commands on row 0, where they replace any lead note.
    bool intro;
};

const Harmony C{"c2", kMajor, 7}, Am{"a1", kMinor, 7}, F{"f1", kMajor, 7}, G{"g1", kMajor, 7},
    Em{"e1", kMinor, 7}, Dm{"d1", kMinor, 7};

const Section kSections[] = {
    {{C, Am, F, G}, "", true},
    {{C, Am, F, G},
     "e2:2 g2:2 c3:4 b2:2 c3:2 d3:4 e3:6 d3:2 c3:4 a2:4 a2:2 c3:2 f3:4 e3:2 d3:2 c3:4 d3:6 b2:2 "
     "g2:4 r:4",
     false},
    {{F, G, Em, Am},
     "c3:4 a2:2 c3:2 f3:4 e3:4 d3:4 b2:2 d3:2 g3:6 f3:2 e3:4 d3:2 b2:2 g2:4 b2:4 c3:6 b2:2 a2:8",
     false},
    {{C, Am, F, G},
     "g2:2 c3:2 e3:2 g3:2 e3:4 c3:4 a3:4 g3:2 e3:2 c3:4 e3:4 f3:4 e3:2 d3:2 c3:4 a2:4 b2:4 d3:4 "
     "g3:8",
     false},
    {{Dm, G, C, Am},
     "f3:4 e3:2 d3:2 a2:4 d3:4 b2:4 d3:2 g3:2 f3:4 d3:4 e3:4 g3:4 c3:4 e3:4 a3:6 g3:2 e3:8",
     false},
    {{F, G, C, G},
     "a2:2 c3:2 f3:4 a3:4 g3:4 f3:4 d3:4 b2:4 d3:4 c3:8 e3:4 g3:4 d3:4 b2:4 g2:8",
     false},
};
// Indices into kSections, one pattern each. Players take the number of stored patterns from the
// largest entry, so the last section has to appear here.
const int kOrder[] = {0, 1, 2, 3, 4, 1, 2, 3, 5};

Pattern compose(const Section& section) {
    Pattern pattern{};
    std::istringstream melody(section.melody);
    std::string token;
    int row = 0;
    // A token puts its note on the current row and then moves on by its length. A rest just moves
    // on, so the note before it keeps fading.
    while (melody >> token) {
        size_t colon = token.find(':');
        if (token[0] != 'r')
            pattern[row][0] = {Lead, noteIndex(token.substr(0, colon))};
        row += std::stoi(token.substr(colon + 1));
    }
    if (row > 64)
        throw std::runtime_error("melody longer than a pattern");
    for (int bar = 0; bar < 4; ++bar) {
        const Harmony& chord = section.chords[bar];
        int root = noteIndex(chord.root);
        // Folding the root into the lowest octave keeps the fifth and the octave inside the period
        // table: a1 gives 9, 16 and 21.
        int bassRoot = root % 12, fifth = bassRoot + 7;
        const int bassRows[6] = {0, 3, 6, 8, 11, 14};
        const int bassNotes[6] = {bassRoot, bassRoot, fifth, bassRoot + 12, bassRoot, fifth};
        for (int k = 0; k < 6; ++k)
            pattern[bar * 16 + bassRows[k]][1] = {Bass, bassNotes[k]};
        // One arpeggio per beat lets a single channel sound like a chord: for C the parameter is
        // 0x47, and the player cycles through the root and the notes 4 and 7 semitones above it.
        for (int beat = 0; beat < 4; ++beat)
            pattern[bar * 16 + beat * 4][2] = {Pluck, root + 12, 0, chord.third << 4 | chord.fifth};
        for (int step = 0; step < 16; step += 2) {
            Cell& drumCell = pattern[bar * 16 + step][3];
            // Kicks fall on beats 1 and 3, snares on 2 and 4 and hats on the eighths between; the
            // second and fourth bars add a kick at step 10. The intro has hats in place of the
            // snares and the extra kick.
            if (step % 8 == 0 || (!section.intro && step == 10 && bar % 2 == 1))
                drumCell = {Kick, 12};
            else if (step % 8 == 4 && !section.intro)
                drumCell = {Snare, 12};
            else
                drumCell = {Hat, 24};
        }
    }
    // A snare fill leads into the next section.
    if (!section.intro)
        for (int row : {59, 61, 62, 63})
            pattern[row][3] = {Snare, row == 59 ? 12 : 14};
    // Effect F sets the ticks per row for values below 32 and the beats per minute from there up,
    // so it takes two cells. The drum cell gets just the effect and keeps its kick.
    if (section.intro) {
        pattern[0][0] = {0, -1, 0xF, 125};
        pattern[0][3].effect = 0xF;
        pattern[0][3].parameter = 7;
    }
    return pattern;
}

void put16(std::vector<uint8_t>& out, size_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 255));
}

} // namespace

// Builds the module in memory in file order. The format stores no offsets: a player finds the
// sample data from the number of patterns and the samples from their lengths, so the order and
// size of each part must hold.
void writeMusic(const std::string& dir) {
    std::vector<Sample> samples = instruments();
    std::vector<uint8_t> out;
    std::string title = "dezzaro";
    title.resize(20, '\0');
    out.insert(out.end(), title.begin(), title.end());
    // All 31 headers are written, since what follows lies at fixed positions; unused slots get an
    // empty name and zero length.
    for (int i = 0; i < 31; ++i) {
        std::string name = i < int(samples.size()) ? samples[i].name : "";
        name.resize(22, '\0');
        out.insert(out.end(), name.begin(), name.end());
        size_t words = i < int(samples.size()) ? samples[i].data.size() / 2 : 0;
        put16(out, words);
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(i < int(samples.size()) ? samples[i].volume : 0));
        // A repeat of one word at offset 0 marks a sample that does not loop.
        put16(out, 0);
        put16(out, 1);
    }
    const int sections = sizeof kSections / sizeof kSections[0],
              orders = sizeof kOrder / sizeof kOrder[0];
    out.push_back(static_cast<uint8_t>(orders));
    out.push_back(127);
    for (int i = 0; i < 128; ++i)
        out.push_back(static_cast<uint8_t>(i < orders ? kOrder[i] : 0));
    out.insert(out.end(), {'M', '.', 'K', '.'});
    for (int p = 0; p < sections; ++p)
        for (const auto& row : compose(kSections[p]))
            for (const Cell& cell : row) {
                int period = cell.note >= 0 ? kPeriods[cell.note] : 0;
                // The instrument number is split round the 12-bit period. The intro's first kick
                // has instrument 4, period 428 (0x1AC), effect F and parameter 7, and becomes 01
                // AC 4F 07.
                out.push_back(static_cast<uint8_t>((cell.instrument & 0xF0) | period >> 8));
                out.push_back(static_cast<uint8_t>(period & 255));
                out.push_back(static_cast<uint8_t>((cell.instrument & 0x0F) << 4 | cell.effect));
                out.push_back(static_cast<uint8_t>(cell.parameter));
            }
    // The data must follow in the order of the headers, with nothing in between.
    for (const Sample& s : samples)
        out.insert(out.end(), s.data.begin(), s.data.end());
    std::ofstream file(dir + "/music.mod", std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + dir + "/music.mod");
}
