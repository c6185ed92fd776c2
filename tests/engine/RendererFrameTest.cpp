/*
 * Drives beginFrame on a recording device that is usable, lost or waiting for a reset, and checks
 * what the device, the resource holders and the engine log see of it. SetUp builds a renderer with
 * three lights set and then clears the call record, so the tests count only what their own frames
 * cause. A test changes device.setup and begins a frame; a reset leaves its trace in device.calls,
 * client.events and the log file. The frame that meets a reset is skipped, and the next one draws.
 */
#include "RendererFixture.h"
#include "engine/EngineLog.h"
#include "engine/geometry/GeometryBuffer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
// Counts what the reset protocol asks of the engine's resource holders.
struct CountingClient : RendererClient {
    std::vector<std::string> events;
    void effectsLost() override { events.push_back("effects lost"); }
    void releaseDefaultPool() override { events.push_back("release"); }
    void restoreDefaultPool() override { events.push_back("restore"); }
    void effectsReset() override { events.push_back("effects reset"); }
};

// Reads the log from the current directory. A missing file gives an empty list, so an empty result
// does not tell whether the file was there.
std::vector<std::string> logLines() {
    std::ifstream in("lib3d_log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct FrameProtocol : RendererFixture {
    void SetUp() override {
        // Has to come before createRenderer: the software test below leaves the caps alone, and
        // its client sees neither release nor restore.
        device.setup.caps.vertexShaderVersion = shaderVersion(2, 0);
        renderer.addClient(&client);
        createRenderer();
        renderer.setPointLight(0, 1, 2, 3, 0.5f, 0.25f, 1, 0.01f, 100);
        renderer.setDirectionalLight(1, 0, -2, 0, 1, 1, 1);
        renderer.setPointLight(2, 0, 0, 0, 1, 0, 0, 0, 10);
        renderer.enableLight(0);
        renderer.enableLight(1);
        // Light 2 has been set but stays off, so the reset test can tell a slot in use from a lit
        // one.
        renderer.disableLight(2);
        device.clearCalls();
        restartEngineLog();
        setEngineLogEnabled(true);
    }
    void TearDown() override {
        setEngineLogEnabled(false);
        renderer.removeClient(&client); // the client goes before the renderer
    }

    TempDir directory;
    CountingClient client;
};
} // namespace

TEST_F(FrameProtocol, UsableDeviceBeginsTheScene) {
    EXPECT_TRUE(renderer.beginFrame());
    renderer.clear();
    renderer.endFrame();
    renderer.present();
    EXPECT_EQ(device.count(DeviceCall::BeginScene), 1);
    EXPECT_EQ(device.callsOf(DeviceCall::Clear).at(0),
              recorded(DeviceCall::Clear, ClearFlags::Target | ClearFlags::ZBuffer, 0, 1000, 0));
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorOp),
              stateValue(TextureOp::Modulate));
    EXPECT_EQ(device.textureStageState(0, TextureStageState::AlphaArg1), TextureArg::Texture);
    EXPECT_EQ(device.textureStageState(0, TextureStageState::AlphaArg2), TextureArg::Diffuse);
    EXPECT_EQ(device.textureStageState(1, TextureStageState::ColorOp),
              stateValue(TextureOp::Disable));
    EXPECT_EQ(device.textureStageState(1, TextureStageState::AlphaOp),
              stateValue(TextureOp::Disable));
    EXPECT_EQ(device.textureStageState(1, TextureStageState::ColorArg2), TextureArg::Current);
    EXPECT_EQ(device.count(DeviceCall::EndScene), 1);
    EXPECT_EQ(device.count(DeviceCall::Present), 1);
}

