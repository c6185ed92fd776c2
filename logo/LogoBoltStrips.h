#pragma once

#include "engine/geometry/GeometryBuffer.h"
#include "logo/LogoBolts.h"

class Renderer;

// The strips of every living bolt in one draw: each bolt's 64 strip
// vertices in its colour (1, 1, 1, life) and its quads of four triangles,
// both windings, where one draw per triangle would otherwise be needed.
class LogoBoltStrips {
  public:
    static constexpr int kStripVertices = 2 * (LogoBolts::kPathPoints - 2);

    explicit LogoBoltStrips(Renderer& renderer);

    // Shapes the strips of the bolts (at most kMostBolts) along their paths
    // and draws them with the current states and the world identity.
    void draw(const std::vector<LogoBolt>& bolts, LogoRandomTable& random);

    // Bolts in the last draw.
    int count() const { return count_; }
    const GeometryBuffer& buffer() const { return buffer_; }
    const MeshData& strip() const { return strip_; }

  private:
    Renderer& renderer_;
    MeshData strip_;
    GeometryBuffer buffer_;
    int count_ = 0;
};
