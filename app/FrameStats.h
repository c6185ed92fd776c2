#pragma once

#include "device/DriverTime.h"

#include <string>
#include <vector>

// Frame times for --stats: the wall time between frames, the CPU time per
// frame on the game's thread (the spans between beginCpu and endCpu) split
// into the game's own and the graphics driver's calls within them, and how
// long after the process started the first menu frame was drawn.
class FrameStats {
  public:
    // The driver's time to take out of the game's; none when not given.
    void watchDriver(const DriverTime* driver) { driver_ = driver; }
    void beginCpu();
    void endCpu();
    // Closes a frame: its wall time since the previous one and its CPU time.
    void frameDrawn();
    // Kept once: the time since the process started.
    void menuFrameDrawn();
    void addFrame(double wallMs, double cpuMs, double driverMs = 0);

    // "frames N, mean frame ms X, p99 frame ms Y, game cpu ms Z, driver cpu
    // ms D, first menu frame ms T", where Z leaves out the driver's calls;
    // the first frame has no wall time and counts only for CPU.
    std::string summary() const;

    // Milliseconds since the process started, from the system's record of
    // it; since the first call when that cannot be read.
    static double sinceProcessStart();

  private:
    std::vector<double> wallMs_;
    const DriverTime* driver_ = nullptr;
    double cpuSumMs_ = 0;
    double driverSumMs_ = 0;
    int cpuFrames_ = 0;
    double frameCpuMs_ = 0;
    double frameDriverMs_ = 0;
    double cpuStart_ = 0;
    double driverStart_ = 0;
    double previousFrame_ = -1;
    double firstMenuFrameMs_ = -1;
};
