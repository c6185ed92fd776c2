/*
 * Checks what setState sends to the device and which options it changes. cases() is a table of
 * category, value, expected calls and expected options; the first test runs each row on a new
 * device and renderer and compares the full list of calls, in order. The rows use symbolic names,
 * so a second test ties names to their numbers. The last two tests cover what a single row cannot
 * show: the material, the specular flag that outlives a lighting switch, and the renderer's record
 * of bound textures and of the stage 0 operation.
 */
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
namespace C = StateCategory;
namespace V = StateSetting;

// Builds the expected call in the form in which the device records it, so that the two lists can
// be compared directly.
RecordedCall rs(RenderState state, uint32_t value) {
    return recorded(DeviceCall::SetRenderState, static_cast<int>(state), value);
}
// Fixed to stage 0; a call for stage 1 has to be spelled out with recorded().
RecordedCall tss(TextureStageState state, uint32_t value) {
    return recorded(DeviceCall::SetTextureStageState, 0, static_cast<int>(state), value);
}
// Turns an enum into the number that the device receives. The TextureArg and WrapFlags constants
// go in without it.
template <class E> uint32_t v(E e) {
    return stateValue(e);
}

// An option and the value it must have after the switch. For an option that the test marks with 7,
// a 7 here means that setState must leave it alone.
struct OptionValue {
    const char* name;
    int value;
};

// One row of the table. calls is the complete list, so an empty one means that the device must not
// be called at all. An empty options list, by contrast, only means that no option is checked.
struct Case {
    int category, value;
    std::vector<RecordedCall> calls;
    std::vector<OptionValue> options;
};

// Shared by Stage0Textured and TextureModulate, which must send the same six calls. TextureAdd
// sends three colour calls and leaves the alpha operation as it was.
const std::vector<RecordedCall> kStage0Modulate = {
    tss(TextureStageState::ColorOp, v(TextureOp::Modulate)),
    tss(TextureStageState::ColorArg1, TextureArg::Texture),
    tss(TextureStageState::ColorArg2, TextureArg::Diffuse),
    tss(TextureStageState::AlphaOp, v(TextureOp::Modulate)),
    tss(TextureStageState::AlphaArg1, TextureArg::Texture),
    tss(TextureStageState::AlphaArg2, TextureArg::Diffuse)};

