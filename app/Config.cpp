/*
 * Turns settings text into a Settings and back through one table that ties each key to an int
 * field. Reading takes the token after a known key as its value, and clamps the fields once the
 * whole text is read. Writing fills a temporary file and renames it over the real one only when
 * every step succeeded. A new setting needs a row in the table and its range in clampSettings.
 */
#include "app/Config.h"

#include "app/Exception.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t kTokenCapacity = 39;

template <int Settings::*field> int& scalar(Settings& s) {
    return s.*field;
}
template <int column> int& columnType(Settings& s) {
    return s.columnTypes[column];
}
template <int seat> int& control(Settings& s) {
    return s.control[seat];
}

// The keys in the order they are written.
struct ConfigKey {
    const char* name;
    // Returns a reference, so one accessor serves both reading and writing.
    int& (*field)(Settings&);
};
const ConfigKey kKeys[] = {
    {"*SCREEN_X", scalar<&Settings::screenWidth>},
    {"*SCREEN_Y", scalar<&Settings::screenHeight>},
    {"*MUSIC", scalar<&Settings::musicOn>},
    {"*SOUND", scalar<&Settings::soundOn>},
    {"*NBPLAYER", scalar<&Settings::playerCount>},
    {"*COEFF", scalar<&Settings::useCoefficients>},
    {"*NBCOLUMN", scalar<&Settings::columnCount>},
    {"*IDCOL1", columnType<0>},
    {"*IDCOL2", columnType<1>},
    {"*IDCOL3", columnType<2>},
    {"*IDCOL4", columnType<3>},
    {"*IDCOL5", columnType<4>},
    {"*CTRL_1", control<0>},
    {"*CTRL_2", control<1>},
    {"*CTRL_3", control<2>},
    {"*CTRL_4", control<3>},
    {"*CTRL_5", control<4>},
    {"*CTRL_6", control<5>},
    {"*FULLSCREEN", scalar<&Settings::fullScreen>},
    {"*READ_DICE_ON_CLICK", scalar<&Settings::readDiceOnClick>},
    {"*COMPUTER_SPEED", scalar<&Settings::computerSpeed>},
};

// Reads the next whitespace-separated token, cut to the reader's capacity.
// Returns false at the end of the text.
bool nextToken(std::istream& in, std::string& token) {
    if (!(in >> token))
        return false;
    // The stream has already consumed the whole token, so the excess is dropped and does not come
    // back as the next token.
    if (token.size() > kTokenCapacity)
        token.resize(kTokenCapacity);
    return true;
}

// atoi without its undefined behaviour on overflow: a number too large for an
// int reads as the nearest int, which clamping then brings into range.
int toInt(const std::string& token) {
    // Text without a leading number reads as 0, and "12abc" as 12.
    long value = std::strtol(token.c_str(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void clampSettings(Settings& s) {
    struct Mode {
        int width, height;
    };
    static const Mode modes[] = {{800, 600}, {1024, 768}, {1280, 1024}};
    const Mode* nearest = &modes[0];
    long best = -1;
    for (const Mode& mode : modes) {
        long distance = std::labs(long(s.screenWidth) - mode.width) +
                        std::labs(long(s.screenHeight) - mode.height);
        // The strict comparison keeps the earlier mode on a tie. For 1000x700 the distances are
        // 300, 92 and 604, so 1024x768 is chosen.
        if (best < 0 || distance < best) {
            best = distance;
            nearest = &mode;
        }
    }
    s.screenWidth = nearest->width;
    s.screenHeight = nearest->height;
    auto clamp = [](int& v, int lo, int hi) { v = std::clamp(v, lo, hi); };
    clamp(s.musicOn, 0, 1);
    clamp(s.soundOn, 0, 1);
    clamp(s.playerCount, 1, 6);
    clamp(s.useCoefficients, 0, 1);
    clamp(s.fullScreen, 0, 1);
    clamp(s.columnCount, 1, 5);
    for (int& type : s.columnTypes)
        clamp(type, Dry, Free);
    for (int& control : s.control)
        clamp(control, Human, Expert);
    clamp(s.readDiceOnClick, 0, 1);
    clamp(s.computerSpeed, ComputerSlow, ComputerFast);
}

} // namespace

void parseConfig(const std::string& text, Settings& settings) {
    std::istringstream in(text);
    std::string token;
    while (nextToken(in, token)) {
        for (const ConfigKey& key : kKeys) {
            // Unknown tokens are skipped one by one. A key that is absent keeps the value the
            // caller passed in, a repeated key takes its last value, and a key at the end of the
            // text reads as 0.
            if (token == key.name) {
                std::string value;
                nextToken(in, value);
                key.field(settings) = toInt(value);
                break;
            }
        }
    }
    clampSettings(settings);
}

void readConfig(const std::string& path, Settings& settings) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw FileException("config.ini", FileException::CannotOpen);
    std::ostringstream text;
    text << file.rdbuf();
    parseConfig(text.str(), settings);
}

void writeConfig(const std::string& path, const Settings& settings) {
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        throw FileException("config.ini", FileException::CannotOpen);
    // The accessors need a Settings they could change, so they work on a copy.
    Settings values = settings;
    bool written = true;
    // The call stands before "&& written" so that it still runs after an earlier failure; in the
    // same way the file is closed whatever went wrong.
    for (const ConfigKey& key : kKeys)
        written = std::fprintf(file, "%s %d\n", key.name, key.field(values)) > 0 && written;
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw FileException("config.ini", FileException::CannotOpen);
    }
}
