/*
 * Turns per-frame CPU spans and wall times into one line of text. Spans between beginCpu and
 * endCpu add up in the frame totals until frameDrawn passes them to addFrame and zeroes them, so
 * one frame may hold several spans. Wall times are kept one by one because the percentile needs
 * them sorted, while CPU times are only summed.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The process start in milliseconds since boot: field 22 of /proc/self/stat,
// in clock ticks; -1 when it cannot be read.
double processStartSinceBootMs() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')'); // the command name may hold blanks
    if (end == std::string::npos)
        return -1;
    // Searching for the last ")" and stepping over it and the blank lands on field 3: in "12 (my
    // game) S 1" that is the S.
    const char* field = stat.c_str() + end + 2; // field 3
    for (int n = 3; n < 22; ++n) {
        field = std::strchr(field, ' ');
        if (!field)
            return -1;
        ++field;
    }
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // Ticks become milliseconds: 250 ticks at 100 per second give 2500.
    return ticksPerSecond > 0 ? std::atof(field) * 1e3 / double(ticksPerSecond) : -1;
}

} // namespace

double FrameStats::sinceProcessStart() {
    // Fixed before the reads that may fail, so the fallback at the end counts from the very first
    // call.
    static const double firstCall = steadyMs();
    double start = processStartSinceBootMs();
    timespec boot{};
    // CLOCK_BOOTTIME also counts time spent suspended.
    if (start >= 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0)
        return double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) * 1e-6 - start;
    return steadyMs() - firstCall;
}

void FrameStats::beginCpu() {
    cpuStart_ = threadCpuMs();
    driverStart_ = driver_ ? driver_->totalMs() : 0;
}

void FrameStats::endCpu() {
    frameCpuMs_ += threadCpuMs() - cpuStart_;
    frameDriverMs_ += (driver_ ? driver_->totalMs() : 0) - driverStart_;
}

void FrameStats::frameDrawn() {
    double now = steadyMs();
    // The first frame has no predecessor; its -1 makes addFrame skip the wall time but still count
    // the CPU time.
    addFrame(previousFrame_ < 0 ? -1 : now - previousFrame_, frameCpuMs_, frameDriverMs_);
    previousFrame_ = now;
    frameCpuMs_ = frameDriverMs_ = 0;
}

void FrameStats::menuFrameDrawn() {
    if (firstMenuFrameMs_ < 0)
        firstMenuFrameMs_ = sinceProcessStart();
}

void FrameStats::addFrame(double wallMs, double cpuMs, double driverMs) {
    if (wallMs >= 0)
        wallMs_.push_back(wallMs);
    // The driver's calls run inside the CPU span, so their time is taken out here rather than
    // counted twice.
    cpuSumMs_ += cpuMs - driverMs;
    driverSumMs_ += driverMs;
    ++cpuFrames_;
}

std::string FrameStats::summary() const {
    double mean = 0, p99 = 0;
    if (!wallMs_.empty()) {
        std::vector<double> sorted = wallMs_;
        std::sort(sorted.begin(), sorted.end());
        for (double ms : sorted)
            mean += ms;
        mean /= double(sorted.size());
        // The nearest rank: the smallest time at least 99% of frames keep to.
        size_t rank = size_t(std::ceil(0.99 * double(sorted.size())));
        // Ranks count from 1 and indexes from 0: 150 frames give ceil(148.5) = 149, hence
        // sorted[148].
        p99 = sorted[std::max<size_t>(rank, 1) - 1];
    }
    double cpu = cpuFrames_ ? cpuSumMs_ / cpuFrames_ : 0;
    double driver = cpuFrames_ ? driverSumMs_ / cpuFrames_ : 0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "frames %d, mean frame ms %.2f, p99 frame ms %.2f, game cpu ms %.3f, driver cpu "
                  "ms %.3f, first menu frame ms %.0f",
                  cpuFrames_, mean, p99, cpu, driver, firstMenuFrameMs_);
    return line;
}
