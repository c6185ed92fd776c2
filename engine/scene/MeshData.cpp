/*
 * Holds an indexed triangle mesh and the geometry work done on it: normals, transforms, copying,
 * splitting by material and hit tests. Faces carry both indices and direct pointers to their
 * vertices; linkFaces derives the pointers from the indices, and computeNormals, transformMesh's
 * users and segmentHitsMesh rely on that link. The usual order is allocate, fill in positions and
 * indices, linkFaces, computeNormals, then a transform. segmentHitsMesh reads the transformed
 * data, while boxHitBySegment works on the untransformed positions.
 */
#include "engine/scene/MeshData.h"

#include <algorithm>

namespace {

// The corner is usable when neither edge vanishes and the edges are not
// parallel. The test is relative to the edge lengths so that a die 0.01
// units wide gets its normals like a table 100 units wide.
bool cornerNormal(Vector3 p, Vector3 q, Vector3 r, Vector3& normal) {
    Vector3 e1 = q - p, e2 = r - p;
    // The second edge comes first, so p (0, 0, 0), q (1, 0, 0), r (0, 1, 0) gives (0, 0, -1).
    // Swapping two corners flips the result.
    Vector3 n = cross(e2, e1);
    float l1 = e1.length(), l2 = e2.length(), ln = n.length();
    // The cross product's length is l1 * l2 times the sine of the angle between the edges, so
    // corners with a sine of 0.001 or less are refused.
    if (l1 <= 0 || l2 <= 0 || ln <= 0.001f * l1 * l2)
        return false;
    normal = n * (1 / ln);
    return true;
}

bool selected(const MeshFace& face, int material) {
    return material == -1 || face.material == material;
}

} // namespace

// A needle-shaped triangle can fail at its sharp corner and still pass at another, so all three
// are tried. They are taken in the same cyclic order, which keeps the normal's direction the same
// whichever one succeeds.
Vector3 faceNormal(Vector3 p, Vector3 q, Vector3 r) {
    Vector3 n;
    if (cornerNormal(p, q, r, n) || cornerNormal(q, r, p, n) || cornerNormal(r, p, q, n))
        return n;
    return {0, 0, 0};
}

// Negative counts become 0. The old arrays are replaced, so corner pointers are null until
// linkFaces runs.
void MeshData::allocate(int vertexCountWanted, int faceCountWanted) {
    vertexCount = std::max(vertexCountWanted, 0);
    faceCount = std::max(faceCountWanted, 0);
    vertices.assign(vertexCount, MeshVertex{});
    faces.assign(faceCount, MeshFace{});
}

// Must run again whenever the vertex array is reallocated or face indices change, since the
// pointers do not follow by themselves.
void MeshData::linkFaces() {
    for (MeshFace& face : faces)
        for (int k = 0; k < 3; ++k)
            face.corners[k] = &vertices[face.indices[k]];
}

// Needs linked faces. Face normals have unit length, so each face counts equally at a vertex
// whatever its area, and a degenerate one adds nothing. With a single material chosen, a vertex
// shared with another material's face loses that face's share.
void MeshData::computeNormals(int material) {
    for (const MeshFace& face : faces)
        if (selected(face, material))
            for (MeshVertex* corner : face.corners)
                corner->normal = {0, 0, 0};
    for (MeshFace& face : faces) {
        if (!selected(face, material))
            continue;
        face.normal = faceNormal(face.corners[0]->position, face.corners[1]->position,
                                 face.corners[2]->position);
        for (MeshVertex* corner : face.corners)
            corner->normal += face.normal;
    }
    // Normalising the sum gives the normalised mean.
    for (const MeshFace& face : faces)
        if (selected(face, material))
            for (MeshVertex* corner : face.corners)
                corner->normal.normalize();
}

void MeshData::transformMesh(const Matrix4& world, const Matrix4& rotation) {
    for (MeshVertex& v : vertices) {
        v.transformedPosition = transformPoint(v.position, world);
        v.transformedNormal = transformPoint(v.normal, rotation);
    }
    for (MeshFace& face : faces)
        face.transformedNormal = transformPoint(face.normal, rotation);
}

void MeshData::transformOwn() {
    rotationMatrix.identity();
    rotationMatrix.rotateEuler(angles.x, angles.y, angles.z);
    // Copied before the translation goes in, so rotationMatrix stays fit for normals.
    worldMatrix = rotationMatrix;
    worldMatrix.translate(position.x, position.y, position.z);
    transformMesh(worldMatrix, rotationMatrix);
}

// Flags, body, children and lastHit are not carried over; they keep their defaults in the copy.
std::unique_ptr<MeshData> MeshData::clone() const {
    auto copy = std::make_unique<MeshData>();
    copy->vertexCount = vertexCount;
    copy->faceCount = faceCount;
    copy->vertices = vertices;
    copy->faces = faces;
    // Until this runs, the copied faces still point into the source's vertices.
    copy->linkFaces();
    copy->position = position;
    copy->angles = angles;
    copy->worldMatrix = worldMatrix;
    copy->rotationMatrix = rotationMatrix;
    return copy;
}

