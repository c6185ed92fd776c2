/*
 * Lays a side out as a 9 by 9 grid on the flat face of the cube, pulls each point onto the rounded
 * surface, then joins neighbours into quads facing outward. r must be above zero, since the
 * projection divides by a length that is never less than r.
 */
#include "tools/assetgen/RoundedBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

void addRoundedBoxSide(Mesh& mesh, const BoxSide& side, float h, float r,
                       const std::function<void(float s, float t, float& u, float& v)>& uv) {
    // Across a side: three bends per edge (45, 30 and 15 degrees round it),
    // the flat part's edges and its middle.
    const float a = h - r;
    // Tangents of the bend angles: a point r * t past the flat part is pulled in at that angle.
    // With t = 1 the steps start at -a - r = -h.
    const float bends[] = {1.0f, 0.57735f, 0.26795f};
    std::vector<float> steps;
    for (float t : bends)
        steps.push_back(-a - r * t);
    steps.push_back(-a);
    steps.push_back(0);
    for (int i = 3; i >= 0; --i)
        steps.push_back(-steps[i]);
    const int n = static_cast<int>(steps.size());

    const uint16_t first = static_cast<uint16_t>(mesh.vertices.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float p[3], inner[3], out[3], length = 0;
            for (int k = 0; k < 3; ++k) {
                p[k] = side.normal[k] * h + side.right[k] * steps[i] + side.up[k] * steps[j];
                // The nearest point of the inner cube; over the flat part only the normal axis is
                // clamped, so the point stays at height h.
                inner[k] = std::clamp(p[k], -a, a);
                out[k] = p[k] - inner[k];
                length += out[k] * out[k];
            }
            length = std::sqrt(length);
            float u, v;
            uv(steps[i] / h, steps[j] / h, u, v);
            mesh.add({inner[0] + out[0] * r / length, inner[1] + out[1] * r / length,
                      inner[2] + out[2] * r / length, u, v});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            auto at = [&](int di, int dj) {
                return static_cast<uint16_t>(first + (j + dj) * n + i + di);
            };
            mesh.quadFacing(at(0, 0), at(1, 0), at(1, 1), at(0, 1), side.normal[0], side.normal[1],
                            side.normal[2]);
        }
}
