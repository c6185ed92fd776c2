/*
 * Turns the simulator's command line into SimOptions, checking each value's form and range. The
 * shared option reader walks the arguments and hands each name and value to applyOption, which
 * answers with a message or an empty text. Values are parsed into locals and stored only once they
 * pass, so a refused option leaves the earlier settings as they were.
 */
#include "SimOptions.h"

#include "tools/ToolOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kMaxThrows = 100000000;
// From 250 frames a second down to 5; longer frames are stalls, of which the
// throw drops what exceeds its step limit.
constexpr float kMinFrameMs = 4;
constexpr float kMaxFrameMs = 200;
constexpr float kMaxFlickPixels = 10000;
constexpr float kMaxFlickMs = 10000;

bool parseFloat(const char* text, float& value) {
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an old error would refuse
    // a good number.
    errno = 0;
    double parsed = std::strtod(text, &end);
    // Refuses empty text, trailing characters such as "16ms", and the words "nan" and "inf", which
    // strtod accepts.
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(parsed))
        return false;
    value = float(parsed);
    return true;
}

// Three numbers separated by commas.
bool parseTriple(const char* text, float& a, float& b, float& c) {
    std::string rest(text);
    float* values[3] = {&a, &b, &c};
    for (int n = 0; n < 3; ++n) {
        size_t comma = rest.find(',');
        // A comma must follow the first two numbers and none the third: "1,2" fails at the second
        // and "1,2,3,4" at the third. The outputs may be partly written on failure.
        if ((comma == std::string::npos) != (n == 2) ||
            !parseFloat(rest.substr(0, comma).c_str(), *values[n]))
            return false;
        rest = n < 2 ? rest.substr(comma + 1) : "";
    }
    return true;
}

bool validFrameRange(float low, float high) {
    // Only the upper end has a minimum, so 0,30 passes and 0,3 does not; frames cannot all last 0
    // ms.
    return low >= 0 && low <= high && high >= kMinFrameMs && high <= kMaxFrameMs;
}

// What is wrong with one option, or an empty text.
std::string applyOption(const std::string& name, const char* value, SimOptions& options) {
    unsigned long count = 0;
    if (name == "--throws") {
        // The messages spell out the limits by hand and must change along with the constants.
        if (!parseCount(value, count) || count == 0 || count > kMaxThrows)
            return "--throws wants a count from 1 to 100000000";
        options.throws = long(count);
    } else if (name == "--seed") {
        if (!parseCount(value, count))
            return "--seed wants a non-negative integer";
        options.seed = count;
    } else if (name == "--frame-ms") {
        float ms = 0;
        if (!parseFloat(value, ms) || !(ms >= kMinFrameMs) || ms > kMaxFrameMs)
            return "--frame-ms wants milliseconds from 4 to 200";
        // Steady frames and jitter share the same two fields, so whichever option is applied later
        // wins.
        options.frameMsLow = options.frameMsHigh = ms;
    } else if (name == "--jitter-ms") {
        const char* comma = std::strchr(value, ',');
        std::string low(value, comma ? size_t(comma - value) : 0);
        float lo = 0, hi = 0;
        // The missing comma is tested first, as comma + 1 is only valid when there is one.
        if (!comma || !parseFloat(low.c_str(), lo) || !parseFloat(comma + 1, hi) ||
            !validFrameRange(lo, hi))
            return "--jitter-ms wants LO,HI with 0 <= LO <= HI and HI from 4 to 200";
        options.frameMsLow = lo;
        options.frameMsHigh = hi;
    } else if (name == "--flick") {
        float dx = 0, dy = 0, ms = 0;
        // The time must be above 0, since a flickMs of 0 stands for a plain click.
        if (!parseTriple(value, dx, dy, ms) || std::fabs(dx) > kMaxFlickPixels ||
            std::fabs(dy) > kMaxFlickPixels || !(ms > 0) || ms > kMaxFlickMs)
            return "--flick wants DX,DY,MS: pixels within 10000 either way over 0 to 10000 ms";
        options.flickDx = dx;
        options.flickDy = dy;
        options.flickMs = ms;
    } else {
        return "unknown option " + name;
    }
    return {};
}

} // namespace

bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
    return readOptionPairs(argc, argv, options.help, error,
                           [&options](const std::string& name, const char* value) {
                               return applyOption(name, value, options);
                           });
}
