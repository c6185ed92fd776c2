#pragma once

#include "engine/math/Vector.h"

#include <vector>

// The logo's artwork: polylines of points in the z = 0 plane inside about
// [-0.8, 0.8] x [-0.65, 0.65]. A point with z < -0.5 ends a polyline, two
// in a row end the table.
extern const Vector3 kLogoOutline[];
extern const int kLogoOutlineSize;

struct LogoStroke {
    std::vector<Vector3> points;
    bool closed = false; // first and last points closer than 0.00001
};

// The polylines of a table; reading stops at the double end mark or after
// size points.
std::vector<LogoStroke> buildStrokes(const Vector3* table, int size);
