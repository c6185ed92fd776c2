#pragma once

#include "tools/assetgen/ModelFile.h"

#include <functional>

// One side of a box: its outward normal and the directions of the picture's
// right and up on it (right x up = normal).
struct BoxSide {
    float normal[3], right[3], up[3];
};

// Adds one side of a box of half extent h centred on the origin whose edges
// are rounded with radius r: a grid whose outer rows bend over the edges,
// so that neighbouring sides meet without a seam. uv maps a grid point's
// place on the side, (-1..1, -1..1) along right and up, to its picture
// coordinates.
void addRoundedBoxSide(Mesh& mesh, const BoxSide& side, float h, float r,
                       const std::function<void(float s, float t, float& u, float& v)>& uv);
