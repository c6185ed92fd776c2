/*
 * Manages vertex and index buffers from creation through filling, device resets and release. The
 * creation flags give a format code, the code gives the vertex layout, and the setters use that
 * layout's offsets to write single fields. Buffers in the default pool write each field to a
 * system memory copy as well, and restoreDefaultPool uploads the copies after a reset. A shared
 * registry receives the renderer's events and passes them to the buffers that are registered. The
 * usual order is create, lock, set, unlock.
 */
#include "engine/geometry/GeometryBuffer.h"

#include "engine/Effect.h"
#include "engine/EngineLog.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// 16-bit indices name at most this many vertices.
constexpr int kMostVertices = 65536;

// Follows every renderer a buffer is made on through its device's life.
class Registry : public RendererClient {
  public:
    std::vector<GeometryBuffer*> buffers;

    // Does nothing for a buffer already listed, so each is released and restored once per reset.
    void add(GeometryBuffer* buffer) {
        if (std::find(buffers.begin(), buffers.end(), buffer) == buffers.end())
            buffers.push_back(buffer);
    }
    void remove(GeometryBuffer* buffer) {
        buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
    }

    void releaseDefaultPool() override {
        for (GeometryBuffer* buffer : buffers)
            buffer->releaseDefaultPool();
    }
    void restoreDefaultPool() override {
        for (GeometryBuffer* buffer : buffers)
            buffer->restoreDefaultPool();
    }
    void effectsReset() override {
        for (GeometryBuffer* buffer : buffers)
            if (buffer->renderer())
                selectFirstValidTechnique(*buffer->renderer(), *buffer);
    }
    // Calls releaseDeviceObjects and not release, because release removes the buffer from the very
    // list this loop walks.
    void deviceReleasing() override {
        for (GeometryBuffer* buffer : buffers)
            buffer->releaseDeviceObjects();
    }
};

// Never destroyed: buffers in static objects may leave it at exit.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

uint32_t byteOf(float value) {
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}

} // namespace

// Later tests override earlier ones, so the order decides when several flags are set. Colour with
// Texture gives 2 + 1 = 3, but adding Normals turns that into 5. Skinned is added last, so that it
// survives: the same flags with it give 37, from which unskinnedFormat gets back 5.
int geometryFormatCode(int flags) {
    using namespace GeometryFlags;
    int code = GeometryFormat::Plain;
    if (flags & Colour)
        code = GeometryFormat::Coloured;
    if (flags & Texture)
        code += GeometryFormat::Textured;
    if (flags & TwoTextures)
        code = GeometryFormat::TwoTextures;
    if (flags & Normals)
        code = GeometryFormat::Lit;
    if (flags & SwappedTextures)
        code = GeometryFormat::SwappedTextures;
    if (flags & ThreeTextures)
        code = (flags & Normals) && (flags & FourTextures) ? GeometryFormat::LitFourTextures
                                                           : GeometryFormat::ThreeTextures;
    if (flags & Skinned)
        code += GeometryFormat::SkinnedOffset;
    return code;
}

uint32_t geometryFormatFvf(int formatCode) {
    // A skinned position is followed by five blend values, the last of which holds four bone
    // indices as bytes.
    uint32_t position = skinnedFormat(formatCode) ? Fvf::Xyzb5 | Fvf::LastBetaUbyte4 : Fvf::Xyz;
    switch (unskinnedFormat(formatCode)) {
    case GeometryFormat::Coloured:
        return position | Fvf::Diffuse;
    case GeometryFormat::TwoTextures:
    case GeometryFormat::SwappedTextures:
        return position | Fvf::Diffuse | Fvf::Tex2;
    case GeometryFormat::Lit:
        return position | Fvf::Normal | Fvf::Tex1;
    case GeometryFormat::ThreeTextures:
        return position | Fvf::Diffuse | Fvf::Tex3;
    case GeometryFormat::LitFourTextures:
        return position | Fvf::Normal | Fvf::Diffuse | Fvf::Tex4;
    // Plain, Textured and ColouredTextured share this layout of position, colour and one uv set.
    default:
        return position | Fvf::Diffuse | Fvf::Tex1;
    }
}

