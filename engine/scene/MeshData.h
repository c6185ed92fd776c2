#pragma once

#include "engine/math/Matrix4.h"
#include "physics/RigidBody.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MeshVertex {
    // Written by the planar shadow: the vertex lies beyond the light, so its
    // shadow falls on the plane.
    bool castsShadow = false;
    Vector3 position;
    Vector3 transformedPosition;
    Vector3 normal;
    Vector3 transformedNormal;
    Vector2 uv[2];
    float colour[4] = {1, 1, 1, 1};
    float weights[4] = {0, 0, 0, 0};
    uint8_t blendIndices[4] = {0, 0, 0, 0};
};

struct MeshFace {
    int indices[3] = {0, 0, 0};
    MeshVertex* corners[3] = {nullptr, nullptr, nullptr};
    Vector3 normal;
    Vector3 transformedNormal;
    Vector2 uv[3];
    float colour[4] = {1, 1, 1, 1};
    int material = 0;
};

struct MeshHit {
    Vector3 point;
    float t = 0;
    Vector3 normal;
};

// The editable triangle mesh on the CPU side. Faces point into the vertex
// array, so a mesh is never copied implicitly: clone() relinks the copy.
class MeshData {
  public:
    static constexpr int kDrivenByBody = 0x100;

    MeshData() = default;
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;
    MeshData(MeshData&&) = default;
    MeshData& operator=(MeshData&&) = default;

    int flags = 0;
    int vertexCount = 0;
    int faceCount = 0;
    // Place and Euler angles (degrees) used when the body does not drive it.
    Vector3 position;
    Vector3 angles;
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
    Matrix4 worldMatrix;
    Matrix4 rotationMatrix;
    RigidBody body;
    std::unique_ptr<MeshData> children[2];
    MeshHit lastHit;

    void allocate(int vertexCountWanted, int faceCountWanted);
    // Every face index must lie inside the vertex array.
    void linkFaces();
    // material -1 = every face; otherwise only that material's faces and
    // the vertices they use.
    void computeNormals(int material);
    // Normals are multiplied like points, so rotation must carry no
    // translation.
    void transformMesh(const Matrix4& world, const Matrix4& rotation);
    void transformOwn();
    std::unique_ptr<MeshData> clone() const;
    std::unique_ptr<MeshData> extractMaterial(int material) const;
    // Faces f and f + 1 become the quad a, b, c, d; false when they do not
    // both exist.
    bool setQuad(int f, int a, int b, int c, int d);
    // Uses the transformed data; the first face crossed is kept in lastHit.
    bool segmentHitsMesh(Vector3 a, Vector3 b);
    // Against the box of the untransformed positions.
    bool boxHitBySegment(Vector3 a, Vector3 b) const;
    void release();
};

// Normal of the triangle p, q, r as the engine orients it; (0, 0, 0) when the
// triangle is degenerate.
Vector3 faceNormal(Vector3 p, Vector3 q, Vector3 r);
