#pragma once

// A vertex already in clip space, as a vertex shader run on the CPU leaves
// it: position x, y, z, w with visible depth 0..w, colours 0..1, and up to
// kClipTexSets texture coordinates of four components, interpolated in
// perspective. Texture stage n reads set n.
constexpr int kClipTexSets = 6;

struct ClipVertex {
    float position[4];
    float diffuse[4];
    float specular[4];
    float texCoords[kClipTexSets][4];
};
