#pragma once

#include "engine/geometry/GeometryBuffer.h"
#include "engine/scene/MeshData.h"

class Renderer;

// The renderer's dynamic buffer, which the planar shadow is written into:
// colour with alpha and texture set 0, this many vertices and indices.
constexpr int kPlanarShadowFlags = 161;
constexpr int kPlanarShadowCapacity = 20000;

// Draws the buffer with the renderer's current states: its vertex format,
// the material of the lit formats, the stage-0 operation, then one indexed
// triangle list. A buffer that could not be created draws nothing.
void drawGeometry(Renderer& renderer, GeometryBuffer& buffer);

// The shadow of the mesh, seen from the point light in lightSlot, flattened
// onto the plane a x + b y + c z + d = 0 through the renderer's dynamic
// buffer, black with that opacity. Only faces turned towards the light whose
// three vertices lie on the light's far side cast it; a mesh larger than the
// buffer casts none.
constexpr float kPlanarShadowOpacity = 0.6f;
void drawPlanarShadow(Renderer& renderer, int lightSlot, MeshData& mesh, float a, float b, float c,
                      float d, float opacity = kPlanarShadowOpacity);

// One face as a triangle in its face colour, through the renderer's small
// vertex buffer.
void drawFace(Renderer& renderer, const MeshFace& face);