std::unique_ptr<MeshData> MeshData::extractMaterial(int material) const {
    auto part = std::make_unique<MeshData>();
    // -1 marks a vertex the material does not use. The first pass sets used ones to 0, the second
    // replaces that with their new place: if vertices 1, 2 and 4 of five are used, the table ends
    // as -1, 0, 1, -1, 2.
    std::vector<int> newIndex(vertices.size(), -1);
    for (const MeshFace& face : faces)
        if (face.material == material)
            for (int index : face.indices)
                newIndex[index] = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (newIndex[i] < 0)
            continue;
        newIndex[i] = static_cast<int>(part->vertices.size());
        part->vertices.push_back(vertices[i]);
    }
    for (const MeshFace& face : faces) {
        if (face.material != material)
            continue;
        MeshFace copy = face;
        for (int& index : copy.indices)
            index = newIndex[index];
        part->faces.push_back(copy);
    }
    part->vertexCount = static_cast<int>(part->vertices.size());
    part->faceCount = static_cast<int>(part->faces.size());
    part->linkFaces();
    // The copied normals may include shares from faces left behind, so they are worked out afresh.
    part->computeNormals(-1);
    return part;
}

bool MeshData::setQuad(int f, int a, int b, int c, int d) {
    if (f < 0 || f + 1 >= faceCount)
        return false;
    MeshFace& first = faces[f];
    MeshFace& second = faces[f + 1];
    // The two triangles share the diagonal a-c, and the texture coordinates run round the quad
    // from (0, 0) at a to (0, 1) at d. Only indices are written here; the corner pointers need
    // linkFaces afterwards.
    first.indices[0] = a, first.indices[1] = b, first.indices[2] = c;
    second.indices[0] = a, second.indices[1] = c, second.indices[2] = d;
    first.uv[0] = {0, 0}, first.uv[1] = {1, 0}, first.uv[2] = {1, 1};
    second.uv[0] = {0, 0}, second.uv[1] = {1, 1}, second.uv[2] = {0, 1};
    first.material = second.material = 0;
    return true;
}

// transformMesh must have run first. Faces are tried in array order, so the hit kept is not
// necessarily the one nearest to a. On a miss lastHit keeps its earlier value.
bool MeshData::segmentHitsMesh(Vector3 a, Vector3 b) {
    for (const MeshFace& face : faces) {
        Vector3 n = face.transformedNormal;
        Vector3 v = face.corners[0]->transformedPosition;
        // Signed distances from the face's plane, scaled by the normal's length; opposite signs
        // mean a crossing. A degenerate face has a zero normal, so both are 0 and it is skipped.
        float da = dot(n, a - v), db = dot(n, b - v);
        // Touching the plane at a is no crossing.
        if (da * db >= 0)
            continue;
        // With da = 2 and db = -6 this is -2 / -8 = 0.25, a quarter of the way from a to b.
        float t = -da / (db - da);
        Vector3 p = a + (b - a) * t;
        // Inside when p lies on the same side of all three edges, whichever
        // way the normal points (imported faces have theirs turned).
        bool anyIn = false, anyOut = false;
        for (int k = 0; k < 3; ++k) {
            Vector3 c0 = face.corners[k]->transformedPosition;
            Vector3 c1 = face.corners[(k + 1) % 3]->transformedPosition;
            float side = dot(cross(p - c0, c1 - c0), n);
            anyIn |= side > 0;
            anyOut |= side < 0;
        }
        // A side of 0 sets neither flag, so a point exactly on an edge counts as inside.
        bool inside = !(anyIn && anyOut);
        if (inside) {
            lastHit = {p, t, n};
            return true;
        }
    }
    return false;
}

bool MeshData::boxHitBySegment(Vector3 a, Vector3 b) const {
    if (vertices.empty())
        return false;
    float low[3] = {10000000, 10000000, 10000000};
    float high[3] = {-10000000, -10000000, -10000000};
    for (const MeshVertex& v : vertices) {
        const float p[3] = {v.position.x, v.position.y, v.position.z};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    const float start[3] = {a.x, a.y, a.z};
    const float delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    // Each axis narrows the stretch of the segment lying inside the box. Starting from 0 to 1
    // keeps the test to the segment itself, so one wholly inside the box also counts as a hit.
    float entry = 0, exit = 1;
    for (int k = 0; k < 3; ++k) {
        // A segment with no extent on this axis would divide by zero; it is either between the two
        // planes throughout or misses.
        if (delta[k] == 0) {
            if (start[k] < low[k] || start[k] > high[k])
                return false;
            continue;
        }
        // For a box from 2 to 4, start 0 and delta 8, the axis gives 0.25 to 0.5. A negative delta
        // swaps t0 and t1, which the min and max below put right.
        float t0 = (low[k] - start[k]) / delta[k];
        float t1 = (high[k] - start[k]) / delta[k];
        entry = std::max(entry, std::min(t0, t1));
        exit = std::min(exit, std::max(t0, t1));
    }
    return entry <= exit;
}

void MeshData::release() {
    vertices.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    vertices.shrink_to_fit();
    faces.clear();
    faces.shrink_to_fit();
    vertexCount = faceCount = 0;
    children[0].reset();
    children[1].reset();
}
