/*
 * Fills vertex and index buffers from mesh data. One path copies the vertices and faces as they
 * are, with the buffer's flags choosing which attributes are written. The other gives each
 * distinct mesh edge its own quad, whose two long sides carry the normals of the faces meeting
 * there. Both create the buffer first, then lock, write and unlock it, and both return false when
 * creation or the vertex lock fails.
 */
#include "engine/geometry/GeometryBuffer.h"
#include "engine/scene/MeshData.h"

namespace {

struct Edge {
    int a, b;
    int face;     // the face holding a -> b
    int twinFace; // the face holding b -> a; -1 when the mesh is open there
};

// Finds each edge once by searching the list so far, so the time grows with the square of the edge
// count. Faces (0,1,2) and (2,1,3) give five edges: the second face's 2 -> 1 meets the stored 1 ->
// 2 and becomes its twin.
std::vector<Edge> collectEdges(const MeshData& mesh) {
    std::vector<Edge> edges;
    for (int f = 0; f < mesh.faceCount; ++f) {
        const int* idx = mesh.faces[f].indices;
        for (int k = 0; k < 3; ++k) {
            int a = idx[k], b = idx[(k + 1) % 3];
            bool known = false;
            for (Edge& edge : edges) {
                if (edge.a == b && edge.b == a) {
                    // The first face with the reverse direction stays the twin; later ones add
                    // neither a twin nor a new edge.
                    if (edge.twinFace < 0)
                        edge.twinFace = f;
                    known = true;
                    break;
                }
                if (edge.a == a && edge.b == b) {
                    known = true;
                    break;
                }
            }
            if (!known)
                edges.push_back({a, b, f, -1});
        }
    }
    return edges;
}

} // namespace

bool buildFromMesh(GeometryBuffer& buffer, const MeshData& mesh) {
    using namespace GeometryFlags;
    int flags = buffer.flags();
    if (!buffer.create(mesh.vertexCount, 3 * mesh.faceCount) || !buffer.lockVertices())
        return false;
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        Vector3 p = flags & Transformed ? v.transformedPosition : v.position;
        buffer.setPosition(i, p.x, p.y, p.z);
        // With CopyUv the coordinates come from the vertex. Otherwise Texture takes them from the
        // face corners after this loop.
        if (flags & CopyUv) {
            buffer.setUv0(i, v.uv[0].u, v.uv[0].v);
            if (flags & TwoTextures)
                buffer.setUv1(i, v.uv[1].u, v.uv[1].v);
        }
        if (flags & Normals)
            buffer.setNormal(i, v.normal.x, v.normal.y, v.normal.z);
        if (flags & Colour)
            buffer.setColour(i, v.colour[0], v.colour[1], v.colour[2]);
        if (flags & ColourAlpha)
            buffer.setColourAlpha(i, v.colour[0], v.colour[1], v.colour[2], v.colour[3]);
        for (int k = 0; (flags & Skinned) && k < 4; ++k) {
            buffer.setBlendWeight(i, k, v.weights[k]);
            buffer.setBlendIndex(i, k, v.blendIndices[k]);
        }
    }
    // Corner uvs: a vertex shared by faces keeps the last face's.
    if ((flags & Texture) && !(flags & CopyUv))
        for (const MeshFace& face : mesh.faces)
            for (int k = 0; k < 3; ++k)
                buffer.setUv0(face.indices[k], face.uv[k].u, face.uv[k].v);
    buffer.unlockVertices();
    if (buffer.lockIndices()) {
        for (int f = 0; f < mesh.faceCount; ++f)
            buffer.setFace(f, mesh.faces[f].indices[0], mesh.faces[f].indices[1],
                           mesh.faces[f].indices[2]);
        buffer.unlockIndices();
    }
    return true;
}

// A closed tetrahedron has 6 edges, so it needs 24 vertices and 36 indices.
bool buildShadowEdges(GeometryBuffer& buffer, const MeshData& mesh) {
    std::vector<Edge> edges = collectEdges(mesh);
    int count = static_cast<int>(edges.size());
    if (!buffer.createManaged(4 * count, 6 * count) || !buffer.lockVertices() ||
        !buffer.lockIndices())
        return false;
    static const float kCornerUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < count; ++k) {
        const Edge& edge = edges[k];
        const int ends[4] = {edge.a, edge.b, edge.b, edge.a};
        // An open edge has no twin; both of its sides take its one face.
        Vector3 n0 = mesh.faces[edge.face].normal;
        Vector3 n1 = edge.twinFace >= 0 ? mesh.faces[edge.twinFace].normal : n0;
        // Corners 0 and 3 share a position, as do 1 and 2, so the quad has no area as stored. Only
        // the normals tell its two sides apart: n0 for corners 0 and 1, n1 for 2 and 3.
        for (int c = 0; c < 4; ++c) {
            int i = 4 * k + c;
            Vector3 p = mesh.vertices[ends[c]].position;
            Vector3 n = c < 2 ? n0 : n1;
            buffer.setPosition(i, p.x, p.y, p.z);
            buffer.setUv0(i, kCornerUv[c][0], kCornerUv[c][1]);
            buffer.setNormal(i, n.x, n.y, n.z);
        }
        buffer.setFace(2 * k, 4 * k, 4 * k + 1, 4 * k + 2);
        buffer.setFace(2 * k + 1, 4 * k, 4 * k + 2, 4 * k + 3);
    }
    buffer.unlockVertices();
    buffer.unlockIndices();
    return true;
}
