#pragma once

#include <string>
#include <vector>

// Frame times for --stats: the wall time between frames, the game's own CPU
// time per frame (the spans between beginCpu and endCpu, on this thread),
// and how long after the process started the first menu frame was drawn.
class FrameStats {
  public:
    void beginCpu();
    void endCpu();
    // Closes a frame: its wall time since the previous one and its CPU time.
    void frameDrawn();
    // Kept once: the time since the process started.
    void menuFrameDrawn();
    void addFrame(double wallMs, double cpuMs);

    // "frames N, mean frame ms X, p99 frame ms Y, game cpu ms Z, first menu
    // frame ms T"; the first frame has no wall time and counts only for CPU.
    std::string summary() const;

    // Milliseconds since the process started, from the system's record of
    // it; since the first call when that cannot be read.
    static double sinceProcessStart();

  private:
    std::vector<double> wallMs_;
    double cpuSumMs_ = 0;
    int cpuFrames_ = 0;
    double frameCpuMs_ = 0;
    double cpuStart_ = 0;
    double previousFrame_ = -1;
    double firstMenuFrameMs_ = -1;
};
