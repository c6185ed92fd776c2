/*
 * Turns a category and value pair into device render states and texture stage states. setState
 * picks one handler by category, and the handler returns 1 when it takes the value and 0 when it
 * does not. Some handlers also record the choice in options under a string key. Two members carry
 * choices between calls: stage0Operation_ follows the colour operation of stage 0, and specular_
 * is shared by the specular and lighting handlers. The same number can stand for different things
 * in different categories, so a value has no meaning without its category.
 */
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"

// The state switch. Values a category does not know change nothing.

namespace {

using namespace StateSetting;

// Looks the value up in a table, since 259 and 266 both give LessEqual and a cast could not do
// that. The output is written only on a match, so the caller must test the result before using it.
bool depthFunction(int value, CompareFunc& out) {
    static const struct {
        int value;
        CompareFunc function;
    } functions[] = {
        {DepthLess, CompareFunc::Less},
        {DepthGreater, CompareFunc::Greater},
        {DepthAlways, CompareFunc::Always},
        {DepthLessEqual, CompareFunc::LessEqual},
        {DepthGreaterEqual, CompareFunc::GreaterEqual},
        {DepthEqual, CompareFunc::Equal},
        {DepthNotEqual, CompareFunc::NotEqual},
        {DepthLessEqualToo, CompareFunc::LessEqual},
    };
    for (const auto& entry : functions) {
        if (entry.value == value) {
            out = entry.function;
            return true;
        }
    }
    return false;
}

// The device computes source colour times source factor plus destination colour times destination
// factor. Blending stays enabled with these factors until another blending value is set.
void setBlend(Device& device, Blend source, Blend destination) {
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, stateValue(source));
    device.setRenderState(RenderState::DestBlend, stateValue(destination));
}

// Combines the texture with the diffuse colour. With alphaToo false the alpha operation and its
// arguments keep whatever was set before.
void setStage0(Device& device, TextureOp colourOp, bool alphaToo) {
    device.setTextureStageState(0, TextureStageState::ColorOp, stateValue(colourOp));
    device.setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device.setTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    if (!alphaToo)
        return;
    device.setTextureStageState(0, TextureStageState::AlphaOp, stateValue(colourOp));
    device.setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    device.setTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
}

// Sets the wrap render states of coordinate sets 0 and 1 together. They are separate from the
// address mode that bindStageTexture sets on the samplers.
void setWrap(Device& device, uint32_t flags) {
    device.setRenderState(RenderState::Wrap0, flags);
    device.setRenderState(RenderState::Wrap1, flags);
}

} // namespace

int Renderer::setState(int category, int value) {
    switch (category) {
    case StateCategory::Depth:
        return setDepthState(value);
    case StateCategory::Culling:
        return setCullingState(value);
    case StateCategory::Stage0:
        return setStage0State(value);
    case StateCategory::Blending:
        return setBlendingState(value);
    case StateCategory::TextureCreation:
        return setTextureCreationState(value);
    case StateCategory::Lighting:
        return setLightingState(value);
    case StateCategory::Specular:
        return setSpecularState(value);
    case StateCategory::HardwareVp:
        return setHardwareVpState(value);
    default:
        return 0;
    }
}

// Accepts two pairs of switch numbers, 0 and 1 or 265 and 264, as well as the comparison
// functions. Choosing a function leaves the test and write switches as they are.
int Renderer::setDepthState(int value) {
    options.set("ZBuffer", value);
    CompareFunc function;
    if (value == Off || value == Disable) {
        device_.setRenderState(RenderState::ZEnable, 0);
        device_.setRenderState(RenderState::ZWriteEnable, 0);
    } else if (value == On || value == Enable) {
        device_.setRenderState(RenderState::ZEnable, 1);
        device_.setRenderState(RenderState::ZWriteEnable, 1);
    } else if (value == DepthWriteOff) {
        // Depth testing stays as it was: geometry can still be hidden by what is already drawn,
        // but leaves no depth of its own. On or Enable brings the writes back.
        device_.setRenderState(RenderState::ZWriteEnable, 0);
    } else if (depthFunction(value, function)) {
        device_.setRenderState(RenderState::ZFunc, stateValue(function));
    } else {
        return 0;
    }
    return 1;
}