// Where the depth rows check "ZBuffer", it holds the very number passed: 264 for Enable, 17 for
// DepthWriteOff, and 263 even though that value sends nothing. Culling and blending translate
// instead: CullClockwise is 4 but stores 0, CullCounterClockwise is 5 but stores 1. CullNone and
// BlendMultiply reach the device yet leave their option at 7. "Blend" is 0 for both Off and
// BlendAlpha, so the option does not tell these two apart.
std::vector<Case> cases() {
    // Values that a category does not know, such as Culling 1 or Blending 2, send nothing, but
    // Lighting 2 acts like Off and writes both states. Lighting with On is not a row, because it
    // also sets the material and has its own test. The rows for texture creation and hardware
    // vertex processing expect no device call, only options. Categories 2 and 99 must be ignored.
    std::vector<Case> table = {
        // depth
        {C::Depth,
         V::Off,
         {rs(RenderState::ZEnable, 0), rs(RenderState::ZWriteEnable, 0)},
         {{"ZBuffer", 0}}},
        {C::Depth,
         V::Disable,
         {rs(RenderState::ZEnable, 0), rs(RenderState::ZWriteEnable, 0)},
         {{"ZBuffer", 265}}},
        {C::Depth,
         V::On,
         {rs(RenderState::ZEnable, 1), rs(RenderState::ZWriteEnable, 1)},
         {{"ZBuffer", 1}}},
        {C::Depth,
         V::Enable,
         {rs(RenderState::ZEnable, 1), rs(RenderState::ZWriteEnable, 1)},
         {{"ZBuffer", 264}}},
        {C::Depth, V::DepthWriteOff, {rs(RenderState::ZWriteEnable, 0)}, {{"ZBuffer", 17}}},
        {C::Depth, V::DepthLess, {rs(RenderState::ZFunc, v(CompareFunc::Less))}, {}},
        {C::Depth, V::DepthGreater, {rs(RenderState::ZFunc, v(CompareFunc::Greater))}, {}},
        {C::Depth, V::DepthAlways, {rs(RenderState::ZFunc, v(CompareFunc::Always))}, {}},
        {C::Depth, V::DepthLessEqual, {rs(RenderState::ZFunc, v(CompareFunc::LessEqual))}, {}},
        {C::Depth,
         V::DepthGreaterEqual,
         {rs(RenderState::ZFunc, v(CompareFunc::GreaterEqual))},
         {}},
        {C::Depth, V::DepthEqual, {rs(RenderState::ZFunc, v(CompareFunc::Equal))}, {}},
        {C::Depth, V::DepthNotEqual, {rs(RenderState::ZFunc, v(CompareFunc::NotEqual))}, {}},
        {C::Depth, V::DepthLessEqualToo, {rs(RenderState::ZFunc, v(CompareFunc::LessEqual))}, {}},
        {C::Depth, 263, {}, {{"ZBuffer", 263}}},
        // culling
        {C::Culling, V::CullNone, {rs(RenderState::CullMode, v(CullMode::None))}, {{"Cull", 7}}},
        {C::Culling,
         V::CullClockwise,
         {rs(RenderState::CullMode, v(CullMode::Clockwise))},
         {{"Cull", 0}}},
        {C::Culling,
         V::CullCounterClockwise,
         {rs(RenderState::CullMode, v(CullMode::CounterClockwise))},
         {{"Cull", 1}}},
        {C::Culling, 1, {}, {{"Cull", 7}}},
        // stage 0
        {C::Stage0,
         V::Stage0Untextured,
         {recorded(DeviceCall::SetTexture, 0, 0), recorded(DeviceCall::SetTexture, 1, 0),
          tss(TextureStageState::ColorOp, v(TextureOp::Modulate)),
          tss(TextureStageState::AlphaOp, v(TextureOp::Modulate))},
         {}},
        {C::Stage0, V::Stage0Textured, kStage0Modulate, {}},
        {C::Stage0, V::TextureModulate, kStage0Modulate, {}},
        {C::Stage0,
         V::TextureAdd,
         {tss(TextureStageState::ColorOp, v(TextureOp::Add)),
          tss(TextureStageState::ColorArg1, TextureArg::Texture),
          tss(TextureStageState::ColorArg2, TextureArg::Diffuse)},
         {}},
        {C::Stage0,
         V::WrapOn,
         {rs(RenderState::Wrap0, WrapFlags::U | WrapFlags::V),
          rs(RenderState::Wrap1, WrapFlags::U | WrapFlags::V)},
         {}},
        {C::Stage0, V::WrapOff, {rs(RenderState::Wrap0, 0), rs(RenderState::Wrap1, 0)}, {}},
        {C::Stage0, 2, {}, {}},
        // blending
        {C::Blending, V::Off, {rs(RenderState::AlphaBlendEnable, 0)}, {{"Blend", 0}}},
        {C::Blending,
         V::BlendAlpha,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::SrcAlpha)),
          rs(RenderState::DestBlend, v(Blend::InvSrcAlpha))},
         {{"Blend", 0}}},
        {C::Blending,
         V::BlendAdditive,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::SrcAlpha)),
          rs(RenderState::DestBlend, v(Blend::One))},
         {{"Blend", 1}}},
        {C::Blending,
         V::BlendMultiply,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::DestColor)),
          rs(RenderState::DestBlend, v(Blend::Zero))},
         {{"Blend", 7}}},
        {C::Blending,
         V::BlendInverse,
         {rs(RenderState::AlphaBlendEnable, 1), rs(RenderState::SrcBlend, v(Blend::InvSrcAlpha)),
          rs(RenderState::DestBlend, v(Blend::SrcAlpha))},
         {{"Blend", 2}}},
        {C::Blending, 2, {}, {{"Blend", 7}}},
        // texture creation switches
        {C::TextureCreation, V::ClampOn, {}, {{"Texture : clamp", 1}}},
        {C::TextureCreation, V::ClampOff, {}, {{"Texture : clamp", 0}}},
        {C::TextureCreation, V::DitheringOn, {}, {{"Texture : dithering", 1}}},
        {C::TextureCreation, V::DitheringOff, {}, {{"Texture : dithering", 0}}},
        {C::TextureCreation, V::MipmapOn, {}, {{"Texture : mipmap", 1}}},
        {C::TextureCreation, V::MipmapOff, {}, {{"Texture : mipmap", 0}}},
        {C::TextureCreation,
         10,
         {},
         {{"Texture : clamp", 7}, {"Texture : dithering", 7}, {"Texture : mipmap", 7}}},
        // lighting and specular
        {C::Lighting,
         V::Off,
         {rs(RenderState::Lighting, 0), rs(RenderState::SpecularEnable, 0)},
         {}},
        {C::Lighting, 2, {rs(RenderState::Lighting, 0), rs(RenderState::SpecularEnable, 0)}, {}},
        {C::Specular, V::On, {rs(RenderState::SpecularEnable, 1)}, {}},
        {C::Specular, V::Off, {rs(RenderState::SpecularEnable, 0)}, {}},
        // hardware vertex processing switch
        {C::HardwareVp, V::On, {}, {{"Hardware VP : enabling", 1}}},
        {C::HardwareVp, V::Off, {}, {{"Hardware VP : enabling", 0}}},
        {C::HardwareVp, 2, {}, {{"Hardware VP : enabling", 7}}},
        // categories outside the table
        {2, 1, {}, {}},
        {99, 0, {}, {}},
    };
    return table;
}
} // namespace

