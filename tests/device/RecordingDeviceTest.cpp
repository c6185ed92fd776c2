/*
 * Exercises a device that draws nothing but records its calls, mirrors the state set on it and can
 * be told to fail. Tests steer it through its setup fields, then check results, recorded calls and
 * the number of live resources. Opening has to come before creating the device, and both before
 * the calls that need one, so a fixture does this for most tests.
 */
#include "device/recording/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {
// Shared by creation and reset, so a reset asks for the same back buffer as before.
PresentParameters parameters() {
    PresentParameters p;
    p.backBufferWidth = 800;
    p.backBufferHeight = 600;
    p.backBufferFormat = PixelFormat::R5G6B5;
    return p;
}

struct CreatedDevice : ::testing::Test {
    // Fatal checks, since no test body makes sense without a created device.
    void SetUp() override {
        ASSERT_TRUE(device.open());
        ASSERT_EQ(
            device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software, parameters()),
            DeviceResult::Ok);
    }
    RecordingDevice device;
};
} // namespace

TEST_F(CreatedDevice, RecordsCallsWithArgumentsAndMirrorsState) {
    // Drops what the fixture's own calls recorded, so that indices 0 to 2 belong to the three
    // calls below.
    device.clearCalls();
    device.setRenderState(RenderState::ZFunc, stateValue(CompareFunc::LessEqual));
    device.setTextureStageState(1, TextureStageState::ColorOp, stateValue(TextureOp::Disable));
    device.enableLight(3, true);
    ASSERT_EQ(device.calls().size(), 3u);
    EXPECT_EQ(device.calls()[0],
              recorded(DeviceCall::SetRenderState, static_cast<int>(RenderState::ZFunc),
                       stateValue(CompareFunc::LessEqual)));
    // Arguments are recorded as numbers, so true appears as 1.
    EXPECT_EQ(device.calls()[2], recorded(DeviceCall::EnableLight, 3, 1));
    EXPECT_EQ(device.renderState(RenderState::ZFunc), stateValue(CompareFunc::LessEqual));
    EXPECT_EQ(device.textureStageState(1, TextureStageState::ColorOp),
              stateValue(TextureOp::Disable));
    EXPECT_TRUE(device.lightEnabled(3));
}

TEST_F(CreatedDevice, RefusedTextureFormatsAndFailingCreations) {
    device.setup.refusedTextureFormats = {PixelFormat::R5G6B5};
    EXPECT_EQ(device.createTexture(16, 16, 1, 0, PixelFormat::R5G6B5, Pool::Managed), nullptr);
    // Another format still works while R5G6B5 is refused. The five levels are 16, 8, 4, 2 and 1
    // wide, so level 4 has width 1.
    auto texture = device.createTexture(16, 16, 5, 0, PixelFormat::A4R4G4B4, Pool::Managed);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->levelCount(), 5);
    EXPECT_EQ(texture->levelDescription(4).width, 1);
    // Affects new creations only: the texture made before stays alive and is the one resource
    // counted below.
    device.setup.refuseResources = true;
    EXPECT_EQ(device.createVertexBuffer(96, 0, Fvf::Xyz, Pool::Managed), nullptr);
    EXPECT_EQ(device.liveResources(), 1);
    // Giving up the owning pointer releases the texture, which lowers the live count and is
    // recorded as a call.
    texture.reset();
    EXPECT_EQ(device.liveResources(), 0);
    EXPECT_EQ(device.count(DeviceCall::ReleaseTexture), 1);
}

