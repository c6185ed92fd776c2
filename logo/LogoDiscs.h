#pragma once

#include "engine/geometry/GeometryBuffer.h"
#include "engine/math/Vector.h"

class Renderer;

// Copies of the glow disc drawn together: each copy is the disc of 32 rim
// points, its centre in a colour of its own and its rim black and clear,
// scaled and moved into place on the CPU, so that one draw serves every
// copy instead of one draw each.
class LogoDiscs {
  public:
    static constexpr int kRim = 32;
    static constexpr int kDiscVertices = kRim + 1;
    static constexpr int kDiscIndices = 3 * kRim;

    LogoDiscs(Renderer& renderer, int capacity);

    // Starts a new set of copies; false when the buffer cannot be written.
    bool begin();
    // A disc of radius `scale` around `at` with centre colour (r, g, b, a);
    // ignored beyond the capacity or outside begin and draw.
    void add(float scale, Vector3 at, float r, float g, float b, float a);
    // Draws the copies added since begin, with the world identity.
    void draw();

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    const GeometryBuffer& buffer() const { return buffer_; }

  private:
    Renderer& renderer_;
    GeometryBuffer buffer_;
    int capacity_;
    int count_ = 0;
    bool open_ = false;
    float rimX_[kRim];
    float rimY_[kRim];
};
