#include "logo/LogoSequence.h"
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/geometry/GeometryBuffer.h"
#include "engine/texture/TextureManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct LogoSequenceTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(renderer.createDevice(1024, 768, 1), 1);
        std::srand(7);
        logo.setup();
    }

    // Time runs on while the device is lost; the frames draw nothing.
    void loseDevice() { device.setup.cooperativeLevel = DeviceResult::DeviceLost; }

    // Frames of `milliseconds` until the sequence ends; the time it took.
    float runToEnd(float milliseconds, bool skipFirst = false) {
        float elapsed = 0;
        for (int frame = 0; frame < 100000; ++frame) {
            elapsed += milliseconds;
            if (logo.frame(milliseconds, skipFirst && frame == 0))
                return elapsed;
        }
        return -1;
    }

    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    LogoSequence logo{renderer};
};

TEST(LogoFrameStep, IsAFortiethOfTheMillisecondsAtMostFive) {
    EXPECT_FLOAT_EQ(LogoSequence::frameStep(40), 1);
    EXPECT_FLOAT_EQ(LogoSequence::frameStep(16), 0.4f);
    EXPECT_FLOAT_EQ(LogoSequence::frameStep(200), 5);
    EXPECT_FLOAT_EQ(LogoSequence::frameStep(5000), 5);
    EXPECT_FLOAT_EQ(LogoSequence::frameStep(-3), 0);
}

// 5.76 seconds of spin, then 2.56 seconds of fade; the frame after the
// fade reports the end.
TEST_F(LogoSequenceTest, SpinsThenFadesThenEnds) {
    loseDevice();
    float elapsed = 0;
    while (logo.angle() > 0) {
        ASSERT_FALSE(logo.frame(16, false));
        elapsed += 16;
        EXPECT_EQ(logo.fadeCounter(), LogoSequence::kStartFade);
    }
    EXPECT_FLOAT_EQ(elapsed, 5760);
    EXPECT_FLOAT_EQ(logo.eyeZ(), -3.1f);
    float fade = runToEnd(16);
    EXPECT_FLOAT_EQ(fade, 2560 + 16);
    EXPECT_EQ(logo.fadeCounter(), 0);
}

// A skip ends the intro on the frame it comes, in the spin or in the fade,
// and draws nothing more.
TEST_F(LogoSequenceTest, ASkipEndsTheIntroAtOnce) {
    for (int spinFrames : {0, 100, 400}) {
        LogoSequence intro{renderer};
        intro.setup();
        for (int frame = 0; frame < spinFrames; ++frame)
            ASSERT_FALSE(intro.frame(16, false));
        EXPECT_EQ(intro.fadeCounter() < LogoSequence::kStartFade, spinFrames == 400)
            << "in the fade after " << spinFrames << " frames";
        device.clearCalls();
        EXPECT_TRUE(intro.frame(16, true)) << "after " << spinFrames << " frames";
        EXPECT_EQ(device.count(DeviceCall::Present), 0);
    }
}

TEST_F(LogoSequenceTest, AStallAdvancesByTheCappedStepOnly) {
    loseDevice();
    logo.frame(1000, false);
    EXPECT_FLOAT_EQ(logo.angle(), 695);
    while (logo.angle() > 0)
        logo.frame(40, false);
    logo.frame(1000, false);
    EXPECT_FLOAT_EQ(logo.fadeCounter(), 236);
}

TEST_F(LogoSequenceTest, NeverMoreThanFifteenBolts) {
    loseDevice();
    size_t most = 0;
    for (int frame = 0; frame < 400; ++frame) {
        logo.frame(frame % 50 == 0 ? 120 : 1, false);
        most = std::max(most, logo.bolts().bolts().size());
    }
    EXPECT_EQ(most, 15u);
}

// The tubes and the rays draw through their scripts, one clip-space draw
// per pass, and the frame ends with a present.
TEST_F(LogoSequenceTest, TubesAndRaysDrawThroughTheirEffects) {
    for (int material = 0; material < 3; ++material) {
        ASSERT_NE(logo.tubeBuffer(material), nullptr);
        EXPECT_TRUE(logo.tubeBuffer(material)->flags() & GeometryFlags::HasEffect) << material;
    }
    EXPECT_TRUE(logo.rayBuffer()->flags() & GeometryFlags::HasEffect);
    device.clearCalls();
    logo.frame(16, false);
    EXPECT_EQ(device.count(DeviceCall::DrawClipSpace), 3 + 2);
    EXPECT_EQ(device.count(DeviceCall::Present), 1);
    EXPECT_EQ(renderer.nearPlane, 0.1f);
    EXPECT_EQ(renderer.farPlane, 5.0f);
    EXPECT_EQ(renderer.focal, 768.0f);
}

// Where the device draws into textures, the two passes of the rays go into
// a half-size target, which one sprite then adds to the frame; elsewhere
// they go straight to the screen.
TEST_F(LogoSequenceTest, RaysGoThroughAHalfSizeTargetWhereTheDeviceHasOne) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "no render targets" : "render targets");
        logo.teardown();
        device.setup.refuseRenderTargets = refused;
        logo.setup();
        device.clearCalls();
        logo.frame(16, false);
        std::vector<DeviceCall> sequence;
        for (const RecordedCall& call : device.calls())
            if (call.call == DeviceCall::SetRenderTarget ||
                call.call == DeviceCall::DrawClipSpace || call.call == DeviceCall::DrawPrimitiveUp)
                sequence.push_back(call.call);
        // Tubes, then the rays' two passes.
        std::vector<DeviceCall> rays(sequence.begin() + 3, sequence.end());
        if (refused) {
            EXPECT_EQ(logo.raysTarget(), nullptr);
            EXPECT_EQ(device.count(DeviceCall::SetRenderTarget), 0);
            EXPECT_EQ(rays[0], DeviceCall::DrawClipSpace);
            EXPECT_EQ(rays[1], DeviceCall::DrawClipSpace);
            continue;
        }
        ASSERT_NE(logo.raysTarget(), nullptr);
        EXPECT_EQ(logo.raysTarget()->levelDescription(0).width, 512);
        EXPECT_EQ(logo.raysTarget()->levelDescription(0).height, 384);
        const std::vector<DeviceCall> expected = {
            DeviceCall::SetRenderTarget, DeviceCall::DrawClipSpace, DeviceCall::DrawClipSpace,
            DeviceCall::SetRenderTarget, DeviceCall::DrawPrimitiveUp};
        ASSERT_GE(rays.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rays.begin()));
        const std::vector<RecordedCall> targets = device.callsOf(DeviceCall::SetRenderTarget);
        EXPECT_NE(targets[0].args[0], 0) << "into the target";
        EXPECT_EQ(targets[1].args[0], 0) << "back to the screen";
        EXPECT_EQ(device.texture(0), nullptr) << "the target is not left bound";
    }
}

TEST_F(LogoSequenceTest, ALostDeviceSkipsTheDrawingButNotTheTime) {
    device.setup.cooperativeLevel = DeviceResult::DeviceLost;
    device.clearCalls();
    logo.frame(40, false);
    EXPECT_EQ(device.count(DeviceCall::Present), 0);
    EXPECT_FLOAT_EQ(logo.angle(), 715);
}

} // namespace
