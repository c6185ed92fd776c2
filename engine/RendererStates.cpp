#include "engine/Renderer.h"

// The state switch. Categories and values come from the engine's state
// enumeration; values a category does not know change nothing.

namespace {
enum Category {
    Depth = 1,
    Culling = 4,
    Stage0 = 5,
    Blending = 6,
    TextureCreation = 7,
    Lighting = 10,
    Specular = 15,
    HardwareVp = 22
};

constexpr int kOn = 264;
constexpr int kOff = 265;
constexpr int kDepthWriteOff = 17;

bool depthFunction(int value, CompareFunc& out) {
    switch (value) {
    case 256:
        out = CompareFunc::Less;
        return true;
    case 257:
        out = CompareFunc::Greater;
        return true;
    case 258:
        out = CompareFunc::Always;
        return true;
    case 259:
    case 266:
        out = CompareFunc::LessEqual;
        return true;
    case 260:
        out = CompareFunc::GreaterEqual;
        return true;
    case 261:
        out = CompareFunc::Equal;
        return true;
    case 262:
        out = CompareFunc::NotEqual;
        return true;
    default:
        return false;
    }
}

void setBlend(Device& device, Blend source, Blend destination) {
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, stateValue(source));
    device.setRenderState(RenderState::DestBlend, stateValue(destination));
}

void setStage0(Device& device, TextureOp colourOp, bool alphaToo) {
    device.setTextureStageState(0, TextureStageState::ColorOp, stateValue(colourOp));
    device.setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device.setTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    if (alphaToo) {
        device.setTextureStageState(0, TextureStageState::AlphaOp, stateValue(colourOp));
        device.setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
        device.setTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    }
}
} // namespace

int Renderer::setState(int category, int value) {
    Device& device = device_;
    switch (category) {
    case Depth: {
        options.set("ZBuffer", value);
        CompareFunc function;
        if (value == 0 || value == kOff) {
            device.setRenderState(RenderState::ZEnable, 0);
            device.setRenderState(RenderState::ZWriteEnable, 0);
        } else if (value == 1 || value == kOn) {
            device.setRenderState(RenderState::ZEnable, 1);
            device.setRenderState(RenderState::ZWriteEnable, 1);
        } else if (value == kDepthWriteOff) {
            device.setRenderState(RenderState::ZWriteEnable, 0);
        } else if (depthFunction(value, function)) {
            device.setRenderState(RenderState::ZFunc, stateValue(function));
        } else {
            return 0;
        }
        return 1;
    }
    case Culling:
        if (value == 0) {
            device.setRenderState(RenderState::CullMode, stateValue(CullMode::None));
        } else if (value == 4) {
            device.setRenderState(RenderState::CullMode, stateValue(CullMode::Clockwise));
            options.set("Cull", 0);
        } else if (value == 5) {
            device.setRenderState(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
            options.set("Cull", 1);
        } else {
            return 0;
        }
        return 1;
    case Stage0:
        switch (value) {
        case 0:
            bindStageTexture(0, kNoTexture, nullptr, false, false);
            bindStageTexture(1, kNoTexture, nullptr, false, false);
            device.setTextureStageState(0, TextureStageState::ColorOp,
                                        stateValue(TextureOp::Modulate));
            device.setTextureStageState(0, TextureStageState::AlphaOp,
                                        stateValue(TextureOp::Modulate));
            stage0Operation_ = TextureOp::Modulate;
            return 1;
        case 1:
        case 6:
            setStage0(device, TextureOp::Modulate, true);
            stage0Operation_ = TextureOp::Modulate;
            return 1;
        case 46:
            setStage0(device, TextureOp::Add, false);
            stage0Operation_ = TextureOp::Add;
            return 1;
        case 47:
            device.setRenderState(RenderState::Wrap0, WrapFlags::U | WrapFlags::V);
            device.setRenderState(RenderState::Wrap1, WrapFlags::U | WrapFlags::V);
            return 1;
        case 48:
            device.setRenderState(RenderState::Wrap0, 0);
            device.setRenderState(RenderState::Wrap1, 0);
            return 1;
        default:
            return 0;
        }
    case Blending:
        switch (value) {
        case 0:
            device.setRenderState(RenderState::AlphaBlendEnable, 0);
            options.set("Blend", 0);
            return 1;
        case 1:
            setBlend(device, Blend::SrcAlpha, Blend::InvSrcAlpha);
            options.set("Blend", 0);
            return 1;
        case 18:
            setBlend(device, Blend::SrcAlpha, Blend::One);
            options.set("Blend", 1);
            return 1;
        case 49:
            setBlend(device, Blend::DestColor, Blend::Zero);
            return 1;
        case 58:
            setBlend(device, Blend::InvSrcAlpha, Blend::SrcAlpha);
            options.set("Blend", 2);
            return 1;
        default:
            return 0;
        }
    case TextureCreation: {
        static const struct {
            int on, off;
            const char* option;
        } switches[] = {{8, 9, "Texture : clamp"},
                        {11, 12, "Texture : dithering"},
                        {15, 16, "Texture : mipmap"}};
        for (const auto& entry : switches) {
            if (value == entry.on || value == entry.off) {
                options.set(entry.option, value == entry.on ? 1 : 0);
                return 1;
            }
        }
        return 0;
    }
    case Lighting:
        if (value == 1) {
            device.setRenderState(RenderState::Lighting, 1);
            Material material;
            material.diffuse = material.ambient = material.specular = {1, 1, 1, 1};
            material.emissive = {0, 0, 0, 0};
            material.power = 20;
            device.setMaterial(material);
            device.setRenderState(RenderState::SpecularEnable, specular_ ? 1 : 0);
        } else {
            device.setRenderState(RenderState::Lighting, 0);
            device.setRenderState(RenderState::SpecularEnable, 0);
        }
        return 1;
    case Specular:
        specular_ = value == 1;
        device.setRenderState(RenderState::SpecularEnable, specular_ ? 1 : 0);
        return 1;
    case HardwareVp:
        if (value != 0 && value != 1)
            return 0;
        options.set("Hardware VP : enabling", value);
        return 1;
    default:
        return 0;
    }
}
