/*
 * Exercises the reference-counted sharing of models loaded from 3DS files, and the fallback when a
 * file can't be opened. Each acquire returns a model and writes a float through its second
 * argument. A release lowers the count kept for the model's path, and references() reads that
 * count back at each stage.
 */
#include "engine/scene/GuiModelCache.h"

#include "Scene3dsFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiModelCacheTest, RequestsOfOnePathShareOneCountedModel) {
    TempDir dir;
    Scene3dsFixture fixture;
    addProbeMesh(fixture, "button");
    ASSERT_TRUE(fixture.save("button.3ds"));
    GuiModelCache cache;

    float firstTop = 0, secondTop = 0;
    GuiModel& first = cache.acquire("button.3ds", firstTop);
    // A changed file is not read again while the model is cached.
    std::remove("button.3ds");
    GuiModel& second = cache.acquire("button.3ds", secondTop);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(cache.references("button.3ds"), 2);
    EXPECT_EQ(first.mesh.vertexCount, 4);
    EXPECT_FLOAT_EQ(firstTop, 0.5f);
    EXPECT_FLOAT_EQ(secondTop, 0.5f);

    cache.release(first);
    EXPECT_EQ(cache.references("button.3ds"), 1);
    cache.release(second);
    EXPECT_EQ(cache.references("button.3ds"), 0);
}

TEST(GuiModelCacheTest, AnUnreadableFileGivesAnEmptyModelAndTheMessage) {
    TempDir dir;
    GuiModelCache cache;
    // Starts nonzero, so the 0 expected below proves that acquire writes the value even when
    // loading fails.
    float top = 7;
    testing::internal::CaptureStderr();
    GuiModel& model = cache.acquire("missing.3ds", top);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't open 3DS file missing.3ds \n");
    EXPECT_EQ(model.mesh.vertexCount, 0);
    EXPECT_EQ(model.buffer, nullptr);
    EXPECT_FLOAT_EQ(top, 0);
    EXPECT_EQ(cache.references("missing.3ds"), 1);
    // An empty model must accept the same calls as a loaded one.
    model.mesh.transformMesh(Matrix4{}, Matrix4{});
    EXPECT_FALSE(model.mesh.boxHitBySegment({0, 0, -10}, {0, 0, 10}));
}

} // namespace
