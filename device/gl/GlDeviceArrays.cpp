/*
 * Points GL's client-side arrays at vertex memory and sets lighting to suit the vertex.
 * streamSource turns a bound stream into a pointer, a stride and a vertex count; the FVF path
 * takes one such source, while the declaration path looks up its own for each element. Both
 * advance their pointers to the first vertex, so the draw that follows counts from zero, and both
 * finish in applyVertexLighting. The bind helpers only switch arrays on, so unbindArrays has to
 * run before the next draw or a stale pointer would be read.
 */
#include "device/gl/GlDevice.h"
#include "device/gl/GlResources.h"

#include <cstring>

// Vertex input: the arrays of one draw, read from memory, described either by
// the FVF or by a vertex declaration over two streams.

namespace {
// Vertex data sits at arbitrary byte offsets, so the float is copied out rather than read through
// a cast pointer, which could be misaligned.
float floatAt(const uint8_t* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void bindPositions(const void* position, const void* normal, int stride) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, position);
    if (!normal)
        return;
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, normal);
}

void bindColours(const void* colour, int stride) {
    if (!colour)
        return;
    glEnableClientState(GL_COLOR_ARRAY);
    // GL_BGRA as the size makes GL swap red and blue: on a little-endian machine the colour
    // 0xFF102030 lies in memory as 30 20 10 FF, which is blue, green, red, alpha.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, colour);
}

void bindTexCoords(int stage, const void* texCoord, int stride) {
    // The client unit chosen here stays selected, so callers go back to unit 0 after their last
    // stage.
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, texCoord);
}
} // namespace

bool GlDevice::streamSource(int stream, VertexSource& out) const {
    const Stream& source = streams_[static_cast<size_t>(stream)];
    auto* buffer = dynamic_cast<GlVertexBuffer*>(source.buffer);
    if (!buffer || source.stride <= 0 || source.offset < 0 ||
        source.offset >= buffer->sizeInBytes())
        return false;
    out.bytes = buffer->data() + source.offset;
    out.stride = source.stride;
    // Counts whole vertices only: 100 bytes with offset 10 and stride 24 leave 90 / 24 = 3, and
    // the 18 bytes left over are not drawable.
    out.available = (buffer->sizeInBytes() - source.offset) / source.stride;
    return true;
}

bool GlDevice::bindFvfArrays(const VertexSource& source, int firstVertex) {
    FvfLayout layout = fvfLayout(fvf_);
    // A stride wider than the layout is fine, as the extra bytes are skipped; a narrower one would
    // make fields overlap the next vertex.
    if (layout.position < 0 || source.stride < layout.stride)
        return false;
    const uint8_t* base = source.bytes + static_cast<ptrdiff_t>(firstVertex) * source.stride;
    // Pre-transformed vertices carry rhw as a fourth float; it is not a w.
    bindPositions(base + layout.position, layout.normal >= 0 ? base + layout.normal : nullptr,
                  source.stride);
    const uint8_t* colour = layout.diffuse >= 0 ? base + layout.diffuse : nullptr;
    bindColours(colour, source.stride);
    for (int stage = 0; stage < kStages; ++stage) {
        // The low 16 bits name the coordinate set, so 0x10001 picks set 1. Several stages may
        // share a set, and a stage whose set the vertex lacks gets no array.
        int set = static_cast<int>(
            state_.textureStageState(stage, TextureStageState::TexCoordIndex) & 0xFFFF);
        if (set < layout.texCoordCount)
            bindTexCoords(stage, base + layout.texCoords[set], source.stride);
    }
    glClientActiveTexture(GL_TEXTURE0);
    applyVertexLighting(layout.positionFloats == 3, colour != nullptr);
    return true;
}

