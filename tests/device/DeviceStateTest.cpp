/*
 * Checks the store of render, stage, sampler, light, texture and transform state that a device
 * keeps. A table of setter and getter pairs probes both sides of each range, and each pair runs on
 * a new state, so that a refused write must read back as zero. The other tests cover how the
 * requested stage count is limited, what survives clearing, and how a texture is removed from the
 * stages that hold it.
 */
#include "device/DeviceState.h"
#include "device/Device.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// A backend with two stages, as the OpenGL one drives.
constexpr int kStages = 2;

// One write and the matching read. Both are stored as functions, so that setters with different
// arguments fit one table.
struct SetCase {
    const char* what;
    // Returns the setter's own answer, which is compared with accepted.
    std::function<bool(DeviceState&)> set;
    // What the state answers afterwards, at the same place.
    std::function<uint32_t(const DeviceState&)> read;
    // Also decides the value expected from read: 7 if the write was accepted, 0 if it was refused.
    bool accepted;
};

// Only its address matters here.
struct StubTexture : DeviceTexture {
    int levelCount() const override { return 1; }
    SurfaceDescription levelDescription(int) const override { return {}; }
    bool lock(int, LockedRect&) override { return false; }
    void unlock(int) override {}
};

// The x position carries the test value, so that a light can be read back as one number like the
// other states.
Light pointLightAt(float x) {
    Light light;
    light.position = {x, 0, 0};
    return light;
}

// Every case writes 7, or maps its result to 7, so one comparison serves the whole table. The
// cases come in groups: the last valid place, the first one past it, and a negative one.
std::vector<SetCase> setCases() {
    // Minus one is no listed state. It checks the lower bound, which a test against Count alone
    // would miss if the value is compared as signed.
    auto unknownRender = static_cast<RenderState>(-1);
    auto unknownStage = static_cast<TextureStageState>(-1);
    auto unknownSampler = static_cast<SamplerState>(-1);
    // The lambdas using these locals capture them by value, because they are called after this
    // function has returned.
    const int lastLight = DeviceState::kLights - 1;
    return {
        {"render state", [](DeviceState& s) { return s.setRenderState(RenderState::ZFunc, 7); },
         [](const DeviceState& s) { return s.renderState(RenderState::ZFunc); }, true},
        {"last render state",
         [](DeviceState& s) { return s.setRenderState(RenderState::StencilPass, 7); },
         [](const DeviceState& s) { return s.renderState(RenderState::StencilPass); }, true},
        {"render state past the end",
         [](DeviceState& s) { return s.setRenderState(RenderState::Count, 7); },
         [](const DeviceState& s) { return s.renderState(RenderState::Count); }, false},
        {"negative render state",
         [=](DeviceState& s) { return s.setRenderState(unknownRender, 7); },
         [=](const DeviceState& s) { return s.renderState(unknownRender); }, false},
        {"last stage",
         [](DeviceState& s) {
             // With two stages the last valid index is 1.
             return s.setTextureStageState(kStages - 1, TextureStageState::ColorOp, 7);
         },
         [](const DeviceState& s) {
             return s.textureStageState(kStages - 1, TextureStageState::ColorOp);
         },
         true},
        {"stage past the backend's count",
         [](DeviceState& s) {
             // Index 2 is refused because this state was made with two stages, even though
             // kMaxStages is larger.
             return s.setTextureStageState(kStages, TextureStageState::ColorOp, 7);
         },
         [](const DeviceState& s) {
             // Reading past the stage count must be harmless too and answer 0.
             return s.textureStageState(kStages, TextureStageState::ColorOp);
         },
         false},
        {"negative stage",
         [](DeviceState& s) { return s.setTextureStageState(-1, TextureStageState::ColorOp, 7); },
         [](const DeviceState& s) { return s.textureStageState(-1, TextureStageState::ColorOp); },
         false},
        {"stage state past the end",
         [](DeviceState& s) { return s.setTextureStageState(0, TextureStageState::Count, 7); },
         [](const DeviceState& s) { return s.textureStageState(0, TextureStageState::Count); },
         false},
        {"negative stage state",
         [=](DeviceState& s) { return s.setTextureStageState(0, unknownStage, 7); },
         [=](const DeviceState& s) { return s.textureStageState(0, unknownStage); }, false},
        {"sampler state",
         [](DeviceState& s) { return s.setSamplerState(1, SamplerState::MipFilter, 7); },
         [](const DeviceState& s) { return s.samplerState(1, SamplerState::MipFilter); }, true},
        {"sampler of a stage past the count",
         [](DeviceState& s) { return s.setSamplerState(kStages, SamplerState::MinFilter, 7); },
         [](const DeviceState& s) { return s.samplerState(kStages, SamplerState::MinFilter); },
         false},
        {"sampler state past the end",
         [](DeviceState& s) { return s.setSamplerState(0, SamplerState::Count, 7); },
         [](const DeviceState& s) { return s.samplerState(0, SamplerState::Count); }, false},
        {"negative sampler state",
         [=](DeviceState& s) { return s.setSamplerState(0, unknownSampler, 7); },
         [=](const DeviceState& s) { return s.samplerState(0, unknownSampler); }, false},
        {"last light", [=](DeviceState& s) { return s.setLight(lastLight, pointLightAt(7)); },
         [=](const DeviceState& s) { return uint32_t(s.light(lastLight).position.x); }, true},
        {"light past the slots",
         [](DeviceState& s) { return s.setLight(DeviceState::kLights, pointLightAt(7)); },
         [](const DeviceState& s) { return uint32_t(s.light(DeviceState::kLights).position.x); },
         false},
        {"negative light", [](DeviceState& s) { return s.setLight(-1, pointLightAt(7)); },
         [](const DeviceState& s) { return uint32_t(s.light(-1).position.x); }, false},
        {"enable the last light", [=](DeviceState& s) { return s.enableLight(lastLight, true); },
         [=](const DeviceState& s) { return uint32_t(s.lightEnabled(lastLight) ? 7 : 0); }, true},
        {"enable a light past the slots",
         [](DeviceState& s) { return s.enableLight(DeviceState::kLights, true); },
         [](const DeviceState& s) {
             // A flag has no room for 7, so enabled maps to 7 and disabled to 0.
             return uint32_t(s.lightEnabled(DeviceState::kLights) ? 7 : 0);
         },
         false},
    };
}
} // namespace

