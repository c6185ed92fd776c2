/*
 * Checks draw calls and carries them out through GL's fixed-function pipeline. The public draws
 * resolve their vertices to a VertexSource and a count, refuse what does not fit, and meet in
 * drawVertices, which brings GL's state up to date, binds the arrays, draws and unbinds.
 * Transforms, lights and texture stages are sent again only when their dirty flags are set or when
 * the draw switches between pre-transformed and ordinary vertices, so code that changes such state
 * has to raise the matching flag.
 */
#include "device/DrawChecks.h"
#include "device/gl/GlDevice.h"
#include "device/gl/GlFormats.h"
#include "device/gl/GlResources.h"

#include <algorithm>
#include <cstring>

// Drawing: the states a draw depends on are given to GL here, where the
// vertex format is known, and the vertices are read from memory.

namespace {
// Modifier bits are masked off here and handled by combineOperand. GL_CONSTANT is the environment
// colour that applyStage loads from the texture factor.
GLenum combineSource(uint32_t arg) {
    switch (arg & TextureArg::SelectMask) {
    case TextureArg::Current:
        return GL_PREVIOUS;
    case TextureArg::Texture:
        return GL_TEXTURE;
    case TextureArg::TFactor:
        return GL_CONSTANT;
    case TextureArg::Diffuse:
    case TextureArg::Specular:
    default:
        return GL_PRIMARY_COLOR;
    }
}

// GL accepts only alpha operands in the alpha half, so alpha forces them. AlphaReplicate asks for
// the same in the colour half, where the alpha then stands in for all three channels.
GLenum combineOperand(uint32_t arg, bool alpha) {
    bool complement = (arg & TextureArg::Complement) != 0;
    if (alpha || (arg & TextureArg::AlphaReplicate))
        return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a texture stage as a GL_COMBINE setup.
void combine(uint32_t opValue, uint32_t arg1, uint32_t arg2, bool alpha) {
    const GLenum modeName = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum sourceNames[3] = {alpha ? GLenum(GL_SOURCE0_ALPHA) : GLenum(GL_SOURCE0_RGB),
                                   alpha ? GLenum(GL_SOURCE1_ALPHA) : GLenum(GL_SOURCE1_RGB),
                                   alpha ? GLenum(GL_SOURCE2_ALPHA) : GLenum(GL_SOURCE2_RGB)};
    const GLenum operandNames[3] = {alpha ? GLenum(GL_OPERAND0_ALPHA) : GLenum(GL_OPERAND0_RGB),
                                    alpha ? GLenum(GL_OPERAND1_ALPHA) : GLenum(GL_OPERAND1_RGB),
                                    alpha ? GLenum(GL_OPERAND2_ALPHA) : GLenum(GL_OPERAND2_RGB)};
    // These defaults are a plain modulate at scale 1, which Modulate and any operation without its
    // own case keep.
    GLenum mode = GL_MODULATE;
    float scale = 1;
    uint32_t sources[3] = {arg1, arg2, TextureArg::Diffuse};
    GLenum thirdSource = GL_PRIMARY_COLOR;
    switch (static_cast<TextureOp>(opValue)) {
    case TextureOp::SelectArg1:
        mode = GL_REPLACE;
        break;
    case TextureOp::SelectArg2:
        mode = GL_REPLACE;
        // GL_REPLACE reads source 0 alone, so the second argument has to move there.
        sources[0] = arg2;
        break;
    case TextureOp::Modulate2x:
        // The scale multiplies the product: 0.5 * 0.5 * 2 = 0.5.
        scale = 2;
        break;
    case TextureOp::Modulate4x:
        scale = 4;
        break;
    case TextureOp::Add:
        mode = GL_ADD;
        break;
    case TextureOp::AddSigned:
        mode = GL_ADD_SIGNED;
        break;
    case TextureOp::Subtract:
        mode = GL_SUBTRACT;
        break;
    case TextureOp::BlendDiffuseAlpha:
        // The third source weighs the two arguments: with an alpha of 0.25 the result is 0.25 of
        // arg1 plus 0.75 of arg2. Here the weight is the diffuse alpha, the initial thirdSource.
        mode = GL_INTERPOLATE;
        break;
    case TextureOp::BlendTextureAlpha:
        mode = GL_INTERPOLATE;
        thirdSource = GL_TEXTURE;
        break;
    case TextureOp::DotProduct3:
        // GL has the dot product only as a colour mode. GL_DOT3_RGBA writes its result to alpha as
        // well, so the alpha half needs just a valid mode.
        mode = alpha ? GL_MODULATE : GL_DOT3_RGBA;
        break;
    case TextureOp::Disable:
        // Alpha off while colour is on: the alpha passes through.
        mode = GL_REPLACE;
        sources[0] = TextureArg::Current;
        break;
    case TextureOp::Modulate:
    default:
        break;
    }
    glTexEnvi(GL_TEXTURE_ENV, modeName, static_cast<GLint>(mode));
    for (int i = 0; i < 2; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, sourceNames[i], static_cast<GLint>(combineSource(sources[i])));
        glTexEnvi(GL_TEXTURE_ENV, operandNames[i],
                  static_cast<GLint>(combineOperand(sources[i], alpha)));
    }
    glTexEnvi(GL_TEXTURE_ENV, sourceNames[2], static_cast<GLint>(thirdSource));
    // The weight is an alpha in both halves, hence the fixed operand.
    glTexEnvi(GL_TEXTURE_ENV, operandNames[2], GL_SRC_ALPHA);
    // Set on every call, even at 1, or a doubling left by an earlier setup of this unit would
    // remain.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// The device's projection maps depth to 0..1; GL clips depth to -w..w.
Matrix4 depthRemapped(const Matrix4& projection) {
    // With row vectors the new z is 2z - w. For w = 4, depth 0 becomes -4, depth 2 becomes 0 and
    // depth 4 stays 4, which spans GL's range.
    Matrix4 remap;
    remap.m[2][2] = 2;
    remap.m[3][2] = -1;
    return projection * remap;
}

void setColour(GLenum face, GLenum name, const ColorValue& colour) {
    const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
    glMaterialfv(face, name, rgba);
}
} // namespace

GlTexture* GlDevice::boundTexture(int stage) const {
    // The cast is unchecked, so every texture put in the state must be a GlTexture. Null stays
    // null and means an empty stage.
    return static_cast<GlTexture*>(state_.texture(stage));
}

void GlDevice::prepareDraw(bool preTransformed) {
    applyTransforms(preTransformed);
    if (stagesDirty_) {
        applyStages();
        stagesDirty_ = false;
    }
}

void GlDevice::applyTransforms(bool preTransformed) {
    if (preTransformed) {
        // lightsDirty_ is left alone in this branch, as pre-transformed vertices are not lit; the
        // next ordinary draw picks it up. Clearing transformsDirty_ below loses nothing either,
        // because lastDrawPreTransformed_ makes that draw reload its matrices.
        if (lastDrawPreTransformed_ && !transformsDirty_)
            return;
        // Pixels with y down, depth 0..1 as given.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // On a 640 by 480 viewport, pixel (0, 0) maps to (-1, 1) and (640, 480) to (1, -1). Near 0
        // and far -1 turn z into 2z - 1, so depth 0 lands on -1 and depth 1 on 1.
        glOrtho(0, viewport_.width, viewport_.height, 0, 0, -1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        lastDrawPreTransformed_ = true;
        transformsDirty_ = false;
        return;
    }
    if (!lastDrawPreTransformed_ && !transformsDirty_ && !lightsDirty_)
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(depthRemapped(state_.transform(TransformType::Projection)).data());
    glMatrixMode(GL_MODELVIEW);
    // Row vectors: v * world * view is view^T * world^T in GL's order, and
    // each matrix's floats already are its transpose in GL's layout. Lights
    // are placed with the view alone, as they are given in world space.
    glLoadMatrixf(state_.transform(TransformType::View).data());
    // GL multiplies a light's position by the modelview matrix current at the call, so this must
    // stay between loading the view and multiplying in the world. It also means that a changed
    // view has to send the lights again, even if no light changed.
    applyLights();
    glMultMatrixf(state_.transform(TransformType::World).data());
    lastDrawPreTransformed_ = false;
    transformsDirty_ = false;
    lightsDirty_ = false;
}

// Packs the enabled lights into consecutive GL lights: if 0, 3 and 5 are on, they become
// GL_LIGHT0, 1 and 2. Once kGlLights are filled, further enabled lights are left out.
void GlDevice::applyLights() {
    int glLight = 0;
    for (int index = 0; index < DeviceState::kLights && glLight < kGlLights; ++index) {
        if (!state_.lightEnabled(index))
            continue;
        const Light& light = state_.light(index);
        GLenum name = GL_LIGHT0 + static_cast<GLenum>(glLight++);
        const float diffuse[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b,
                                  light.diffuse.a};
        const float specular[4] = {light.specular.r, light.specular.g, light.specular.b,
                                   light.specular.a};
        const float ambient[4] = {light.ambient.r, light.ambient.g, light.ambient.b,
                                  light.ambient.a};
        glLightfv(name, GL_DIFFUSE, diffuse);
        glLightfv(name, GL_SPECULAR, specular);
        glLightfv(name, GL_AMBIENT, ambient);
        if (light.type == LightType::Directional) {
            // A w of 0 marks a direction, and GL wants the one towards the light, hence the signs:
            // light travelling along (0, -1, 0) is given as (0, 1, 0, 0). The attenuation is reset
            // because the same GL light may have held a positional one before.
            const float position[4] = {-light.direction.x, -light.direction.y, -light.direction.z,
                                       0};
            glLightfv(name, GL_POSITION, position);
            glLightf(name, GL_CONSTANT_ATTENUATION, 1);
            glLightf(name, GL_LINEAR_ATTENUATION, 0);
            glLightf(name, GL_QUADRATIC_ATTENUATION, 0);
        } else {
            const float position[4] = {light.position.x, light.position.y, light.position.z, 1};
            glLightfv(name, GL_POSITION, position);
            glLightf(name, GL_CONSTANT_ATTENUATION, light.attenuation0);
            glLightf(name, GL_LINEAR_ATTENUATION, light.attenuation1);
            glLightf(name, GL_QUADRATIC_ATTENUATION, light.attenuation2);
        }
        // A cutoff of 180 means no cone: the light shines in all directions.
        glLightf(name, GL_SPOT_CUTOFF, 180);
        glEnable(name);
    }
    // Switches off the rest, which may still be on from an earlier call with more lights.
    for (; glLight < kGlLights; ++glLight)
        glDisable(GL_LIGHT0 + static_cast<GLenum>(glLight));
}

void GlDevice::applyMaterial(bool vertexColour) {
    const Material& material = state_.material();
    bool useVertexColour = vertexColour && state_.renderState(RenderState::ColorVertex);
    if (useVertexColour) {
        // The tracked property is chosen before the enable, because enabling copies the current
        // colour into whatever is tracked at that moment. Only diffuse follows the vertex;
        // ambient, specular and emission come from the material either way.
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    setColour(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient);
    // While tracking is on, the vertex colour owns diffuse and a value set here would have no
    // effect.
    if (!useVertexColour)
        setColour(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse);
    bool specular = state_.renderState(RenderState::SpecularEnable) != 0;
    // A black specular colour stands in for switching highlights off.
    setColour(GL_FRONT_AND_BACK, GL_SPECULAR,
              specular ? material.specular : ColorValue{0, 0, 0, 0});
    setColour(GL_FRONT_AND_BACK, GL_EMISSION, material.emissive);
    // GL rejects a shininess outside 0 to 128 and would keep the old one, so a power of 200
    // becomes 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
}

void GlDevice::applyStages() {
    bool enabled = true;
    for (int stage = 0; stage < kStages; ++stage) {
        // The first disabled stage ends the chain: with Modulate, Disable, Modulate only stage 0
        // runs. The loop still visits the later stages, so units left on by an earlier setup are
        // switched off.
        enabled = enabled && static_cast<TextureOp>(state_.textureStageState(
                                 stage, TextureStageState::ColorOp)) != TextureOp::Disable;
        applyStage(stage, enabled);
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlDevice::applyStage(int stage, bool enabled) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    GlTexture* texture = boundTexture(stage);
    // A stage without a texture passes the colour on, so untextured draws
    // show their diffuse colour.
    if (!enabled || !texture) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    // Binding comes first, because applySampler sets parameters on whichever texture is bound to
    // the active unit.
    glBindTexture(GL_TEXTURE_2D, texture->name());
    applySampler(stage, *texture);
    auto stageState = [this, stage](TextureStageState state) {
        return state_.textureStageState(stage, state);
    };
    // The settings made by combine take effect only in this mode. The environment colour belongs
    // to the unit, so the factor is loaded for each stage.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    float factor[4];
    unpackArgb(state_.renderState(RenderState::TextureFactor), factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    combine(stageState(TextureStageState::ColorOp), stageState(TextureStageState::ColorArg1),
            stageState(TextureStageState::ColorArg2), false);
    combine(stageState(TextureStageState::AlphaOp), stageState(TextureStageState::AlphaArg1),
            stageState(TextureStageState::AlphaArg2), true);
}

// The device keeps sampler states per stage, but GL keeps these parameters in the texture object.
// The texture therefore remembers the five values last sent, and the calls are skipped when they
// match. The texture must already be bound to the active unit.
void GlDevice::applySampler(int stage, GlTexture& texture) {
    auto sampler = [this, stage](SamplerState state) { return state_.samplerState(stage, state); };
    std::array<uint32_t, 5> wanted = {
        sampler(SamplerState::AddressU), sampler(SamplerState::AddressV),
        sampler(SamplerState::MagFilter), sampler(SamplerState::MinFilter),
        sampler(SamplerState::MipFilter)};
    if (wanted == texture.appliedSampler)
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glAddress(wanted[0]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glAddress(wanted[1]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glMagFilter(wanted[2]));
    // The level count matters because a texture with a single level is incomplete in GL under a
    // mipmapping filter and would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    glMinFilter(wanted[3], wanted[4], texture.levelCount() > 1));
    texture.appliedSampler = wanted;
}

// Shared end of all three public draws, which have checked the range beforehand. Null indices mean
// a plain array draw. With a declaration set, source is not used, as the declaration reads its
// streams itself.
DeviceResult GlDevice::drawVertices(PrimitiveType type, const VertexSource& source, int firstVertex,
                                    int vertexCount, const void* indices, GLenum indexType,
                                    int indexCount) {
    // A declaration takes precedence over the FVF, and its vertices always count as untransformed.
    bool preTransformed = !declaration_ && (fvf_ & Fvf::PositionMask) == Fvf::XyzRhw;
    prepareDraw(preTransformed);
    bool bound = declaration_ ? bindDeclarationArrays(firstVertex, vertexCount)
                              : bindFvfArrays(source, firstVertex);
    if (!bound) {
        unbindArrays();
        return DeviceResult::InvalidCall;
    }
    {
        // The block limits the span to the GL draw call. The array pointers already start at
        // firstVertex, so the array draw begins at 0 and indices need no base added.
        DriverTime::Span span(driverTime_);
        if (indices)
            glDrawElements(glPrimitive(type), indexCount, indexType, indices);
        else
            glDrawArrays(glPrimitive(type), 0, vertexCount);
    }
    unbindArrays();
    return DeviceResult::Ok;
}

DeviceResult GlDevice::drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
    int vertexCount = primitiveVertexCount(type, primitiveCount);
    VertexSource source;
    // Stream 0 must be usable even when a declaration is set. streamSource has to succeed before
    // available is read, so the range test comes last.
    if (!drawable() || vertexCount <= 0 || startVertex < 0 || !streamSource(0, source) ||
        startVertex + vertexCount > source.available)
        return DeviceResult::InvalidCall;
    return drawVertices(type, source, startVertex, vertexCount, nullptr, 0, 0);
}

DeviceResult GlDevice::drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minIndex,
                                            int vertexCount, int startIndex, int primitiveCount) {
    int indexCount = primitiveVertexCount(type, primitiveCount);
    VertexSource source;
    auto* indices = dynamic_cast<GlIndexBuffer*>(indices_);
    if (!drawable() || indexCount <= 0 || startIndex < 0 || baseVertex < 0 || !indices ||
        !streamSource(0, source))
        return DeviceResult::InvalidCall;
    bool wide = indices->format() == IndexFormat::Index32;
    int indexSize = wide ? 4 : 2;
    // The end of the range is compared in bytes: three 16-bit indices from index 6 need (6 + 3) *
    // 2 = 18 bytes.
    if ((startIndex + indexCount) * indexSize > indices->sizeInBytes())
        return DeviceResult::InvalidCall;
    // Indices come from files: every one must name a vertex of the buffer.
    const uint8_t* first = indices->data() + startIndex * indexSize;
    uint32_t largest = 0;
    for (int i = 0; i < indexCount; ++i) {
        uint32_t index;
        if (wide) {
            std::memcpy(&index, first + 4 * i, 4);
        } else {
            uint16_t shortIndex;
            std::memcpy(&shortIndex, first + 2 * i, 2);
            index = shortIndex;
        }
        largest = std::max(largest, index);
    }
    // Widened to 64 bits because a 32-bit index plus the base could overflow. With base 100 and
    // largest index 19, vertex 119 must exist, so at least 120 are needed. Passing this test also
    // makes the cast to int below lossless.
    if (static_cast<int64_t>(largest) + baseVertex >= source.available)
        return DeviceResult::InvalidCall;
    // The number of vertices to bind, which the declaration path checks and tweens. It covers the
    // largest index and the caller's stated range, cut to what the buffer holds: largest 19 gives
    // 20, minIndex 4 with 20 vertices gives 24, and 122 available from base 100 leave 22.
    int used = std::max(static_cast<int>(largest) + 1, minIndex + vertexCount);
    return drawVertices(type, source, baseVertex, std::min(used, source.available - baseVertex),
                        first, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indexCount);
}

DeviceResult GlDevice::drawPrimitiveUp(PrimitiveType type, int primitiveCount, const void* vertices,
                                       int stride) {
    int vertexCount = memoryDrawVertexCount(type, primitiveCount, vertices, stride);
    // A declaration is refused because it would read the bound streams instead of the memory
    // passed in.
    if (!drawable() || vertexCount <= 0 || declaration_)
        return DeviceResult::InvalidCall;
    // The source borrows the caller's memory, which GL has finished reading by the time the draw
    // call returns.
    VertexSource source{static_cast<const uint8_t*>(vertices), stride, vertexCount};
    return drawVertices(type, source, 0, vertexCount, nullptr, 0, 0);
}
