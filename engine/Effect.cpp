/*
 * Builds a buffer's effect from a script, feeds its parameters and draws the buffer with it.
 * loadEffect comes first: it compiles the script, creates the effect from the generated text,
 * picks a technique and marks the buffer. The setters and the draw find the effect through
 * effectOf and do nothing without it. Texture parameters are also noted by slot; drawThroughEffect
 * looks the slots up again, draws the passes and empties the list, so they must be set anew for
 * each draw.
 */
#include "engine/Effect.h"

#include "engine/EngineLog.h"
#include "engine/Renderer.h"
#include "engine/geometry/GeometryBuffer.h"
#include "engine/texture/TextureManager.h"
#include "shaderlang/ShaderCompiler.h"

#include <algorithm>

// Defined here, where ShaderCompiler is a complete type, because unique_ptr needs that to delete
// it.
BufferEffect::BufferEffect() = default;
BufferEffect::~BufferEffect() = default;

namespace {

// Compiler capability flags from what the renderer found on the device.
int compilerFlags(const Renderer& renderer) {
    // Multi-texture and dot3 without pixel shader 1.4 give 0x10002 | 0x800 | 0x1000 = 0x11802.
    int flags = 0x10002;
    if (renderer.multiTexture())
        flags |= 0x800;
    if (renderer.dot3())
        flags |= 0x1000;
    if (renderer.pixelShader14())
        flags |= 0x2000;
    return flags;
}

DeviceCaps capsOf(Renderer& renderer) {
    DeviceCaps caps;
    if (!renderer.device().deviceCaps(0, DeviceType::Hardware, caps)) {
        // No device: nothing beyond one plain stage can be drawn.
        caps.maxSimultaneousTextures = 1;
        caps.textureOpDotProduct3 = false;
        caps.pixelShaderVersion = caps.vertexShaderVersion = 0;
    }
    return caps;
}

// Needs both the flag and the object: after a failed load the buffer holds a compiler but no
// effect, and counts as having none.
Effect* effectOf(GeometryBuffer& buffer) {
    BufferEffect* attached = buffer.effect.get();
    return (buffer.flags() & GeometryFlags::HasEffect) && attached ? attached->effect.get()
                                                                   : nullptr;
}

void logLines(std::initializer_list<const std::string*> lines) {
    for (const std::string* line : lines)
        engineLog(line->c_str());
}

} // namespace

const char* loadEffect(GeometryBuffer& buffer, const std::string& script) {
    if (effectOf(buffer))
        return nullptr;
    Renderer* renderer = buffer.renderer();
    if (!renderer)
        return "ERROR Create Effect";
    if (!buffer.effect)
        buffer.effect = std::make_unique<BufferEffect>();
    BufferEffect& attached = *buffer.effect;
    if (!attached.compiler)
        attached.compiler = std::make_unique<ShaderCompiler>();
    engineLog("READ SHADER");
    attached.compiler->parse(script, compilerFlags(*renderer));
    engineLog("READ SHADER OK");
    std::string text = attached.compiler->generate();
    std::string reason;
    std::unique_ptr<Effect> effect = text.empty() ? nullptr : Effect::create(text, reason);
    if (!effect) {
        engineLog("D3DXCE");
        logLines({&attached.compiler->error(), &reason, &text});
        return "ERROR Create Effect";
    }
    int technique = effect->findNextValidTechnique(-1, capsOf(*renderer));
    if (technique < 0) {
        engineLog("fnt");
        engineLog(text.c_str());
        return "ERROR find technique";
    }
    effect->setTechnique(technique);
    // Attached and marked only now, so a failure above leaves the buffer without an effect and
    // loading can be tried again with the same compiler.
    attached.effect = std::move(effect);
    buffer.markEffect();
    return nullptr;
}

void setViewProjParam(GeometryBuffer& buffer, const std::string& name) {
    Effect* effect = effectOf(buffer);
    if (!effect)
        return;
    Device& device = buffer.renderer()->device();
    // The product is taken from the device's transforms at this call, so it has to be set again
    // after the view or projection changes.
    effect->setMatrix(name, device.transform(TransformType::View) *
                                device.transform(TransformType::Projection));
}