TEST(SetState, EveryCategoryAndValueAgainstTheDeviceCalls) {
    for (const Case& c : cases()) {
        // A new device and renderer for each row, so no state carries over and the order of the
        // rows does not matter.
        RecordingDevice device;
        Renderer renderer(device);
        ASSERT_TRUE(renderer.createDevice(800, 600, 1));
        // Mark the options so that "unchanged" is visible.
        for (const char* name : {"Blend", "Texture : clamp", "Texture : dithering",
                                 "Texture : mipmap", "Hardware VP : enabling", "Cull"})
            renderer.setOption(name, 7);
        // Drops the calls made by device creation, which would otherwise stand in front of the
        // expected ones.
        device.clearCalls();
        renderer.setState(c.category, c.value);
        EXPECT_EQ(device.calls(), c.calls) << "setState(" << c.category << ", " << c.value << ")";
        // Only the six options named above carry the mark. "ZBuffer" does not, so its rows show
        // which value was stored but cannot show that it was left alone.
        for (const OptionValue& option : c.options)
            EXPECT_EQ(renderer.option(option.name), option.value)
                << option.name << " after setState(" << c.category << ", " << c.value << ")";
    }
}

// The numbers are what every caller of the switch passes; a name that drifts
// from its number would pass the table above and fail them.
TEST(SetState, NamesKeepTheNumbersCallersPass) {
    // Categories and settings are numbered separately and overlap: 4 is both Culling and
    // CullClockwise, 15 both Specular and MipmapOn. The list is not complete; On, Off and
    // CullNone, for instance, are not in it, so a change to their numbers would not show here.
    const std::pair<int, int> names[] = {{C::Depth, 1},
                                         {C::Culling, 4},
                                         {C::Stage0, 5},
                                         {C::Blending, 6},
                                         {C::TextureCreation, 7},
                                         {C::Lighting, 10},
                                         {C::Specular, 15},
                                         {C::HardwareVp, 22},
                                         {V::CullClockwise, 4},
                                         {V::CullCounterClockwise, 5},
                                         {V::TextureModulate, 6},
                                         {V::ClampOn, 8},
                                         {V::ClampOff, 9},
                                         {V::DitheringOn, 11},
                                         {V::DitheringOff, 12},
                                         {V::MipmapOn, 15},
                                         {V::MipmapOff, 16},
                                         {V::DepthWriteOff, 17},
                                         {V::BlendAdditive, 18},
                                         {V::TextureAdd, 46},
                                         {V::WrapOn, 47},
                                         {V::WrapOff, 48},
                                         {V::BlendMultiply, 49},
                                         {V::BlendInverse, 58},
                                         {V::DepthLess, 256},
                                         {V::DepthNotEqual, 262},
                                         {V::Enable, 264},
                                         {V::Disable, 265},
                                         {V::DepthLessEqualToo, 266}};
    for (auto [name, number] : names)
        EXPECT_EQ(name, number);
}