int Renderer::setCullingState(int value) {
    switch (value) {
    case CullNone:
        device_.setRenderState(RenderState::CullMode, stateValue(CullMode::None));
        return 1;
    case CullClockwise:
        device_.setRenderState(RenderState::CullMode, stateValue(CullMode::Clockwise));
        options.set("Cull", 0);
        return 1;
    case CullCounterClockwise:
        device_.setRenderState(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
        options.set("Cull", 1);
        return 1;
    default:
        return 0;
    }
}

// Each case that changes the colour operation also updates stage0Operation_, and the two must stay
// in step. The wrap cases touch neither.
int Renderer::setStage0State(int value) {
    switch (value) {
    case Stage0Untextured:
        // Unbinding through bindStageTexture also resets currentTexture_ for both stages, which a
        // direct device call would not do.
        bindStageTexture(0, kNoTexture, nullptr, false, false);
        bindStageTexture(1, kNoTexture, nullptr, false, false);
        device_.setTextureStageState(0, TextureStageState::ColorOp,
                                     stateValue(TextureOp::Modulate));
        device_.setTextureStageState(0, TextureStageState::AlphaOp,
                                     stateValue(TextureOp::Modulate));
        stage0Operation_ = TextureOp::Modulate;
        return 1;
    case Stage0Textured:
    case TextureModulate:
        setStage0(device_, TextureOp::Modulate, true);
        stage0Operation_ = TextureOp::Modulate;
        return 1;
    case TextureAdd:
        // Only colour is added; alpha keeps its earlier operation.
        setStage0(device_, TextureOp::Add, false);
        stage0Operation_ = TextureOp::Add;
        return 1;
    case WrapOn:
        setWrap(device_, WrapFlags::U | WrapFlags::V);
        return 1;
    case WrapOff:
        setWrap(device_, 0);
        return 1;
    default:
        return 0;
    }
}

int Renderer::setBlendingState(int value) {
    switch (value) {
    case Off:
        device_.setRenderState(RenderState::AlphaBlendEnable, 0);
        options.set("Blend", 0);
        return 1;
    case BlendAlpha:
        // With a source alpha of 0.25 the result is 0.25 of the source plus 0.75 of the
        // destination.
        setBlend(device_, Blend::SrcAlpha, Blend::InvSrcAlpha);
        options.set("Blend", 0);
        return 1;
    case BlendAdditive:
        // The destination is kept whole, so a source alpha of 0.5 adds half the source on top of
        // it.
        setBlend(device_, Blend::SrcAlpha, Blend::One);
        options.set("Blend", 1);
        return 1;
    case BlendMultiply:
        // The source is multiplied by the destination and nothing is added, so the result can only
        // stay the same or darken.
        setBlend(device_, Blend::DestColor, Blend::Zero);
        return 1;
    case BlendInverse:
        setBlend(device_, Blend::InvSrcAlpha, Blend::SrcAlpha);
        options.set("Blend", 2);
        return 1;
    default:
        return 0;
    }
}

// Makes no device call, only records an option. For example 11 matches the second entry as its on
// value and stores 1 under the dithering key, while 12 stores 0.
int Renderer::setTextureCreationState(int value) {
    static const struct {
        int on, off;
        const char* option;
    } switches[] = {{ClampOn, ClampOff, "Texture : clamp"},
                    {DitheringOn, DitheringOff, "Texture : dithering"},
                    {MipmapOn, MipmapOff, "Texture : mipmap"}};
    for (const auto& entry : switches) {
        if (value == entry.on || value == entry.off) {
            options.set(entry.option, value == entry.on ? 1 : 0);
            return 1;
        }
    }
    return 0;
}

// Any value but On switches lighting and highlights off. specular_ is left alone, so the next On
// brings back the highlight setting last chosen through setSpecularState.
int Renderer::setLightingState(int value) {
    if (value != On) {
        device_.setRenderState(RenderState::Lighting, 0);
        device_.setRenderState(RenderState::SpecularEnable, 0);
        return 1;
    }
    device_.setRenderState(RenderState::Lighting, 1);
    Material material;
    // White reflectance lets the light colours through unchanged, and zero emission means that the
    // surface adds no light of its own.
    material.diffuse = material.ambient = material.specular = {1, 1, 1, 1};
    material.emissive = {0, 0, 0, 0};
    material.power = 20;
    device_.setMaterial(material);
    device_.setRenderState(RenderState::SpecularEnable, specular_ ? 1 : 0);
    return 1;
}

// Remembers the choice for setLightingState as well as applying it at once. Any value but On
// counts as off.
int Renderer::setSpecularState(int value) {
    specular_ = value == On;
    device_.setRenderState(RenderState::SpecularEnable, specular_ ? 1 : 0);
    return 1;
}

int Renderer::setHardwareVpState(int value) {
    if (value != Off && value != On)
        return 0;
    options.set("Hardware VP : enabling", value);
    return 1;
}
