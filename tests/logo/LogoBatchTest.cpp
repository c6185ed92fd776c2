/*
 * Checks the logo's batches by reading back the vertices and indices they leave in their buffers
 * and the draw calls the recording device has kept. Discs and bolt strips are each packed one
 * after another into one buffer and sent with a single indexed draw, so item k owns a fixed range
 * of vertices and its indices must stay in that range. The first two tests fill a batch directly,
 * past its capacity too; the last runs the whole sequence and compares the batches with its stars
 * and bolts. Calls are cleared before each directly filled batch, so that only its own draws
 * count.
 */
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "logo/LogoBoltStrips.h"
#include "logo/LogoDiscs.h"
#include "logo/LogoSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// One vertex of a buffer as the device holds it.
struct BufferVertex {
    Vector3 position;
    uint32_t argb = 0;
    Vector2 uv;
};

// Finds the vertex by the stride and offsets that the buffer's vertex format gives, so it reads
// discs and strips alike. A colour or texture coordinate the format lacks keeps its initial value,
// as does the whole vertex when the lock fails.
BufferVertex vertexOf(const GeometryBuffer& buffer, int index) {
    FvfLayout layout = fvfLayout(buffer.fvf());
    void* data = nullptr;
    BufferVertex out;
    if (!buffer.vertexBuffer()->lock(0, 0, &data, 0))
        return out;
    // The offsets are in bytes, so the step to the vertex is made on a byte pointer and the fields
    // are copied out with memcpy.
    const uint8_t* at = static_cast<const uint8_t*>(data) + index * layout.stride;
    std::memcpy(&out.position, at + layout.position, sizeof(Vector3));
    if (layout.diffuse >= 0)
        std::memcpy(&out.argb, at + layout.diffuse, 4);
    if (layout.texCoordCount > 0)
        std::memcpy(&out.uv, at + layout.texCoords[0], sizeof(Vector2));
    buffer.vertexBuffer()->unlock();
    return out;
}

// The position counts 16-bit indices, not bytes. A failed lock gives 0.
uint16_t indexOf(const GeometryBuffer& buffer, int at) {
    void* data = nullptr;
    uint16_t index = 0;
    if (buffer.indexBuffer()->lock(0, 0, &data, 0)) {
        index = static_cast<const uint16_t*>(data)[at];
        buffer.indexBuffer()->unlock();
    }
    return index;
}

// Takes alpha last but packs it first. Each channel is cut off, not rounded: 0.3 gives 76.5 and so
// 76. The colours are compared exactly, so rounding here would put the expected value one off.
uint32_t argbOf(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255); };
    return packArgb(byte(a), byte(r), byte(g), byte(b));
}

void expectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

struct LogoBatchTest : ::testing::Test {
    // A fatal failure here keeps the test body from running without a device.
    void SetUp() override { ASSERT_EQ(renderer.createDevice(1024, 768, 1), 1); }

    // The indexed draws since the calls were cleared.
    std::vector<RecordedCall> draws() const {
        return device.callsOf(DeviceCall::DrawIndexedPrimitive);
    }

    // Declared before the renderer, which is built on it: members are constructed in this order
    // and destroyed in reverse.
    RecordingDevice device;
    Renderer renderer{device};
};

