#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
RecordedCall rs(RenderState state, uint32_t value) {
    return recorded(DeviceCall::SetRenderState, static_cast<int>(state), value);
}
RecordedCall tss(TextureStageState state, uint32_t value) {
    return recorded(DeviceCall::SetTextureStageState, 0, static_cast<int>(state), value);
}
template <class E> uint32_t v(E e) {
    return stateValue(e);
}

struct OptionValue {
    const char* name;
    int value;
};

struct Case {
    int category, value;
    std::vector<RecordedCall> calls;
    std::vector<OptionValue> options;
};

const std::vector<RecordedCall> kStage0Modulate = {
    tss(TextureStageState::ColorOp, v(TextureOp::Modulate)),
    tss(TextureStageState::ColorArg1, TextureArg::Texture),
    tss(TextureStageState::ColorArg2, TextureArg::Diffuse),
    tss(TextureStageState::AlphaOp, v(TextureOp::Modulate)),
    tss(TextureStageState::AlphaArg1, TextureArg::Texture),
    tss(TextureStageState::AlphaArg2, TextureArg::Diffuse)};

std::vector<Case> cases() {
    std::vector<Case> table = {
        // depth
        {1, 0, {rs(RenderState::ZEnable, 0), rs(RenderState::ZWriteEnable, 0)}, {{"ZBuffer", 0}}},
        {1,
         265,
         {rs(RenderState::ZEnable, 0), rs(RenderState::ZWriteEnable, 0)},
         {{"ZBuffer", 265}}},
        {1, 1, {rs(RenderState::ZEnable, 1), rs(RenderState::ZWriteEnable, 1)}, {{"ZBuffer", 1}}},
        {1,
         264,
         {rs(RenderState::ZEnable, 1), rs(RenderState::ZWriteEnable, 1)},
         {{"ZBuffer", 264}}},
        {1, 17, {rs(RenderState::ZWriteEnable, 0)}, {{"ZBuffer", 17}}},
        {1, 256, {rs(RenderState::ZFunc, v(CompareFunc::Less))}, {}},
        {1, 257, {rs(RenderState::ZFunc, v(CompareFunc::Greater))}, {}},
        {1, 258, {rs(RenderState::ZFunc, v(CompareFunc::Always))}, {}},
        {1, 259, {rs(RenderState::ZFunc, v(CompareFunc::LessEqual))}, {}},
        {1, 260, {rs(RenderState::ZFunc, v(CompareFunc::GreaterEqual))}, {}},
        {1, 261, {rs(RenderState::ZFunc, v(CompareFunc::Equal))}, {}},
        {1, 262, {rs(RenderState::ZFunc, v(CompareFunc::NotEqual))}, {}},
        {1, 266, {rs(RenderState::ZFunc, v(CompareFunc::LessEqual))}, {}},
        {1, 263, {}, {{"ZBuffer", 263}}},
        // culling
        {4, 0, {rs(RenderState::CullMode, v(CullMode::None))}, {{"Cull", 7}}},
        {4, 4, {rs(RenderState::CullMode, v(CullMode::Clockwise))}, {{"Cull", 0}}},
        {4, 5, {rs(RenderState::CullMode, v(CullMode::CounterClockwise))}, {{"Cull", 1}}},
        {4, 1, {}, {{"Cull", 7}}},
        // stage 0
        {5,
         0,
         {recorded(DeviceCall::SetTexture, 0, 0), recorded(DeviceCall::SetTexture, 1, 0),
          tss(TextureStageState::ColorOp, v(TextureOp::Modulate)),
          tss(TextureStageState::AlphaOp, v(TextureOp::Modulate))},
         {}},
        {5, 1, kStage0Modulate, {}},
        {5, 6, kStage0Modulate, {}},
        {5,
         46,
         {tss(TextureStageState::ColorOp, v(TextureOp::Add)),
          tss(TextureStageState::ColorArg1, TextureArg::Texture),
          tss(TextureStageState::ColorArg2, TextureArg::Diffuse)},
         {}},
        {5,
         47,
         {rs(RenderState::Wrap0, WrapFlags::U | WrapFlags::V),
          rs(RenderState::Wrap1, WrapFlags::U | WrapFlags::V)},
         {}},
        {5, 48, {rs(RenderState::Wrap0, 0), rs(RenderState::Wrap1, 0)}, {}},
        {5, 2, {}, {}},
        // blending
        {6, 0, {rs(RenderState::AlphaBlendEnable, 0)}, {{"Blend", 0}}},
        {6,
         1,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::SrcAlpha)),
          rs(RenderState::DestBlend, v(Blend::InvSrcAlpha))},
         {{"Blend", 0}}},
        {6,
         18,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::SrcAlpha)),
          rs(RenderState::DestBlend, v(Blend::One))},
         {{"Blend", 1}}},
        {6,
         49,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::DestColor)),
          rs(RenderState::DestBlend, v(Blend::Zero))},
         {{"Blend", 7}}},
        {6,
         58,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::InvSrcAlpha)),
          rs(RenderState::DestBlend, v(Blend::SrcAlpha))},
         {{"Blend", 2}}},
        {6, 2, {}, {{"Blend", 7}}},
        // texture creation switches
        {7, 8, {}, {{"Texture : clamp", 1}}},
        {7, 9, {}, {{"Texture : clamp", 0}}},
        {7, 11, {}, {{"Texture : dithering", 1}}},
        {7, 12, {}, {{"Texture : dithering", 0}}},
        {7, 15, {}, {{"Texture : mipmap", 1}}},
        {7, 16, {}, {{"Texture : mipmap", 0}}},
        {7, 10, {}, {{"Texture : clamp", 7}, {"Texture : dithering", 7}, {"Texture : mipmap", 7}}},
        // lighting and specular
        {10, 0, {rs(RenderState::Lighting, 0), rs(RenderState::SpecularEnable, 0)}, {}},
        {10, 2, {rs(RenderState::Lighting, 0), rs(RenderState::SpecularEnable, 0)}, {}},
        {15, 1, {rs(RenderState::SpecularEnable, 1)}, {}},
        {15, 0, {rs(RenderState::SpecularEnable, 0)}, {}},
        // hardware vertex processing switch
        {22, 1, {}, {{"Hardware VP : enabling", 1}}},
        {22, 0, {}, {{"Hardware VP : enabling", 0}}},
        {22, 2, {}, {{"Hardware VP : enabling", 7}}},
        // categories outside the table
        {2, 1, {}, {}},
        {99, 0, {}, {}},
    };
    return table;
}
} // namespace

