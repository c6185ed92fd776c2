/*
 * Draws the bolts as textured strips from a single geometry buffer. The constructor writes what
 * stays the same, texture coordinates and indices, for the largest number of bolts. Each draw then
 * rewrites positions and colours for the bolts it gets and limits the draw counts to them.
 * LogoBolts supplies the strip's layout, path and shape; strip_ is the scratch mesh they pass
 * through.
 */
#include "logo/LogoBoltStrips.h"

#include "engine/Renderer.h"
#include "engine/geometry/GeometryDraw.h"

LogoBoltStrips::LogoBoltStrips(Renderer& renderer)
    : renderer_(renderer), strip_(LogoBolts::stripMesh()),
      buffer_(GeometryFlags::Colour | GeometryFlags::Texture, &renderer) {
    constexpr int kMost = LogoBolts::kMostBolts;
    if (!buffer_.create(kMost * kStripVertices, kMost * 3 * strip_.faceCount))
        return;
    if (buffer_.lockVertices()) {
        for (int bolt = 0; bolt < kMost; ++bolt)
            for (int v = 0; v < kStripVertices; ++v) {
                const Vector2& uv = strip_.vertices[static_cast<size_t>(v)].uv[0];
                buffer_.setUv0(bolt * kStripVertices + v, uv.u, uv.v);
            }
        buffer_.unlockVertices();
    }
    if (buffer_.lockIndices()) {
        for (int bolt = 0; bolt < kMost; ++bolt) {
            // Each bolt owns a block of kStripVertices vertices, so strip corner 3 of bolt 2 is
            // vertex 2 * kStripVertices + 3.
            int base = bolt * kStripVertices;
            for (int f = 0; f < strip_.faceCount; ++f) {
                const int* corner = strip_.faces[static_cast<size_t>(f)].indices;
                buffer_.setFace(bolt * strip_.faceCount + f, base + corner[0], base + corner[1],
                                base + corner[2]);
            }
        }
        buffer_.unlockIndices();
    }
}

void LogoBoltStrips::draw(const std::vector<LogoBolt>& bolts, LogoRandomTable& random) {
    // Reset before the early return, so count() gives 0 when nothing is drawn.
    count_ = 0;
    if (bolts.empty() || !buffer_.ready() || !buffer_.lockVertices())
        return;
    Vector3 points[LogoBolts::kPathPoints];
    for (const LogoBolt& bolt : bolts) {
        if (count_ == LogoBolts::kMostBolts)
            break;
        LogoBolts::path(bolt, random, points);
        LogoBolts::shapeStrip(bolt, points, strip_);
        // shapeStrip gives every face the same colour, so the first one serves for all vertices.
        const float* colour = strip_.faces[0].colour;
        int base = count_++ * kStripVertices;
        for (int v = 0; v < kStripVertices; ++v) {
            const Vector3& p = strip_.vertices[static_cast<size_t>(v)].position;
            buffer_.setPosition(base + v, p.x, p.y, p.z);
            buffer_.setColourAlpha(base + v, colour[0], colour[1], colour[2], colour[3]);
        }
    }
    buffer_.unlockVertices();
    buffer_.drawVertexCount = count_ * kStripVertices;
    buffer_.drawIndexCount = count_ * 3 * strip_.faceCount;
    // Bolt ends were already transformed by the spin when the bolt was made, so no further world
    // transform applies.
    renderer_.setWorld(Matrix4{});
    drawGeometry(renderer_, buffer_);
}
