#pragma once

#include "engine/math/Vector.h"

// A throw with the mouse: the pointer's path while the left button holds the
// dice, and the velocity it gives them when released. Only the velocity
// comes from the gesture; the spin stays the hand's own, so no flick can
// favour a face.
class PointerTrail {
  public:
    // The motion the flick is read from: the last span before the release.
    static constexpr float kSpanMs = 100;
    // A span of a mouse that reports a thousand times a second, and more.
    static constexpr int kMaxPoints = 256;

    // The button went down: a new trail starts there.
    void start(float ms, float x, float y);
    // The pointer moved (pixels, at a time in ms never earlier than the last).
    void moveTo(float ms, float x, float y);
    // Pixels per ms over the kSpanMs before releaseMs: zero for a click, for
    // a pointer that stopped before the release, or with no trail.
    Vector2 velocityAt(float releaseMs) const;

  private:
    struct Point {
        float ms, x, y;
    };
    Vector2 positionAt(float ms) const;
    void makeRoom(float ms);

    Point points_[kMaxPoints];
    int count_ = 0;
};

// The table's horizontal directions as the view shows them: right and away
// from the eye (unit vectors, y = 0).
struct TableAxes {
    Vector3 right{1, 0, 0};
    Vector3 away{0, 0, 1};
};
// For a view looking along viewingDirection with world up at the top.
TableAxes tableAxesOf(const Vector3& viewingDirection);

// How fast the dice leave the hand (world units a second) for a pointer
// velocity in pixels per ms: up the screen sends them away from the eye.
// Scaled and capped so that the fastest flick still ends on the table.
Vector3 flickVelocity(Vector2 pixelsPerMs, const TableAxes& axes);