TEST(SetState, EveryCategoryAndValueAgainstTheDeviceCalls) {
    for (const Case& c : cases()) {
        RecordingDevice device;
        Renderer renderer(device);
        ASSERT_EQ(renderer.createDevice(800, 600, 1), 1);
        // Mark the options so that "unchanged" is visible.
        for (const char* name : {"Blend", "Texture : clamp", "Texture : dithering",
                                 "Texture : mipmap", "Hardware VP : enabling", "Cull"})
            renderer.setOption(name, 7);
        device.clearCalls();
        renderer.setState(c.category, c.value);
        EXPECT_EQ(device.calls(), c.calls) << "setState(" << c.category << ", " << c.value << ")";
        for (const OptionValue& option : c.options)
            EXPECT_EQ(renderer.option(option.name), option.value)
                << option.name << " after setState(" << c.category << ", " << c.value << ")";
    }
}

TEST(SetState, LightingOnSetsTheWhiteMaterialAndFollowsTheSpecularFlag) {
    RecordingDevice device;
    Renderer renderer(device);
    ASSERT_EQ(renderer.createDevice(800, 600, 1), 1);
    renderer.setState(10, 1);
    EXPECT_EQ(device.renderState(RenderState::Lighting), 1u);
    EXPECT_EQ(device.renderState(RenderState::SpecularEnable), 0u);
    const Material& material = device.material();
    EXPECT_EQ(material.diffuse.r, 1);
    EXPECT_EQ(material.ambient.g, 1);
    EXPECT_EQ(material.specular.b, 1);
    EXPECT_EQ(material.emissive.r, 0);
    EXPECT_EQ(material.power, 20);

    renderer.setState(15, 1);
    renderer.setState(10, 0);
    EXPECT_EQ(device.renderState(RenderState::SpecularEnable), 0u);
    renderer.setState(10, 1);
    EXPECT_EQ(device.renderState(RenderState::SpecularEnable), 1u)
        << "the specular flag survives lighting off";
}

TEST(SetState, StageZeroOperationAndBoundTextures) {
    RecordingDevice device;
    Renderer renderer(device);
    ASSERT_EQ(renderer.createDevice(800, 600, 1), 1);
    auto texture = device.createTexture(8, 8, 1, 0, PixelFormat::R5G6B5, Pool::Managed);
    renderer.bindStageTexture(0, 12, texture.get(), true, false);
    renderer.bindStageTexture(1, 13, texture.get(), false, true);
    EXPECT_EQ(device.samplerState(0, SamplerState::AddressU), stateValue(TextureAddress::Clamp));
    EXPECT_EQ(device.samplerState(1, SamplerState::AddressV), stateValue(TextureAddress::Wrap));
    EXPECT_EQ(device.samplerState(1, SamplerState::MipFilter), stateValue(TextureFilter::Linear));
    EXPECT_EQ(renderer.currentTexture(0), 12);
    renderer.setState(5, 46);
    EXPECT_EQ(renderer.stage0Operation(), TextureOp::Add);
    renderer.setState(5, 0);
    EXPECT_EQ(renderer.stage0Operation(), TextureOp::Modulate);
    EXPECT_EQ(renderer.currentTexture(0), Renderer::kNoTexture);
    EXPECT_EQ(renderer.currentTexture(1), Renderer::kNoTexture);
    EXPECT_EQ(device.texture(0), nullptr);
    EXPECT_EQ(device.texture(1), nullptr);
}
