#pragma once

// CPU time the calling thread spends inside the graphics driver, in
// milliseconds. Metering costs two clock readings a call, so it is off
// unless asked for (the game's --stats).
double threadCpuMs();

class DriverTime {
  public:
    void setMetering(bool on) { metering_ = on; }
    double totalMs() const { return totalMs_; }

    // Counts its own lifetime when metering is on.
    class Span {
      public:
        explicit Span(DriverTime& time)
            : time_(time), startMs_(time.metering_ ? threadCpuMs() : 0) {}
        ~Span() {
            if (time_.metering_)
                time_.totalMs_ += threadCpuMs() - startMs_;
        }
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

      private:
        DriverTime& time_;
        double startMs_;
    };

  private:
    bool metering_ = false;
    double totalMs_ = 0;
};