TEST_F(CreatedDevice, LocksGiveMemoryOnceAndStayInBounds) {
    auto buffer =
        device.createVertexBuffer(64, Usage::WriteOnly, Fvf::Xyz | Fvf::Diffuse, Pool::Managed);
    ASSERT_NE(buffer, nullptr);
    void* data = nullptr;
    // 32 + 64 is 96, beyond the 64 bytes of the buffer.
    EXPECT_FALSE(buffer->lock(32, 64, &data, 0)) << "past the end";
    ASSERT_TRUE(buffer->lock(16, 16, &data, 0));
    // The same lock succeeds after unlock, so it is the lock still held that makes it fail here.
    EXPECT_FALSE(buffer->lock(0, 0, &data, 0)) << "locked twice";
    buffer->unlock();
    EXPECT_TRUE(buffer->lock(0, 0, &data, 0));
    buffer->unlock();

    auto texture = device.createTexture(8, 4, 2, 0, PixelFormat::X8R8G8B8, Pool::Managed);
    LockedRect rect;
    ASSERT_TRUE(texture->lock(1, rect));
    // Level 1 of an 8 x 4 texture is 4 pixels wide at 4 bytes each, so a row takes 16 bytes.
    EXPECT_EQ(rect.pitch, 16);
    EXPECT_FALSE(texture->lock(2, rect));
    texture->unlock(1);
}

// Walks through the stages in order: lost, ready for reset, reset refused, reset failed, reset
// done. Each step relies on the state the one before it left.
TEST_F(CreatedDevice, LostDeviceProtocol) {
    device.setup.cooperativeLevel = DeviceResult::DeviceLost;
    EXPECT_EQ(device.testCooperativeLevel(), DeviceResult::DeviceLost);
    EXPECT_NE(device.beginScene(), DeviceResult::Ok);
    EXPECT_EQ(device.present(), DeviceResult::DeviceLost);

    device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    // The back buffer surface and the default-pool buffer are held on purpose, as either would
    // stand in the way of a reset.
    auto surface = device.backBuffer();
    auto vertices = device.createVertexBuffer(64, Usage::Dynamic, Fvf::Xyz, Pool::Default);
    EXPECT_EQ(device.reset(parameters()), DeviceResult::InvalidCall)
        << "default-pool resources still alive";
    // Both must be released before reset gets as far as the result chosen in setup.
    surface.reset();
    vertices.reset();
    device.setup.resetResult = DeviceResult::OutOfVideoMemory;
    EXPECT_EQ(device.reset(parameters()), DeviceResult::OutOfVideoMemory);
    // A failed reset leaves the device waiting for another try.
    EXPECT_EQ(device.testCooperativeLevel(), DeviceResult::DeviceNotReset);
    device.setup.resetResult = DeviceResult::Ok;
    EXPECT_EQ(device.reset(parameters()), DeviceResult::Ok);
    // A successful reset restores the cooperative level by itself; the test does not set it back.
    EXPECT_EQ(device.testCooperativeLevel(), DeviceResult::Ok);
    EXPECT_EQ(device.beginScene(), DeviceResult::Ok);
}

TEST(RecordingDevice, SimulatedSystemRefusals) {
    RecordingDevice device;
    device.setup.refuseOpen = true;
    EXPECT_FALSE(device.open());
    // Without a successful open no device can be created.
    EXPECT_EQ(
        device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software, parameters()),
        DeviceResult::NotAvailable);
    device.setup.refuseOpen = false;
    device.setup.refusedDeviceTypes = {DeviceType::Hardware};
    ASSERT_TRUE(device.open());
    EXPECT_EQ(
        device.createDevice(0, DeviceType::Hardware, VertexProcessing::Hardware, parameters()),
        DeviceResult::NotAvailable);
    // Only the hardware type is refused, so the same device object can still be created as the
    // reference type.
    EXPECT_EQ(
        device.createDevice(0, DeviceType::Reference, VertexProcessing::Software, parameters()),
        DeviceResult::Ok);
    EXPECT_EQ(device.createTexture(4, 4, 1, 0, PixelFormat::D16, Pool::Managed), nullptr)
        << "depth formats are no texture formats";
}

TEST_F(CreatedDevice, DrawFromMemoryKeepsTheVertices) {
    float fan[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    device.setFvf(Fvf::Xyz);
    EXPECT_EQ(device.drawPrimitiveUp(PrimitiveType::TriangleFan, 2, fan, 12), DeviceResult::Ok);
    // A fan of two triangles uses four vertices of 12 bytes, 48 in all, which is the whole array.
    ASSERT_EQ(device.lastUpVertices().size(), sizeof fan);
    EXPECT_EQ(device.drawPrimitiveUp(PrimitiveType::TriangleFan, 2, nullptr, 12),
              DeviceResult::InvalidCall);
}