// Checks every element before anything is bound, so a false return leaves GL untouched, though out
// may be partly filled.
bool GlDevice::declaredInputs(int firstVertex, int vertexCount, DeclaredInputs& out) const {
    for (const VertexElement& element : declaration_->elements()) {
        VertexSource source;
        // The order matters: the stream number must be in range before it indexes strides, and
        // streamSource must fill source before its count and stride are compared. With stride 24,
        // a 12-byte element fits at offset 12 but not at 16.
        if (element.stream < 0 || element.stream > 1 || !streamSource(element.stream, source) ||
            firstVertex + vertexCount > source.available || element.offset < 0 ||
            element.offset + declTypeSize(element.type) > source.stride)
            return false;
        out.strides[element.stream] = source.stride;
        const uint8_t* at =
            source.bytes + static_cast<ptrdiff_t>(firstVertex) * source.stride + element.offset;
        bool second = element.usageIndex == 1;
        switch (element.usage) {
        case DeclUsage::Position:
            (second ? out.position1 : out.position) = at;
            break;
        case DeclUsage::Normal:
            (second ? out.normal1 : out.normal) = at;
            break;
        case DeclUsage::Color:
            out.colour = second ? out.colour : at;
            break;
        case DeclUsage::TexCoord:
            // Only stream 0 is taken, because bindDeclarationArrays steps through texture
            // coordinates with that stream's stride.
            if (element.usageIndex >= 0 && element.usageIndex < 2 && element.stream == 0)
                out.texCoord[element.usageIndex] = at;
            break;
        default:
            break;
        }
    }
    return out.position != nullptr;
}

bool GlDevice::tweening(const DeclaredInputs& inputs) const {
    auto blend = static_cast<VertexBlend>(state_.renderState(RenderState::VertexBlend));
    return blend == VertexBlend::Tweening && inputs.position1 && inputs.strides[1] > 0;
}

void GlDevice::bindTweenedPositions(const DeclaredInputs& in, int vertexCount) {
    // The two streams are blended by the tween factor on the CPU, into rows
    // of position and normal.
    float t = stateFloat(state_.renderState(RenderState::TweenFactor));
    const int stride0 = in.strides[0], stride1 = in.strides[1];
    // The scratch is a member because GL reads the array during the draw, after this method has
    // returned. Each row holds six floats.
    tweenScratch_.resize(static_cast<size_t>(vertexCount) * 6);
    for (int v = 0; v < vertexCount; ++v) {
        float* row = tweenScratch_.data() + static_cast<ptrdiff_t>(v) * 6;
        for (int c = 0; c < 3; ++c) {
            float a = floatAt(in.position + v * stride0 + 4 * c);
            float b = floatAt(in.position1 + v * stride1 + 4 * c);
            // With a = 2, b = 6 and t = 0.25 this gives 3; t = 0 keeps the first stream and t = 1
            // gives the second.
            row[c] = a + (b - a) * t;
            a = in.normal ? floatAt(in.normal + v * stride0 + 4 * c) : 0;
            // Without a second normal b equals a, so the first normal passes through unchanged.
            b = in.normal1 ? floatAt(in.normal1 + v * stride1 + 4 * c) : a;
            row[3 + c] = a + (b - a) * t;
        }
    }
    bindPositions(tweenScratch_.data(), in.normal ? tweenScratch_.data() + 3 : nullptr, 24);
}

bool GlDevice::bindDeclarationArrays(int firstVertex, int vertexCount) {
    DeclaredInputs in;
    if (!declaredInputs(firstVertex, vertexCount, in))
        return false;
    const int stride0 = in.strides[0];
    if (tweening(in))
        bindTweenedPositions(in, vertexCount);
    else
        bindPositions(in.position, in.normal, stride0);
    // These still come from stream 0 when positions were tweened. Row 0 of the scratch is
    // firstVertex too, so the arrays stay in step.
    bindColours(in.colour, stride0);
    for (int stage = 0; stage < kStages; ++stage)
        if (in.texCoord[stage])
            bindTexCoords(stage, in.texCoord[stage], stride0);
    glClientActiveTexture(GL_TEXTURE0);
    applyVertexLighting(true, in.colour != nullptr);
    return true;
}

// Runs after the arrays are bound, since both the material and the fallback colour depend on
// whether the vertices carry a colour.
void GlDevice::applyVertexLighting(bool lightable, bool vertexColour) {
    bool lit = lightable && state_.renderState(RenderState::Lighting) != 0;
    lit ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
    if (lit)
        applyMaterial(vertexColour);
    if (!vertexColour)
        glColor4f(1, 1, 1, 1); // GL keeps the last colour; a vertex without one is white
}

// Switches off every array the binders could have enabled; disabling one that is already off does
// no harm, so it also suits a failed bind.
void GlDevice::unbindArrays() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (int stage = 0; stage < kStages; ++stage) {
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
}