// Every disc added is drawn once, where it was put, in its colour, and its
// triangles use its own vertices only; adds beyond the capacity are dropped.
TEST_F(LogoBatchTest, DiscsAreEachDrawnOnceInPlace) {
    // The cases cover a batch partly filled, exactly full, overfilled (room for 2, 5 added, 3
    // dropped) and empty, which must make no draw call at all.
    struct Case {
        int capacity, added, drawn;
    } cases[] = {{4, 3, 3}, {4, 4, 4}, {2, 5, 2}, {3, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.capacity << " " << c.added);
        LogoDiscs discs(renderer, c.capacity);
        // Cleared after the batch is built, so calls made while setting up its buffers are not
        // counted.
        device.clearCalls();
        ASSERT_TRUE(discs.begin());
        for (int k = 0; k < c.added; ++k)
            discs.add(0.5f + k, Vector3(k, 2.0f * k, -k), 0.1f * k, 0.2f, 0.3f, 0.4f);
        discs.draw();
        ASSERT_EQ(draws().size(), c.drawn > 0 ? 1u : 0u);
        if (c.drawn == 0)
            continue;
        // Arguments 3 and 5 of the indexed draw are its vertex count and its triangle count; a
        // disc has one triangle for each rim vertex.
        EXPECT_EQ(draws()[0].args[3], c.drawn * LogoDiscs::kDiscVertices);
        EXPECT_EQ(draws()[0].args[5], c.drawn * LogoDiscs::kRim);
        const GeometryBuffer& buffer = discs.buffer();
        for (int k = 0; k < c.drawn; ++k) {
            int centre = k * LogoDiscs::kDiscVertices;
            Vector3 at(k, 2.0f * k, -k);
            expectNear(vertexOf(buffer, centre).position, at, "centre");
            EXPECT_EQ(vertexOf(buffer, centre).argb, argbOf(0.1f * k, 0.2f, 0.3f, 0.4f));
            for (int rim = 0; rim < LogoDiscs::kRim; ++rim) {
                // The rim starts on the x axis and follows the centre in the buffer. Disc 1 has
                // its centre at (1, 2, -1) and radius 1.5, so its first rim vertex is at (2.5, 2,
                // -1).
                float a = rim * 2 * 3.14159265f / LogoDiscs::kRim;
                Vector3 expected(at.x + (0.5f + k) * std::cos(a), at.y + (0.5f + k) * std::sin(a),
                                 at.z);
                BufferVertex v = vertexOf(buffer, centre + rim + 1);
                expectNear(v.position, expected, "rim");
                // The rim is fully transparent whatever the disc's colour, so each disc fades out
                // from its centre.
                EXPECT_EQ(v.argb, 0u);
            }
            for (int i = 0; i < LogoDiscs::kDiscIndices; ++i) {
                // Indices count from the start of the shared buffer, so those of disc k must lie
                // in its own block of vertices.
                int index = indexOf(buffer, k * LogoDiscs::kDiscIndices + i);
                EXPECT_GE(index, centre);
                EXPECT_LT(index, centre + LogoDiscs::kDiscVertices);
            }
        }
    }
}

