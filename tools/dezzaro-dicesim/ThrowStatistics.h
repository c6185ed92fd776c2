#pragma once

#include <cstdio>
#include <vector>

// Figures gathered over many throws, printed one per line.
class ThrowStatistics {
  public:
    void addSettled(float gameMs) { settleMs_.push_back(gameMs); }
    void addUnsettled() { ++unsettled_; }
    void addCocked() { ++cocked_; }
    void addOffTable() { ++offTable_; }
    void addNonFinite() { ++nonFinite_; }
    // face is 1..6
    void addFace(int face) { ++faces_[face - 1]; }
    void addStepMicroseconds(float us) { stepUs_.push_back(us); }
    // A throw whose read faces were not those up after the dice rolled on.
    void addFacesChangedAfterReading() { ++changedAfterReading_; }

    // Pearson's statistic of the face counts against six equal shares.
    double chiSquare() const;
    void print(std::FILE* out, long throws);

  private:
    std::vector<float> settleMs_;
    std::vector<float> stepUs_;
    long unsettled_ = 0;
    long cocked_ = 0;
    long offTable_ = 0;
    long nonFinite_ = 0;
    long changedAfterReading_ = 0;
    long faces_[6] = {0, 0, 0, 0, 0, 0};
};
