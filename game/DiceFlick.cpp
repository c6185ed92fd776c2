#include "game/DiceFlick.h"

#include "engine/math/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace {

// World units a second per pixel a ms: a brisk flick of 2 pixels a ms
// sends the dice about halfway across the table before they land.
constexpr float kSpeedPerPixelPerMs = 0.4f;
// The fastest flick: the dice still come to rest on the table, turned back
// by its wall, within the time a throw takes to settle.
constexpr float kMaxSpeed = 1.2f;

// The horizontal part of a direction, of unit length; fallback when it has
// none (a view straight down).
Vector3 horizontal(Vector3 v, Vector3 fallback) {
    v.y = 0;
    return v.lengthSquared() > 1e-12f ? normalized(v) : fallback;
}

} // namespace

void PointerTrail::start(float ms, float x, float y) {
    count_ = 0;
    moveTo(ms, x, y);
}

void PointerTrail::moveTo(float ms, float x, float y) {
    if (count_ > 0 && ms < points_[count_ - 1].ms)
        ms = points_[count_ - 1].ms;
    if (count_ == kMaxPoints)
        makeRoom(ms);
    points_[count_++] = {ms, x, y};
}

// The flick reads only the last span: the points before it go but the last
// of them, where the span begins. A span this full keeps every other point.
void PointerTrail::makeRoom(float ms) {
    int first = 0;
    while (first + 1 < count_ && points_[first + 1].ms <= ms - kSpanMs)
        ++first;
    if (first > 0) {
        std::copy(points_ + first, points_ + count_, points_);
        count_ -= first;
        return;
    }
    int kept = 0;
    for (int n = 0; n < count_; n += 2)
        points_[kept++] = points_[n];
    count_ = kept;
}

// Where the pointer was at that time: between two points on the line
// joining them, before the first at the first, after the last at the last.
Vector2 PointerTrail::positionAt(float ms) const {
    if (ms <= points_[0].ms)
        return {points_[0].x, points_[0].y};
    for (int n = 1; n < count_; ++n) {
        const Point& a = points_[n - 1];
        const Point& b = points_[n];
        if (ms <= b.ms) {
            float share = b.ms > a.ms ? (ms - a.ms) / (b.ms - a.ms) : 1;
            return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
        }
    }
    return {points_[count_ - 1].x, points_[count_ - 1].y};
}

Vector2 PointerTrail::velocityAt(float releaseMs) const {
    if (count_ == 0 || !std::isfinite(releaseMs))
        return {};
    Vector2 end = positionAt(releaseMs), begin = positionAt(releaseMs - kSpanMs);
    return {(end.u - begin.u) / kSpanMs, (end.v - begin.v) / kSpanMs};
}

TableAxes tableAxesOf(const Vector3& viewingDirection) {
    TableAxes axes;
    Matrix4 view;
    view.lookAlong({0, 0, 0}, viewingDirection, 0, {0, 1, 0});
    // The world direction the view shows as screen right is its x column.
    axes.right = horizontal({view.m[0][0], view.m[1][0], view.m[2][0]}, axes.right);
    axes.away = horizontal(viewingDirection, axes.away);
    return axes;
}

Vector3 flickVelocity(Vector2 pixelsPerMs, const TableAxes& axes) {
    if (!std::isfinite(pixelsPerMs.u) || !std::isfinite(pixelsPerMs.v))
        return {};
    // Screen y grows downwards: a flick up the screen goes away from the eye.
    Vector3 velocity =
        (axes.right * pixelsPerMs.u - axes.away * pixelsPerMs.v) * kSpeedPerPixelPerMs;
    float speed = velocity.length();
    return speed > kMaxSpeed ? velocity * (kMaxSpeed / speed) : velocity;
}
