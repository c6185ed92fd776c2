#pragma once

#include "engine/scene/MeshData.h"

#include <array>
#include <vector>

// 1024 values of rand() read in a circle, so a bolt that keeps its reading
// position keeps its shape.
class LogoRandomTable {
  public:
    static constexpr int kSize = 1024;
    void fill();
    int next() { return values_[static_cast<size_t>(position_++ % kSize)]; }
    int position() const { return position_ % kSize; }
    void seek(int position) { position_ = position % kSize; }

  private:
    std::array<int, kSize> values_{};
    int position_ = 0;
};

struct LogoBolt {
    Vector3 end;
    Vector3 start;
    float life = 1;
    int randomPosition = 0;
    float phase = 0;
};

// Lightning between points of the tubes or out into space: at most 15.
class LogoBolts {
  public:
    static constexpr int kMostBolts = 15;
    static constexpr int kPathPoints = 34;

    // One frame of step s: bolts age and flicker, the dead go (the last
    // takes the place), and one is born while 14 or fewer live. New ends
    // are tube vertices turned by spin.
    void update(float s, const MeshData& tubes, const Matrix4& spin, LogoRandomTable& random);
    const std::vector<LogoBolt>& bolts() const { return bolts_; }

    // The 34 points from start to end, displaced at midpoints by the
    // random values read from the bolt's position.
    static void path(const LogoBolt& bolt, LogoRandomTable& random, Vector3 (&points)[kPathPoints]);
    // The strip mesh of 64 vertices (two per interior point of the path)
    // and 31 quads of four triangles, both windings, in colour (1, 1, 1, life).
    static MeshData stripMesh();
    static void shapeStrip(const LogoBolt& bolt, const Vector3 (&points)[kPathPoints],
                           MeshData& strip);

  private:
    std::vector<LogoBolt> bolts_;
};