// Lighting writes SpecularEnable from a flag that the Specular category sets. Lighting off sends 0
// but keeps the flag, so Specular on, Lighting off, Lighting on ends with 1, while Lighting on
// without any Specular call gives 0.
TEST(SetState, LightingOnSetsTheWhiteMaterialAndFollowsTheSpecularFlag) {
    RecordingDevice device;
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(800, 600, 1));
    renderer.setState(C::Lighting, V::On);
    EXPECT_EQ(device.renderState(RenderState::Lighting), 1u);
    EXPECT_EQ(device.renderState(RenderState::SpecularEnable), 0u);
    // White means diffuse, ambient and specular at 1 and emissive at 0; one channel of each is
    // sampled.
    const Material& material = device.material();
    EXPECT_EQ(material.diffuse.r, 1);
    EXPECT_EQ(material.ambient.g, 1);
    EXPECT_EQ(material.specular.b, 1);
    EXPECT_EQ(material.emissive.r, 0);
    EXPECT_EQ(material.power, 20);

    renderer.setState(C::Specular, V::On);
    renderer.setState(C::Lighting, V::Off);
    EXPECT_EQ(device.renderState(RenderState::SpecularEnable), 0u);
    renderer.setState(C::Lighting, V::On);
    EXPECT_EQ(device.renderState(RenderState::SpecularEnable), 1u)
        << "the specular flag survives lighting off";
}

TEST(SetState, StageZeroOperationAndBoundTextures) {
    RecordingDevice device;
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(800, 600, 1));
    auto texture = device.createTexture(8, 8, 1, 0, PixelFormat::R5G6B5, Pool::Managed);
    // The second argument is the number that currentTexture gives back. The fourth chooses Clamp
    // when true and Wrap when false, and a true fifth asks for a linear mip filter. The stages get
    // opposite flags, so mixing them up would show.
    renderer.bindStageTexture(0, 12, texture.get(), true, false);
    renderer.bindStageTexture(1, 13, texture.get(), false, true);
    EXPECT_EQ(device.samplerState(0, SamplerState::AddressU), stateValue(TextureAddress::Clamp));
    EXPECT_EQ(device.samplerState(1, SamplerState::AddressV), stateValue(TextureAddress::Wrap));
    EXPECT_EQ(device.samplerState(1, SamplerState::MipFilter), stateValue(TextureFilter::Linear));
    EXPECT_EQ(renderer.currentTexture(0), 12);
    // Add comes first, so that Modulate under Stage0Untextured is a real change and not a value
    // left from before.
    renderer.setState(C::Stage0, V::TextureAdd);
    EXPECT_EQ(renderer.stage0Operation(), TextureOp::Add);
    renderer.setState(C::Stage0, V::Stage0Untextured);
    EXPECT_EQ(renderer.stage0Operation(), TextureOp::Modulate);
    // The renderer's record and the device must agree. If only the device were cleared,
    // currentTexture(0) would still name 12 with nothing bound.
    EXPECT_EQ(renderer.currentTexture(0), Renderer::kNoTexture);
    EXPECT_EQ(renderer.currentTexture(1), Renderer::kNoTexture);
    EXPECT_EQ(device.texture(0), nullptr);
    EXPECT_EQ(device.texture(1), nullptr);
}