// The reference is to the live list: creating, releasing or destroying a buffer while walking it
// can invalidate the iterators.
const std::vector<GeometryBuffer*>& geometryBufferRegistry() {
    return registry().buffers;
}

// Each member is computed from the one before it, and members are initialised in the order the
// class declares them, so that order must not change.
GeometryBuffer::GeometryBuffer(int flags, Renderer* renderer)
    : flags_(flags), formatCode_(geometryFormatCode(flags)), fvf_(geometryFormatFvf(formatCode_)),
      layout_(fvfLayout(fvf_)), renderer_(renderer ? renderer : firstRenderer()) {}

GeometryBuffer::~GeometryBuffer() {
    release();
}

bool GeometryBuffer::create(int vertexCount, int indexCount) {
    return createWithPool(vertexCount, indexCount,
                          renderer_ && renderer_->hardwareVertexProcessing());
}

bool GeometryBuffer::createManaged(int vertexCount, int indexCount) {
    return createWithPool(vertexCount, indexCount, false);
}

// Starts with release, so old contents and any attached effect are gone even when the new request
// is refused. An effect must therefore be attached after creation.
bool GeometryBuffer::createWithPool(int vertexCount, int indexCount, bool defaultPool) {
    release();
    char line[64];
    std::snprintf(line, sizeof line, "nv=%d blend=%d temp=%d", vertexCount,
                  skinnedFormat(formatCode_), unskinnedFormat(formatCode_));
    engineLog(line);
    if (!renderer_ || vertexCount <= 0 || indexCount < 0 || vertexCount > kMostVertices)
        return false;
    vertexCount_ = drawVertexCount = vertexCount;
    indexCount_ = drawIndexCount = indexCount;
    defaultPool_ = defaultPool;
    // The copies are sized before the device objects exist, so that fillDefaults and the setters
    // write to both. Managed buffers leave them empty, which writeField and setFace take as having
    // no copy.
    if (defaultPool_) {
        for (int stream = 0; stream < streamCount(); ++stream)
            vertexCopies_[stream].assign(size_t(vertexCount) * layout_.stride, 0);
        indexCopy_.assign(size_t(indexCount), 0);
    }
    registry().add(this);
    renderer_->addClient(&registry());
    if (!createDeviceObjects()) {
        // Drops whatever was created before the failure, so no half-made set remains. The buffer
        // keeps its counts and its place in the registry, so a default pool buffer is tried again
        // by restoreDefaultPool.
        releaseDeviceObjects();
        return false;
    }
    fillDefaults();
    return true;
}

// Used for the first creation and again after a reset, so it relies only on the stored counts,
// layout and pool choice. It creates storage but fills nothing.
bool GeometryBuffer::createDeviceObjects() {
    Device& device = renderer_->device();
    Pool pool = defaultPool_ ? Pool::Default : Pool::Managed;
    uint32_t usage = defaultPool_ ? Usage::Dynamic | Usage::WriteOnly : Usage::None;
    for (int stream = 0; stream < streamCount(); ++stream)
        vertexBuffers_[stream] =
            device.createVertexBuffer(vertexCount_ * layout_.stride, usage, fvf_, pool);
    // A buffer without indices still gets an index buffer to bind.
    indexBuffer_ = device.createIndexBuffer(std::max(indexCount_, 1) * 2, Usage::None,
                                            IndexFormat::Index16, pool);
    if (tweened()) {
        // Position, normal and uv of both streams, the second as usage 1.
        VertexElement elements[6];
        for (int stream = 0; stream < 2; ++stream) {
            elements[3 * stream] = {stream, layout_.position, DeclType::Float3, DeclUsage::Position,
                                    stream};
            elements[3 * stream + 1] = {stream, layout_.normal, DeclType::Float3, DeclUsage::Normal,
                                        stream};
            elements[3 * stream + 2] = {stream, layout_.texCoords[0], DeclType::Float2,
                                        DeclUsage::TexCoord, stream};
        }
        tweenDeclaration_ = device.createVertexDeclaration(elements, 6);
    }
    return ready();
}