TEST_F(FrameProtocol, LostDeviceSkipsTheFrameAndReleasesNothing) {
    device.setup.cooperativeLevel = DeviceResult::DeviceLost;
    EXPECT_FALSE(renderer.beginFrame());
    ASSERT_EQ(device.calls().size(), 1u);
    EXPECT_EQ(device.calls()[0].call, DeviceCall::TestCooperativeLevel);
    EXPECT_TRUE(client.events.empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(FrameProtocol, NotResetDeviceIsResetAndEveryLightRestored) {
    // The buffer must be in the default pool here, or the ready() check after the reset would
    // prove nothing.
    ASSERT_EQ(renderer.dynamicBuffer()->vertexBuffer()->pool(), Pool::Default);
    device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    EXPECT_FALSE(renderer.beginFrame()) << "the frame of the reset is skipped";
    EXPECT_TRUE(renderer.dynamicBuffer()->ready()) << "made again after the reset";
    EXPECT_EQ(device.count(DeviceCall::BeginScene), 0);
    EXPECT_EQ(device.count(DeviceCall::ReleaseBackBuffer), 1);
    EXPECT_EQ(device.count(DeviceCall::Reset), 1);
    EXPECT_EQ(device.count(DeviceCall::BackBuffer), 1);
    EXPECT_EQ(client.events,
              (std::vector<std::string>{"effects lost", "release", "restore", "effects reset"}));

    EXPECT_TRUE(device.lightEnabled(0));
    EXPECT_TRUE(device.lightEnabled(1));
    EXPECT_FALSE(device.lightEnabled(2));
    // SetUp's calls were cleared, so these three come from the reset: on for slots 0 and 1, off
    // for slot 2.
    EXPECT_EQ(device.callsOf(DeviceCall::EnableLight).size(), 3u) << "only slots in use";
    const Light& point = device.light(0);
    EXPECT_EQ(point.type, LightType::Point);
    EXPECT_FLOAT_EQ(point.position.z, 3);
    EXPECT_FLOAT_EQ(point.diffuse.g, 0.25f);
    EXPECT_FLOAT_EQ(point.attenuation1, 0.01f);
    EXPECT_FLOAT_EQ(point.range, 100);
    EXPECT_EQ(device.light(1).type, LightType::Directional);
    // Set as (0, -2, 0) and stored at unit length.
    EXPECT_FLOAT_EQ(device.light(1).direction.y, -1);
    EXPECT_EQ(device.renderState(RenderState::Lighting), 0u);
    EXPECT_EQ(device.samplerState(0, SamplerState::MagFilter), stateValue(TextureFilter::Linear));

    // Four entries let resources go before "reset" and four bring them back after it; the
    // failed-reset test counts on these positions.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"on lost device", "container release",
                                                    "surface back release", "secondary release",
                                                    "reset", "on reset", "container restore",
                                                    "container on reset", "secondary"}));
    // The test never sets the level back, so this frame begins only if the reset itself made the
    // device usable.
    EXPECT_TRUE(renderer.beginFrame()) << "every default-pool resource was let go before the reset";
}

TEST_F(FrameProtocol, FailedResetIsLoggedAndTriedAgainNextFrame) {
    struct Case {
        DeviceResult result;
        const char* line;
    } cases[] = {
        {DeviceResult::DriverInternalError, "drvier error"},
        {DeviceResult::InvalidCall, "invalid call"},
        {DeviceResult::OutOfVideoMemory, "memory"},
        {DeviceResult::DeviceLost, "lost"},
    };
    for (const Case& c : cases) {
        restartEngineLog();
        device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
        device.setup.resetResult = c.result;
        EXPECT_FALSE(renderer.beginFrame());
        std::vector<std::string> lines = logLines();
        // The nine lines of a good reset plus "ERROR" and the reason. The restore steps run even
        // though the reset failed, so "secondary" moves from index 8 to 10.
        ASSERT_EQ(lines.size(), 11u) << c.line;
        EXPECT_EQ(lines[4], "reset");
        EXPECT_EQ(lines[5], "ERROR");
        EXPECT_EQ(lines[6], c.line);
        EXPECT_EQ(lines[7], "on reset");
        EXPECT_EQ(lines[10], "secondary");
    }
    device.setup.resetResult = DeviceResult::Ok;
    EXPECT_FALSE(renderer.beginFrame());
    // Four failed resets and the good one, counted since SetUp cleared the record. The frame of
    // the good reset is skipped too.
    EXPECT_EQ(device.count(DeviceCall::Reset), 5);
    EXPECT_TRUE(renderer.beginFrame());
}

TEST_F(FrameProtocol, SoftwareVertexProcessingLeavesTheBuffersAlone) {
    // Needs a device of its own, since the fixture's was given vertex shader 2.0. The renderer is
    // declared last and so destroyed first, while its client and device still exist.
    RecordingDevice softwareDevice;
    CountingClient softwareClient;
    Renderer software(softwareDevice);
    software.addClient(&softwareClient);
    ASSERT_TRUE(software.createDevice(800, 600, 1));
    softwareDevice.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    software.beginFrame();
    EXPECT_EQ(softwareClient.events, (std::vector<std::string>{"effects lost", "effects reset"}));
}

TEST_F(FrameProtocol, EngineLogOffWritesNothing) {
    // SetUp restarted and enabled the log, so the check also requires that neither step leaves a
    // file behind.
    setEngineLogEnabled(false);
    device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    renderer.beginFrame();
    EXPECT_FALSE(std::ifstream("lib3d_log.txt").good());
}
