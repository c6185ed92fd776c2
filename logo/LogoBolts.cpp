/*
 * Keeps the logo's lightning bolts alive and computes their shape. update ages the bolts and adds
 * at most one per call, between points of the tube mesh. For drawing, path turns a bolt's two ends
 * into a jagged line and shapeStrip widens that line into the mesh laid out by stripMesh. The
 * random table must be filled first: a bolt stores only a position in it, from which the same path
 * can be rebuilt each frame.
 */
#include "logo/LogoBolts.h"

#include <algorithm>
#include <cstdlib>

void LogoRandomTable::fill() {
    for (int& value : values_)
        value = std::rand();
    position_ = 0;
}

void LogoBolts::update(float s, const MeshData& tubes, const Matrix4& spin,
                       LogoRandomTable& random) {
    for (size_t i = 0; i < bolts_.size();) {
        LogoBolt& bolt = bolts_[i];
        bolt.life -= 0.2f * s;
        bolt.phase += s;
        if (bolt.phase > 1) {
            bolt.phase = 0;
            // Another place in the table gives the bolt a new jagged path between the same ends.
            bolt.randomPosition = (bolt.randomPosition + 16) % LogoRandomTable::kSize;
        }
        if (bolt.life < 0) {
            // The last bolt takes the place of the dead one, so i stays put to let the moved bolt
            // be aged too. The order of the bolts is not kept.
            bolt = bolts_.back();
            bolts_.pop_back();
        } else {
            ++i;
        }
    }
    // The vertex count check also guards the remainder below against division by zero.
    if (bolts_.size() > kMostBolts - 1 || tubes.vertexCount <= 0)
        return;
    LogoBolt bolt;
    bolt.start = transformPoint(
        tubes.vertices[static_cast<size_t>(std::rand() % tubes.vertexCount)].position, spin);
    // Values 0 to 50 pass, so 51 in 100 bolts join two tube points; the others shoot outward to
    // five times their start.
    if (std::rand() % 100 < 51)
        bolt.end = transformPoint(
            tubes.vertices[static_cast<size_t>(std::rand() % tubes.vertexCount)].position, spin);
    else
        bolt.end = bolt.start * 5;
    bolt.randomPosition = random.position();
    bolts_.push_back(bolt);
}

namespace {

// Midpoint displacement: sets the point halfway between i and j, then does the same for both
// halves until no point lies between. For 0 and 4 it sets 2, then 1, then 3. This order fixes
// which random numbers each point gets.
void displace(Vector3 (&points)[LogoBolts::kPathPoints], int i, int j, LogoRandomTable& random) {
    if (j - i < 2)
        return;
    Vector3 a = points[i], b = points[j];
    Vector3 direction = b - a;
    float length = direction.length();
    Vector3 p1, p2;
    p1.perpendicularTo(direction, false);
    p2.perpendicularTo(direction, true);
    // The offset runs from -50/450 to 49/450 of the segment's length: with length 9, a remainder
    // of 95 gives 45 * 9 / 450 = 0.9. Shorter segments thus bend less.
    float m = static_cast<float>(random.next() % 100 - 50) * length / 450;
    float n = static_cast<float>(random.next() % 100 - 50) * length / 450;
    int middle = (i + j) / 2;
    points[middle] = (a + b) * 0.5f + p1 * m + p2 * n;
    displace(points, i, middle, random);
    displace(points, middle, j, random);
}

} // namespace

void LogoBolts::path(const LogoBolt& bolt, LogoRandomTable& random,
                     Vector3 (&points)[kPathPoints]) {
    points[0] = bolt.start;
    points[kPathPoints - 1] = bolt.end;
    random.seek(bolt.randomPosition);
    displace(points, 0, kPathPoints - 1, random);
}

MeshData LogoBolts::stripMesh() {
    constexpr int kPairs = kPathPoints - 2;
    MeshData strip;
    strip.allocate(2 * kPairs, 4 * (kPairs - 1));
    for (int v = 0; v < strip.vertexCount; ++v)
        strip.vertices[static_cast<size_t>(v)].uv[0] = Vector2{v % 2 ? 1.0f : 0.0f, 0.125f};
    for (int q = 0; q < kPairs - 1; ++q) {
        int a = 2 * q, b = a + 1, c = a + 3, d = a + 2;
        // Two triangles cover the quad and two more repeat them with reversed winding, so it shows
        // from both sides. Quad 1 has a, b, c, d = 2, 3, 5, 4.
        const int corners[4][3] = {{a, b, c}, {a, c, d}, {a, c, b}, {a, d, c}};
        for (int k = 0; k < 4; ++k)
            std::copy(corners[k], corners[k] + 3,
                      strip.faces[static_cast<size_t>(4 * q + k)].indices);
    }
    strip.linkFaces();
    return strip;
}

void LogoBolts::shapeStrip(const LogoBolt& bolt, const Vector3 (&points)[kPathPoints],
                           MeshData& strip) {
    // This is the offset to each side: a bolt 9 long gets 0.1 either way, 0.2 across.
    float width = (bolt.end - bolt.start).length() / 90;
    // The end points are left out because the direction at a point is averaged from the segments
    // on both sides of it.
    for (int p = 1; p < kPathPoints - 1; ++p) {
        Vector3 d = normalized(normalized(points[p] - points[p - 1]) +
                               normalized(points[p + 1] - points[p]));
        Vector3 side(d.y, -d.x, d.z);
        Vector3 pair[2] = {points[p] - side * width, points[p] + side * width};
        for (int k = 0; k < 2; ++k) {
            // Holds the strip at or above z = 0.15; a vertex at -0.4 is lifted to 0.15.
            pair[k].z = std::max(pair[k].z, 0.15f);
            strip.vertices[static_cast<size_t>(2 * (p - 1) + k)].position = pair[k];
        }
    }
    for (MeshFace& face : strip.faces) {
        face.colour[0] = face.colour[1] = face.colour[2] = 1;
        face.colour[3] = bolt.life;
    }
}