// Gives vertices white opaque colour, which leaves a texture unchanged when multiplied with it,
// and zero weights and indices when skinned. An unskinned Lit format has neither field and returns
// early. Writing through the setters keeps the system copy in step.
void GeometryBuffer::fillDefaults() {
    bool white = unskinnedFormat(formatCode_) != GeometryFormat::Lit;
    bool skinned = skinnedFormat(formatCode_);
    if (!white && !skinned)
        return;
    if (!lockVertices())
        return;
    for (int i = 0; i < vertexCount_; ++i) {
        if (white)
            writeColour(i, 0xFFFFFFFF);
        for (int k = 0; skinned && k < 4; ++k) {
            setBlendWeight(i, k, 0);
            setBlendIndex(i, k, 0);
        }
    }
    unlockVertices();
}

// Both flags are needed, because the tween declaration reads a normal from each stream.
bool GeometryBuffer::tweened() const {
    using namespace GeometryFlags;
    return (flags_ & Tweened) && (flags_ & Normals);
}

int GeometryBuffer::streamCount() const {
    return tweened() ? 2 : 1;
}

// Returns the buffer to its state before create, keeping the format and renderer, so it can be
// created again. Calling it twice does no harm.
void GeometryBuffer::release() {
    releaseDeviceObjects();
    vertexCopies_[0].clear();
    vertexCopies_[1].clear();
    indexCopy_.clear();
    vertexCount_ = indexCount_ = drawVertexCount = drawIndexCount = 0;
    effect.reset();
    flags_ &= ~GeometryFlags::HasEffect;
    registry().remove(this);
}

void GeometryBuffer::releaseDeviceObjects() {
    // Locks must end while the buffers still exist; resetting first would leave the locked
    // pointers dangling.
    unlockVertices();
    unlockIndices();
    vertexBuffers_[0].reset();
    vertexBuffers_[1].reset();
    indexBuffer_.reset();
    tweenDeclaration_.reset();
}

// Managed buffers are skipped since the device runtime brings them back itself, whereas default
// pool objects must be gone before a reset can succeed.
void GeometryBuffer::releaseDefaultPool() {
    if (defaultPool_)
        releaseDeviceObjects();
}

// Rebuilds the objects and uploads the copies whole, including fields written since creation. A
// buffer that was released has a vertex count of 0 and is passed over.
void GeometryBuffer::restoreDefaultPool() {
    if (!defaultPool_ || !renderer_ || vertexCount_ == 0 || !createDeviceObjects())
        return;
    void* data = nullptr;
    for (int stream = 0; stream < streamCount(); ++stream)
        if (vertexBuffers_[stream]->lock(0, 0, &data, LockFlags::None)) {
            std::memcpy(data, vertexCopies_[stream].data(), vertexCopies_[stream].size());
            vertexBuffers_[stream]->unlock();
        }
    if (indexCount_ > 0 && indexBuffer_->lock(0, 0, &data, LockFlags::None)) {
        std::memcpy(data, indexCopy_.data(), indexCopy_.size() * 2);
        indexBuffer_->unlock();
    }
}

bool GeometryBuffer::lockVertices(int stream) {
    if (stream < 0 || stream >= streamCount())
        return false;
    if (lockedVertices_ && stream == writeStream_)
        return true;
    // Only one stream is locked at a time. This must come before writeStream_ changes, because
    // unlockVertices uses it to find the buffer to unlock.
    unlockVertices();
    writeStream_ = stream;
    void* data = nullptr;
    VertexBuffer* buffer = vertexBuffers_[stream].get();
    if (!buffer || !buffer->lock(0, 0, &data, LockFlags::None))
        return false;
    lockedVertices_ = static_cast<uint8_t*>(data);
    return true;
}

void GeometryBuffer::unlockVertices() {
    if (lockedVertices_ && vertexBuffers_[writeStream_])
        vertexBuffers_[writeStream_]->unlock();
    lockedVertices_ = nullptr;
}

