#pragma once

#include "device/Device.h"

#include <cstdint>
#include <memory>
#include <vector>

class MeshData;
class Renderer;
struct BufferEffect;

// Creation flags: the vertex format, and what buildFromMesh copies.
namespace GeometryFlags {
constexpr int Colour = 0x2;  // vertex colour
constexpr int Texture = 0x4; // one texture set; without CopyUv: uv from the face corners
constexpr int Normals = 0x8;
constexpr int ColourAlpha = 0x20; // build: colour with alpha
constexpr int TwoTextures = 0x40;
constexpr int CopyUv = 0x80;       // build: texture set 0 (and set 1 with TwoTextures)
constexpr int Transformed = 0x100; // build: the transformed positions
constexpr int SwappedTextures = 0x200;
constexpr int ThreeTextures = 0x400;
constexpr int HasEffect = 0x4000; // set by loadEffect: drawn through the effect's passes
constexpr int Skinned = 0x8000;
constexpr int FourTextures = 0x40000; // with Normals and ThreeTextures
constexpr int Tweened = 0x80000;      // with Normals: a second stream to blend towards
} // namespace GeometryFlags

// Vertex format codes, derived from the flags. A skinned format is the code
// of its layout plus SkinnedOffset.
namespace GeometryFormat {
enum : int {
    Plain = 0,            // position, colour, uv
    Textured = 1,         // the same layout
    Coloured = 2,         // position, colour
    ColouredTextured = 3, // position, colour, uv
    TwoTextures = 4,
    Lit = 5, // position, normal, uv
    SwappedTextures = 6,
    ThreeTextures = 7,
    LitFourTextures = 9, // position, normal, colour, four uv sets
    SkinnedOffset = 32,
};
} // namespace GeometryFormat

// Format code derived from the flags, and the device layout of a code.
int geometryFormatCode(int flags);
uint32_t geometryFormatFvf(int formatCode);
// The code of the layout without the skinning.
inline int unskinnedFormat(int formatCode) {
    return formatCode % GeometryFormat::SkinnedOffset;
}
inline bool skinnedFormat(int formatCode) {
    return formatCode >= GeometryFormat::SkinnedOffset;
}

// A vertex buffer and a 16-bit index buffer of one vertex format. Buffers
// are filled vertex by vertex between lock and unlock. With hardware vertex
// processing both live in the device's default pool and are mirrored in
// system memory, so a device reset can bring them back. A tweened buffer has
// a second vertex stream of the same layout, drawn blended with the first by
// tweenFactor.
class GeometryBuffer {
  public:
    // Renderer null: the first renderer created.
    explicit GeometryBuffer(int flags, Renderer* renderer = nullptr);
    ~GeometryBuffer();
    GeometryBuffer(const GeometryBuffer&) = delete;
    GeometryBuffer& operator=(const GeometryBuffer&) = delete;

    // False when the device refuses the buffers or the vertices cannot all
    // be named by 16-bit indices; such a buffer draws nothing.
    bool create(int vertexCount, int indexCount);
    // The same, always in the managed pool.
    bool createManaged(int vertexCount, int indexCount);
    void release();

    // The setters write the stream last locked (1: the tween stream).
    bool lockVertices(int stream = 0);
    void unlockVertices();
    bool lockIndices();
    void unlockIndices();

    // Setters by vertex index; colours are 0..1 floats.
    void setPosition(int i, float x, float y, float z);
    void setNormal(int i, float x, float y, float z);
    void setColour(int i, float r, float g, float b);
    void setColourAlpha(int i, float r, float g, float b, float a);
    void setUv0(int i, float u, float v);
    void setUv1(int i, float u, float v);
    void setBlendWeight(int i, int k, float weight);
    void setBlendIndex(int i, int k, uint8_t index);
    void setFace(int f, int a, int b, int c);

    // The device's reset protocol (hardware vertex processing only), and
    // the device's release, which leaves the buffer registered but empty.
    void releaseDefaultPool();
    void restoreDefaultPool();
    void releaseDeviceObjects();

    bool ready() const {
        return vertexBuffers_[0] && indexBuffer_ && (!tweened() || vertexBuffers_[1]);
    }
    bool tweened() const;
    int flags() const { return flags_; }
    // The effect is attached: draws go through its passes from now on.
    void markEffect() { flags_ |= GeometryFlags::HasEffect; }
    int formatCode() const { return formatCode_; }
    int stride() const { return layout_.stride; }
    uint32_t fvf() const { return fvf_; }
    int vertexCount() const { return vertexCount_; }
    int indexCount() const { return indexCount_; }
    VertexBuffer* vertexBuffer() const { return vertexBuffers_[0].get(); }
    VertexBuffer* tweenBuffer() const { return vertexBuffers_[1].get(); }
    VertexDeclaration* tweenDeclaration() const { return tweenDeclaration_.get(); }
    IndexBuffer* indexBuffer() const { return indexBuffer_.get(); }
    Renderer* renderer() const { return renderer_; }

    // What the draw uses; the creator may lower them.
    int drawVertexCount = 0;
    int drawIndexCount = 0;
    float tweenFactor = 0;
    // The scripted effect (engine/Effect.h), released with the buffer.
    std::unique_ptr<BufferEffect> effect;

  private:
    bool createWithPool(int vertexCount, int indexCount, bool defaultPool);
    bool createDeviceObjects();
    int streamCount() const;
    void fillDefaults();
    void writeField(int i, int offset, const void* value, int size);
    void writeColour(int i, uint32_t argb);

    int flags_;
    int formatCode_;
    uint32_t fvf_;
    FvfLayout layout_;
    Renderer* renderer_;
    int vertexCount_ = 0;
    int indexCount_ = 0;
    bool defaultPool_ = false;
    std::unique_ptr<VertexBuffer> vertexBuffers_[2];
    std::unique_ptr<IndexBuffer> indexBuffer_;
    std::unique_ptr<VertexDeclaration> tweenDeclaration_;
    int writeStream_ = 0;
    uint8_t* lockedVertices_ = nullptr;
    uint16_t* lockedIndices_ = nullptr;
    std::vector<uint8_t> vertexCopies_[2];
    std::vector<uint16_t> indexCopy_;
};

// buildFromMesh: one vertex per mesh vertex, three indices per face.
bool buildFromMesh(GeometryBuffer& buffer, const MeshData& mesh);
// One quad per distinct edge, for shaders that stretch silhouettes.
bool buildShadowEdges(GeometryBuffer& buffer, const MeshData& mesh);

// Every live buffer, released and restored around a device reset.
const std::vector<GeometryBuffer*>& geometryBufferRegistry();
