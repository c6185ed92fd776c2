/*
 * Decodes a draw's vertex bytes into shader input registers, runs the vertex shader over them in
 * batches and gives the device clip-space vertices with a thinned triangle list. The entry point
 * refuses unusable arguments and indices before anything is shaded. It then compares the draw with
 * a record of the last shaded one and reuses that result when shader, constants, layout and bytes
 * all agree. Otherwise the vertices are shaded afresh and the record replaced, so the record and
 * the shaded vertices must change together.
 */
#include "device/effect/Effect.h"

#include <algorithm>
#include <cstring>

// Software vertex processing: the pass's vertex shader runs here for every
// vertex of the draw, and the device draws the clip-space result.

namespace {

// Components past count keep the default: two floats give (x, y, 0, 1) and three give (x, y, z,
// 1). The count must not exceed 4, or the copy would overrun the register. Copying bytes also
// spares the vertex data any need for float alignment.
ShaderVector readFloats(const uint8_t* at, int count) {
    ShaderVector v{{0, 0, 0, 1}};
    std::memcpy(v.data(), at, static_cast<size_t>(count) * sizeof(float));
    return v;
}

// Alpha sits in the top byte of the packed value but comes last in the register: 0x80FF4000 reads
// as about (1.0, 0.25, 0.0, 0.5).
ShaderVector readColour(const uint8_t* at) {
    uint32_t argb;
    std::memcpy(&argb, at, 4);
    return {{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
             (argb >> 24) / 255.0f}};
}

// The value of one declared input for the vertex at `at`; (0, 0, 0, 1)
// when the vertex lacks it.
ShaderVector inputValue(const InputDeclaration& input, const FvfLayout& layout, const uint8_t* at) {
    switch (input.usage) {
    case InputUsage::Position:
        // The cap of 4 matches the register's size, whatever float count the layout gives.
        if (input.usageIndex == 0 && layout.position >= 0)
            return readFloats(at + layout.position, std::min(layout.positionFloats, 4));
        break;
    case InputUsage::BlendWeight:
        if (layout.blendWeights >= 0)
            return readFloats(at + layout.blendWeights, std::min(layout.blendWeightCount, 4));
        break;
    case InputUsage::BlendIndices:
        // Indices stay whole numbers from 0 to 255, not scaled to 0..1 as colours are, so that a
        // shader can use them to address registers.
        if (layout.blendIndices >= 0)
            return {{float(at[layout.blendIndices]), float(at[layout.blendIndices + 1]),
                     float(at[layout.blendIndices + 2]), float(at[layout.blendIndices + 3])}};
        break;
    case InputUsage::Normal:
        if (input.usageIndex == 0 && layout.normal >= 0)
            return readFloats(at + layout.normal, 3);
        break;
    case InputUsage::Color: {
        // Each index other than 0 picks the specular offset here; the test below then turns away 2
        // and above, which leaves them the default.
        int offset = input.usageIndex == 0 ? layout.diffuse : layout.specular;
        if (input.usageIndex < 2 && offset >= 0)
            return readColour(at + offset);
        break;
    }
    case InputUsage::TexCoord:
        if (input.usageIndex < layout.texCoordCount)
            return readFloats(at + layout.texCoords[input.usageIndex], 2);
        break;
    default:
        break;
    }
    return {{0, 0, 0, 1}};
}

// Holds each component to 0..1, so 1.5 becomes 1 and -0.2 becomes 0. Only colours pass through
// here; positions and texture coordinates keep their full range.
void copyClamped(const ShaderVector& from, float* to) {
    for (size_t i = 0; i < 4; ++i)
        to[i] = std::clamp(from[i], 0.0f, 1.0f);
}

void copyOutput(const VertexShaderOutput& result, ClipVertex& out) {
    std::copy(result.position.begin(), result.position.end(), out.position);
    copyClamped(result.colors[0], out.diffuse);
    copyClamped(result.colors[1], out.specular);
    for (int set = 0; set < kClipTexSets; ++set)
        std::copy(result.texCoords[static_cast<size_t>(set)].begin(),
                  result.texCoords[static_cast<size_t>(set)].end(), out.texCoords[set]);
}

// Compares exactly and without dividing by w: (1, 0, 0, 1) and (2, 0, 0, 2) project to one point
// yet count as different. Such a triangle is merely sent on to the device.
bool samePoint(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// The size test comes first because an empty vector's data() may be null, which memcmp must not be
// given.
bool sameBytes(const void* a, const void* b, size_t size) {
    return size == 0 || std::memcmp(a, b, size) == 0;
}

} // namespace

// Needs a positive stride and count, which drawIndexed has checked. Leaves one shaded vertex per
// source vertex, in the same order, so the draw's indices fit shaded_ unchanged.
void Effect::shadeVertices(const Pass& pass, const EffectVertices& vertices) {
    const auto& declarations = pass.vertexShader.inputs;
    constexpr int kInputs = ShaderProgram::kVertexInputs;
    // Inputs the shader does not declare read (0, 0, 0, 1) throughout.
    inputs_.assign(static_cast<size_t>(kVertexBatch * kInputs), ShaderVector{{0, 0, 0, 1}});
    shaded_.resize(static_cast<size_t>(vertices.count));
    VertexShaderOutput results[kVertexBatch];
    // The last batch takes what is left: with a batch size of 4, ten vertices would run as 4, 4
    // and 2.
    for (int first = 0; first < vertices.count; first += kVertexBatch) {
        int count = std::min(kVertexBatch, vertices.count - first);
        for (int lane = 0; lane < count; ++lane) {
            const uint8_t* at = vertices.bytes + static_cast<size_t>(first + lane) *
                                                     static_cast<size_t>(vertices.layout.stride);
            // Registers lie vertex by vertex, register v of a lane at lane * kInputs + v.
            // Declarations do not change during the draw, so declared registers are overwritten in
            // each batch and the others keep their default.
            for (int v = 0; v < kInputs; ++v)
                if (declarations[static_cast<size_t>(v)].usage != InputUsage::None)
                    inputs_[static_cast<size_t>(lane * kInputs + v)] =
                        inputValue(declarations[static_cast<size_t>(v)], vertices.layout, at);
        }
        // The results array is shared by all batches; without this reset, an output the shader
        // does not write could carry over from the batch before.
        std::fill(results, results + count, VertexShaderOutput{});
        runVertexShaders(pass.vertexShader, inputs_.data(), count, constants_.data(), results);
        for (int lane = 0; lane < count; ++lane)
            copyOutput(results[lane], shaded_[static_cast<size_t>(first + lane)]);
    }
    // The record holds copies, not pointers, so a buffer rewritten in place at the same address is
    // still noticed.
    shadedBy_ = pass.vertexShaderId;
    shadedConstants_ = constants_;
    shadedBytes_.assign(vertices.bytes,
                        vertices.bytes + static_cast<size_t>(vertices.count) *
                                             static_cast<size_t>(vertices.layout.stride));
    shadedLayout_ = vertices.layout;
}

bool Effect::alreadyShaded(const Pass& pass, const EffectVertices& vertices) const {
    size_t bytes =
        static_cast<size_t>(vertices.count) * static_cast<size_t>(vertices.layout.stride);
    return shadedBy_ >= 0 && shadedBy_ == pass.vertexShaderId &&
           shaded_.size() == static_cast<size_t>(vertices.count) &&
           sameBytes(&shadedLayout_, &vertices.layout, sizeof(FvfLayout)) &&
           shadedConstants_.size() == constants_.size() &&
           sameBytes(shadedConstants_.data(), constants_.data(),
                     constants_.size() * sizeof(ShaderVector)) &&
           shadedBytes_.size() == bytes && sameBytes(shadedBytes_.data(), vertices.bytes, bytes);
}

DeviceResult Effect::drawIndexed(Device& device, const EffectVertices& vertices,
                                 const uint16_t* indices, int indexCount) {
    const Pass* pass = currentPass();
    if (!pass || !pass->hasVertexShader || !vertices.bytes || vertices.count <= 0 ||
        vertices.layout.stride <= 0 || !indices || indexCount < 3)
        return DeviceResult::InvalidCall;
    // All indices are checked before shading, since the loop below reads shaded_ with them
    // unchecked.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertices.count)
            return DeviceResult::InvalidCall;
    if (!alreadyShaded(*pass, vertices))
        shadeVertices(*pass, vertices);
    // A triangle with two corners at one clip-space point covers no pixel:
    // stretched edge quads leave most of their triangles so, and they need
    // not reach the device.
    drawnIndices_.clear();
    // One or two indices left over at the end form no triangle: 8 indices give two triangles and
    // the last two are ignored.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const float* a = shaded_[indices[i]].position;
        const float* b = shaded_[indices[i + 1]].position;
        const float* c = shaded_[indices[i + 2]].position;
        if (samePoint(a, b) || samePoint(b, c) || samePoint(c, a))
            continue;
        // Kept indices are not renumbered, so the device still needs the whole of shaded_,
        // including vertices that no kept triangle uses.
        drawnIndices_.insert(drawnIndices_.end(), indices + i, indices + i + 3);
    }
    // A draw whose triangles all collapsed is a success with nothing to do, not a refused call.
    if (drawnIndices_.empty())
        return DeviceResult::Ok;
    return device.drawClipSpace(shaded_.data(), vertices.count, drawnIndices_.data(),
                                static_cast<int>(drawnIndices_.size()));
}