bool GeometryBuffer::lockIndices() {
    if (lockedIndices_)
        return true;
    void* data = nullptr;
    if (!indexBuffer_ || indexCount_ == 0 || !indexBuffer_->lock(0, 0, &data, LockFlags::None))
        return false;
    lockedIndices_ = static_cast<uint16_t*>(data);
    return true;
}

void GeometryBuffer::unlockIndices() {
    if (lockedIndices_ && indexBuffer_)
        indexBuffer_->unlock();
    lockedIndices_ = nullptr;
}

// Writes one field to the locked memory and to the system copy, whichever exist. A negative offset
// writes nothing. With a stride of 24, the field at offset 16 of vertex 2 starts at byte 2 * 24 +
// 16 = 64. Without a lock only the copy changes, and the device does not see it until a restore.
void GeometryBuffer::writeField(int i, int offset, const void* value, int size) {
    if (i < 0 || i >= vertexCount_ || offset < 0)
        return;
    size_t at = size_t(i) * layout_.stride + offset;
    if (lockedVertices_)
        std::memcpy(lockedVertices_ + at, value, size);
    std::vector<uint8_t>& copy = vertexCopies_[writeStream_];
    if (!copy.empty())
        std::memcpy(copy.data() + at, value, size);
}

void GeometryBuffer::writeColour(int i, uint32_t argb) {
    writeField(i, layout_.diffuse, &argb, 4);
}

void GeometryBuffer::setPosition(int i, float x, float y, float z) {
    const float v[3] = {x, y, z};
    writeField(i, layout_.position, v, sizeof v);
}

void GeometryBuffer::setNormal(int i, float x, float y, float z) {
    const float v[3] = {x, y, z};
    writeField(i, layout_.normal, v, sizeof v);
}

void GeometryBuffer::setColour(int i, float r, float g, float b) {
    writeColour(i, packArgb(255, byteOf(r), byteOf(g), byteOf(b)));
}

void GeometryBuffer::setColourAlpha(int i, float r, float g, float b, float a) {
    writeColour(i, packArgb(byteOf(a), byteOf(r), byteOf(g), byteOf(b)));
}

void GeometryBuffer::setUv0(int i, float u, float v) {
    const float uv[2] = {u, v};
    writeField(i, layout_.texCoords[0], uv, sizeof uv);
}

void GeometryBuffer::setUv1(int i, float u, float v) {
    const float uv[2] = {u, v};
    writeField(i, layout_.texCoords[1], uv, sizeof uv);
}

void GeometryBuffer::setBlendWeight(int i, int k, float weight) {
    // The limit comes from the layout, so a format with no weights rejects every k. Each weight is
    // a 4-byte float.
    if (k >= 0 && k < layout_.blendWeightCount)
        writeField(i, layout_.blendWeights + 4 * k, &weight, 4);
}

void GeometryBuffer::setBlendIndex(int i, int k, uint8_t index) {
    // The offset is tested before k is added: a negative offset plus k could reach 0 or more, pass
    // the test in writeField and overwrite another field.
    if (k >= 0 && k < 4 && layout_.blendIndices >= 0)
        writeField(i, layout_.blendIndices + k, &index, 1);
}

void GeometryBuffer::setFace(int f, int a, int b, int c) {
    // The whole face must fit: with 6 indices, face 1 ends at index 5 and is written, while face 2
    // would end at 8 and is ignored.
    if (f < 0 || 3 * f + 2 >= indexCount_)
        return;
    // Narrowing to 16 bits loses nothing for valid vertex numbers, since kMostVertices limits them
    // to 65535.
    const uint16_t face[3] = {uint16_t(a), uint16_t(b), uint16_t(c)};
    if (lockedIndices_)
        std::memcpy(lockedIndices_ + 3 * f, face, sizeof face);
    if (!indexCopy_.empty())
        std::memcpy(indexCopy_.data() + 3 * f, face, sizeof face);
}