// The strips of the bolts given, none dropped or repeated: strip b holds
// bolt b's path in its life, and no more than fifteen are drawn.
TEST_F(LogoBatchTest, BoltStripsHoldEachBoltOnce) {
    std::srand(5);
    // The batch and the expected paths below use this one table; with different tables the strips
    // could not be compared.
    LogoRandomTable random;
    random.fill();
    LogoBoltStrips strips(renderer);
    // Serves two ends: its faces are the index pattern of a single strip, and its vertices are
    // reshaped for each bolt in turn.
    MeshData expected = LogoBolts::stripMesh();
    const int faces = expected.faceCount;
    // 15 fills the batch exactly, and 16 is the first number from which a bolt must be dropped.
    for (int bolts : {0, 1, 7, 15, 16}) {
        SCOPED_TRACE(bolts);
        std::vector<LogoBolt> list(static_cast<size_t>(bolts));
        // Start, end, life and random position all change with b, so a strip that is repeated or
        // out of order shows up.
        for (int b = 0; b < bolts; ++b) {
            LogoBolt& bolt = list[static_cast<size_t>(b)];
            bolt.start = Vector3(0.1f * b, 0.2f, 0.3f);
            bolt.end = Vector3(-0.5f, 0.1f * b, 1);
            bolt.life = 1 - 0.05f * b;
            bolt.randomPosition = 37 * b;
        }
        device.clearCalls();
        strips.draw(list, random);
        int drawn = std::min(bolts, LogoBolts::kMostBolts);
        EXPECT_EQ(strips.count(), drawn);
        ASSERT_EQ(draws().size(), drawn > 0 ? 1u : 0u);
        if (drawn == 0)
            continue;
        EXPECT_EQ(draws()[0].args[3], drawn * LogoBoltStrips::kStripVertices);
        EXPECT_EQ(draws()[0].args[5], drawn * faces);
        for (int b = 0; b < drawn; ++b) {
            const LogoBolt& bolt = list[static_cast<size_t>(b)];
            Vector3 points[LogoBolts::kPathPoints];
            LogoBolts::path(bolt, random, points);
            // Overwrites the positions left from the bolt before, so the comparison has to come
            // before the next bolt is shaped.
            LogoBolts::shapeStrip(bolt, points, expected);
            int base = b * LogoBoltStrips::kStripVertices;
            for (int v = 0; v < LogoBoltStrips::kStripVertices; ++v) {
                BufferVertex got = vertexOf(strips.buffer(), base + v);
                expectNear(got.position, expected.vertices[static_cast<size_t>(v)].position,
                           "strip vertex");
                // White, with the bolt's life as alpha: bolt 1 has life 0.95, which gives 242.
                EXPECT_EQ(got.argb, argbOf(1, 1, 1, bolt.life));
                // Even vertices lie on one side of the texture and odd ones on the other.
                EXPECT_EQ(got.uv.u, v % 2 ? 1.0f : 0.0f);
            }
            // Each strip repeats the same faces, with its indices raised by the strip's first
            // vertex.
            for (int f = 0; f < faces; ++f)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(indexOf(strips.buffer(), 3 * (b * faces + f) + k),
                              base + expected.faces[static_cast<size_t>(f)].indices[k]);
        }
    }
}

// In the running intro the star batch draws every star the near plane does
// not clip, each once, at its place after the frame's drift.
TEST_F(LogoBatchTest, TheSequenceDrawsEveryStarBeforeTheEyeAtItsPlace) {
    TextureManager textures(renderer);
    std::srand(7);
    LogoSequence logo(renderer);
    logo.setup();
    // An ordinary frame, then some at or past the longest step. A frame advances by a fortieth of
    // its milliseconds, at most 5, so 3000 counts no more than 200 and the sequence is still in
    // its spin at the end.
    for (float milliseconds : {16.0f, 200.0f, 200.0f, 40.0f, 3000.0f}) {
        logo.frame(milliseconds, false);
        const LogoDiscs& stars = *logo.starDiscs();
        // Worked out after the frame, from the eye and near plane it has just used.
        const float nearest = logo.eyeZ() + LogoSequence::kStarClipShare * renderer.nearPlane;
        // Also the star's place in the batch: skipped stars leave no gap, so the discs follow the
        // order of the star list without its clipped members.
        int drawn = 0;
        for (const Vector3& star : logo.stars()) {
            if (star.z < nearest)
                continue;
            // Keeps the next line from reading a disc that was not filled this frame.
            ASSERT_LT(drawn, stars.count());
            // The depth is taken over unchanged, so it is compared exactly. The first mismatch
            // stops the test, since one missing star would shift all that follow.
            ASSERT_EQ(vertexOf(stars.buffer(), drawn * LogoDiscs::kDiscVertices).position.z, star.z)
                << drawn;
            ++drawn;
        }
        EXPECT_EQ(stars.count(), drawn);
        EXPECT_GT(drawn, LogoSequence::kStars / 2) << "most stars lie before the eye";
        // Each bolt has two glows and one strip.
        EXPECT_EQ(logo.boltGlows()->count(), 2 * static_cast<int>(logo.bolts().bolts().size()));
        EXPECT_EQ(logo.boltStrips()->count(), static_cast<int>(logo.bolts().bolts().size()));
    }
}

} // namespace
