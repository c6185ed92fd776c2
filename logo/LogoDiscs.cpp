/*
 * Draws many copies of a disc from one shared buffer, each copy a fan of triangles around a centre
 * vertex. The constructor writes what stays fixed, the rim colours and the faces, so a new set
 * rewrites only positions and centre colours. A set runs from begin, which locks the vertices,
 * through the add calls to draw, which unlocks them; if the lock fails, add and draw do nothing.
 */
#include "logo/LogoDiscs.h"

#include "engine/Renderer.h"
#include "engine/geometry/GeometryDraw.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
} // namespace

// The capacity is held to 65536 / 33 = 1985 discs, so the highest vertex number, 65504, stays
// below 65536.
LogoDiscs::LogoDiscs(Renderer& renderer, int capacity)
    : renderer_(renderer), buffer_(GeometryFlags::Colour, &renderer),
      capacity_(std::clamp(capacity, 0, 65536 / kDiscVertices)) {
    for (int k = 0; k < kRim; ++k) {
        float a = k * 2 * kPi / kRim;
        rimX_[k] = std::cos(a);
        rimY_[k] = std::sin(a);
    }
    if (capacity_ == 0 || !buffer_.create(capacity_ * kDiscVertices, capacity_ * kDiscIndices))
        return;
    // The rims stay black and clear; only positions and centres change.
    if (buffer_.lockVertices()) {
        for (int disc = 0; disc < capacity_; ++disc)
            for (int k = 0; k < kRim; ++k)
                buffer_.setColourAlpha(disc * kDiscVertices + k + 1, 0, 0, 0, 0);
        buffer_.unlockVertices();
    }
    if (buffer_.lockIndices()) {
        for (int disc = 0; disc < capacity_; ++disc) {
            // Vertex 0 of a disc is its centre and 1 to 32 are its rim; at k = 31 the remainder
            // leads the face back to rim vertex 1.
            int centre = disc * kDiscVertices;
            for (int k = 0; k < kRim; ++k)
                buffer_.setFace(disc * kRim + k, centre + (k + 1) % kRim + 1, centre,
                                centre + k + 1);
        }
        buffer_.unlockIndices();
    }
}

bool LogoDiscs::begin() {
    count_ = 0;
    open_ = buffer_.ready() && buffer_.lockVertices();
    return open_;
}

void LogoDiscs::add(float scale, Vector3 at, float r, float g, float b, float a) {
    if (!open_ || count_ >= capacity_)
        return;
    int centre = count_++ * kDiscVertices;
    buffer_.setPosition(centre, at.x, at.y, at.z);
    buffer_.setColourAlpha(centre, r, g, b, a);
    for (int k = 0; k < kRim; ++k)
        buffer_.setPosition(centre + k + 1, rimX_[k] * scale + at.x, rimY_[k] * scale + at.y, at.z);
}

void LogoDiscs::draw() {
    if (!open_)
        return;
    // Unlocked even when nothing was added, or the buffer would stay locked into the next begin.
    buffer_.unlockVertices();
    open_ = false;
    if (count_ == 0)
        return;
    buffer_.drawVertexCount = count_ * kDiscVertices;
    buffer_.drawIndexCount = count_ * kDiscIndices;
    renderer_.setWorld(Matrix4{});
    drawGeometry(renderer_, buffer_);
}