void setWorldParam(GeometryBuffer& buffer, const std::string& name) {
    if (Effect* effect = effectOf(buffer))
        effect->setMatrix(name, buffer.renderer()->device().transform(TransformType::World));
}

void setVectorParam(GeometryBuffer& buffer, const std::string& name, float x, float y, float z) {
    if (Effect* effect = effectOf(buffer))
        effect->setVector(name, x, y, z, 0);
}

// The value fills the first three components: 0.5 is passed as (0.5, 0.5, 0.5, 0).
void setScalarParam(GeometryBuffer& buffer, const std::string& name, float v) {
    if (Effect* effect = effectOf(buffer))
        effect->setVector(name, v, v, v, 0);
}

void setTextureParam(GeometryBuffer& buffer, const std::string& name, int slot) {
    Effect* effect = effectOf(buffer);
    if (!effect || !buffer.renderer())
        return;
    Renderer& renderer = *buffer.renderer();
    TextureManager* textures = renderer.textures();
    if (!textures)
        return;
    // The slot's device texture is reached by binding it to stage 0, so the texture bound there
    // before is remembered and bound again afterwards.
    int previous = renderer.currentTexture(0);
    // Binding gives stage 0 the texture's addressing and mip filter, which
    // the effect's draw then uses.
    textures->bindTexture(slot);
    effect->setTexture(name, renderer.device().texture(0));
    buffer.effect->textures.push_back({name, slot});
    if (previous != Renderer::kNoTexture)
        textures->bindTexture(previous);
}

void drawThroughEffect(Renderer& renderer, GeometryBuffer& buffer) {
    Effect* effect = effectOf(buffer);
    if (!effect)
        return;
    Device& device = renderer.device();
    TextureManager* textures = renderer.textures();
    for (const BufferEffect::TextureReference& reference : buffer.effect->textures) {
        // A slot that no longer has a texture passes null, which replaces the pointer given when
        // the parameter was set.
        const Texture* texture = textures ? textures->texture(reference.slot) : nullptr;
        effect->setTexture(reference.parameter, texture ? texture->deviceTexture.get() : nullptr);
    }
    // The public draw counts may have been raised past what was created.
    const int vertexCount = std::clamp(buffer.drawVertexCount, 0, buffer.vertexCount());
    // A count of 500 on a buffer of 300 indices becomes 300, and a negative one becomes 0.
    const int indexCount = std::clamp(buffer.drawIndexCount, 0, buffer.indexCount());
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (buffer.ready()) {
        device.setIndices(buffer.indexBuffer());
        // The passes read vertices and indices through these pointers, so both locks are held
        // until the effect has ended. If the index lock fails, the vertex lock is still released.
        if (buffer.vertexBuffer()->lock(0, 0, &vertexData, LockFlags::ReadOnly)) {
            if (buffer.indexBuffer()->lock(0, 0, &indexData, LockFlags::ReadOnly)) {
                EffectVertices vertices{static_cast<const uint8_t*>(vertexData), vertexCount,
                                        fvfLayout(buffer.fvf())};
                for (int pass = 0, passes = effect->begin(device); pass < passes; ++pass) {
                    effect->pass(device, pass);
                    effect->drawIndexed(device, vertices, static_cast<const uint16_t*>(indexData),
                                        indexCount);
                }
                effect->end(device);
                buffer.indexBuffer()->unlock();
            }
            buffer.vertexBuffer()->unlock();
        }
    }
    // Runs even when the buffer was not ready or a lock failed, so the texture parameters are
    // dropped in any case.
    effect->clearTextures();
    buffer.effect->textures.clear();
}

void selectFirstValidTechnique(Renderer& renderer, GeometryBuffer& buffer) {
    if (Effect* effect = effectOf(buffer))
        effect->setTechnique(effect->findNextValidTechnique(-1, capsOf(renderer)));
}