TEST(DeviceState, AcceptsWhatIsInRangeAndRefusesTheRestWithoutChange) {
    for (const SetCase& c : setCases()) {
        // A new state for each case: all places start at 0, so a value left by an earlier case
        // cannot hide a refused write.
        DeviceState state(kStages);
        EXPECT_EQ(c.set(state), c.accepted) << c.what;
        // For refused cases this also reads out of range, and the getter must answer with zero;
        // for lights that means a light whose x is 0.
        EXPECT_EQ(c.read(state), c.accepted ? 7u : 0u) << c.what;
    }
}

TEST(DeviceState, StageCountIsTheBackendsWithinTheLimit) {
    // Pairs of requested and resulting count. Zero is raised to one stage and 20 is cut to
    // kMaxStages, while 2 and 8 pass unchanged.
    const struct {
        int asked, stages;
    } cases[] = {{2, 2}, {8, 8}, {0, 1}, {20, DeviceState::kMaxStages}};
    for (const auto& c : cases) {
        DeviceState state(c.asked);
        EXPECT_EQ(state.stages(), c.stages) << c.asked;
        // Binding null is a valid call, so the answer depends on the stage index alone: the last
        // stage is accepted and the next one refused.
        EXPECT_TRUE(state.setTexture(c.stages - 1, nullptr)) << c.asked;
        EXPECT_FALSE(state.setTexture(c.stages, nullptr)) << c.asked;
    }
}

// Everything is set to a value other than its default first, so that what is cleared and what is
// kept can be told apart afterwards.
TEST(DeviceState, ClearingStatesKeepsLightsMaterialAndTransforms) {
    DeviceState state(kStages);
    StubTexture texture;
    Material material;
    material.power = 20;
    Matrix4 view;
    // A single changed element is enough to recognise the matrix later.
    view.m[3][0] = 5;
    state.setRenderState(RenderState::Lighting, 1);
    state.setTextureStageState(1, TextureStageState::AlphaOp, 3);
    state.setSamplerState(0, SamplerState::AddressU, 3);
    state.setTexture(1, &texture);
    state.setLight(4, pointLightAt(2));
    state.enableLight(4, true);
    state.setMaterial(material);
    state.setTransform(TransformType::View, view);

    state.clearStates();

    EXPECT_EQ(state.renderState(RenderState::Lighting), 0u);
    EXPECT_EQ(state.textureStageState(1, TextureStageState::AlphaOp), 0u);
    EXPECT_EQ(state.samplerState(0, SamplerState::AddressU), 0u);
    EXPECT_EQ(state.texture(1), nullptr);
    // Clearing switches the light off but keeps its description, so light 4 still has its position
    // and can be enabled again without being set anew.
    EXPECT_FALSE(state.lightEnabled(4));
    EXPECT_EQ(state.light(4).position.x, 2);
    EXPECT_EQ(state.material().power, 20);
    EXPECT_EQ(state.transform(TransformType::View).m[3][0], 5);
}

TEST(DeviceState, ATextureGoingAwayIsUnboundFromEveryStage) {
    DeviceState state(kStages);
    // Two objects, because textures are told apart by address.
    StubTexture goingTexture, stayingTexture;
    DeviceTexture* going = &goingTexture;
    DeviceTexture* staying = &stayingTexture;
    state.setTexture(0, going);
    // Bound to both stages, so that a search stopping at the first match would leave a dangling
    // pointer in stage 1.
    state.setTexture(1, going);
    state.unbindTexture(going);
    EXPECT_EQ(state.texture(0), nullptr);
    EXPECT_EQ(state.texture(1), nullptr);
    state.setTexture(1, staying);
    // The texture is bound nowhere by now, so this call must change nothing and leave the other
    // texture in place.
    state.unbindTexture(going);
    EXPECT_EQ(state.texture(1), staying);
}
