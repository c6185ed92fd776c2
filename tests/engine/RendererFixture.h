#pragma once

#include "device/recording/RecordingDevice.h"
#include "device/recording/RecordingResources.h"
#include "engine/Renderer.h"
#include "engine/texture/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// A renderer on the recording device, created windowed at 1024 x 768 by
// SetUp. A fixture that prepares the device first calls createRenderer
// itself; one that adds to SetUp calls this SetUp first.
struct RendererFixture : ::testing::Test {
    void SetUp() override { createRenderer(); }
    void createRenderer() { ASSERT_TRUE(renderer.createDevice(1024, 768, 1)); }

    // Texel (x, y) of level 0 of a 32-bit texture as packed ARGB.
    static uint32_t recordedTexel(const Texture& texture, int x, int y, int rowWidth) {
        const auto& recorded = dynamic_cast<const RecordedTexture&>(*texture.deviceTexture);
        uint32_t value;
        std::memcpy(&value, &recorded.levelBytes(0)[(static_cast<size_t>(y) * rowWidth + x) * 4],
                    4);
        return value;
    }

    RecordingDevice device;
    Renderer renderer{device};
};
