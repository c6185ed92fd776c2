/*
 * Creates textures from RGBA pixels in a slot table and checks the slot numbers, the formats
 * tried, the packed bytes, the mipmaps, binding and release. Creation turns the renderer's
 * options, the creation states and the flags of the call into one device texture, whose recorded
 * levels the tests then read back. Options and states apply to textures made after they are set,
 * so each test sets them first. A slot can be taken and still hold no device texture, when the
 * device refused it.
 */
#include "engine/texture/TextureManager.h"
#include "RendererFixture.h"
#include "device/recording/RecordingResources.h"
#include "engine/StateSwitch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Gives each test a manager tied to the renderer, and a grey 64 x 64 picture that serves as source
// for sizes of 64 and below.
struct TextureManagerTest : RendererFixture {
    void SetUp() override {
        RendererFixture::SetUp();
        renderer.setOption("Texture : max width", 256);
        // Drops the calls made during set-up. lastCreation() takes the back of a filtered list, so
        // it may be used only once a texture has been created after this point.
        device.clearCalls();
    }

    // The last CreateTexture call: id, width, height, levels, format, pool.
    RecordedCall lastCreation() const { return device.callsOf(DeviceCall::CreateTexture).back(); }
    // Needs a slot whose device texture exists. For a failed creation deviceTexture is null, so
    // FormatFallbacks looks at that before it asks for the format.
    PixelFormat formatOf(int slot) const {
        return textures.texture(slot)->deviceTexture->levelDescription(0).format;
    }
    // The cast to a reference throws if the texture is of another type, so a wrong device shows up
    // as a test failure and not as garbage bytes.
    const RecordedTexture& recordedTexture(int slot) const {
        return dynamic_cast<const RecordedTexture&>(*textures.texture(slot)->deviceTexture);
    }

    TextureManager textures{renderer};
    std::vector<uint8_t> grey = std::vector<uint8_t>(64 * 64 * 4, 0x80);
};

TEST_F(TextureManagerTest, SlotsAreHandedOutAndReleased) {
    EXPECT_EQ(renderer.textures(), &textures);
    EXPECT_EQ(textures.createTexture(64, grey.data(), 64, 0), 0);
    EXPECT_EQ(textures.createTexture(64, grey.data(), 64, 0), 1);
    // createTextureRect() takes the slot from the caller, whereas createTexture() looks for the
    // first free one. Taking 7 leaves a gap, and the next search still gives 2.
    EXPECT_EQ(textures.createTextureRect(7, 32, grey.data(), 64, 0), 7);
    EXPECT_EQ(textures.createTexture(64, grey.data(), 64, 0), 2);
    textures.releaseTexture(1);
    EXPECT_EQ(textures.texture(1), nullptr);
    EXPECT_EQ(textures.createTexture(64, grey.data(), 64, 0), 1) << "the first free slot again";
    // Slots 0, 1, 2 and 7 are in use. The count is of textures held, not of the highest slot.
    EXPECT_EQ(textures.textureCount(), 4);

    // A slot taken again destroys what it held first.
    const int liveBefore = device.liveResources();
    EXPECT_EQ(textures.createTextureRect(7, 16, grey.data(), 64, 0), 7);
    // One texture is destroyed and one is created, so the total stays equal. A leak of the old
    // 32-wide texture would raise it by one.
    EXPECT_EQ(device.liveResources(), liveBefore);
    EXPECT_EQ(textures.texture(7)->width, 16);

    // Each of these is refused with -1: slot 1024, missing pixel data and a size of zero.
    EXPECT_EQ(textures.createTextureRect(1024, 16, grey.data(), 64, 0), -1);
    EXPECT_EQ(textures.createTexture(16, nullptr, 64, 0), -1);
    EXPECT_EQ(textures.createTexture(0, grey.data(), 64, 0), -1);

    textures.releaseAll();
    EXPECT_EQ(textures.textureCount(), 0);
    // The four slots in use held one device resource each.
    EXPECT_EQ(device.liveResources(), liveBefore - 4);
}

// Textures of one texel keep the test cheap while it fills the whole table in order. With no free
// slot left, creation returns -1 and does not replace a texture.
TEST_F(TextureManagerTest, EverySlotTaken) {
    for (int slot = 0; slot < TextureManager::kSlots; ++slot)
        ASSERT_EQ(textures.createTexture(1, grey.data(), 1, 0), slot);
    EXPECT_EQ(textures.createTexture(1, grey.data(), 1, 0), -1);
}

TEST_F(TextureManagerTest, MaxWidthScalesDown) {
    // 512 wide with a maximum of 256: every second pixel, in 32 bits to read it back.
    renderer.setOption("Texture : 32bits", 1);
    std::vector<uint8_t> picture(512 * 512 * 4);
    for (size_t i = 0; i < picture.size(); i += 4) {
        const size_t pixel = i / 4;
        // x runs up to 511 and does not fit in a byte, so half of it is stored. Since every second
        // pixel is kept, red then equals the target x.
        picture[i] = static_cast<uint8_t>(pixel % 512 / 2); // red = x / 2
        picture[i + 1] = static_cast<uint8_t>(pixel / 512 % 256);
    }
    const int slot = textures.createTexture(512, picture.data(), 512, 0);
    const Texture* texture = textures.texture(slot);
    EXPECT_EQ(texture->width, 256);
    EXPECT_EQ(texture->height, 256);
    // The id is copied from the call itself, so this line checks the other five arguments: both
    // sides cut to 256, a single level, the format and the pool.
    EXPECT_EQ(lastCreation(),
              recorded(DeviceCall::CreateTexture, lastCreation().args[0], 256, 256, 1,
                       static_cast<int>(PixelFormat::X8R8G8B8), static_cast<int>(Pool::Managed)));
    const std::vector<uint8_t>& bytes = recordedTexture(slot).levelBytes(0);
    uint32_t texel;
    // Texel (100, 10) starts at byte (10 * 256 + 100) * 4 = 10640. Its source (200, 20) has red
    // 200 / 2 = 100 and green 20.
    std::memcpy(&texel, &bytes[(10 * 256 + 100) * 4], 4); // (100, 10) from (200, 20)
    EXPECT_EQ(texel >> 16 & 0xFF, 100u);
    EXPECT_EQ(texel >> 8 & 0xFF, 20u);
}

// Each case names the formats the device refuses and the one that should be used in the end.
// Opaque textures fall back to another format, but a 16-bit alpha texture has no substitute and
// fails.
TEST_F(TextureManagerTest, FormatFallbacks) {
    struct Case {
        const char* what;
        bool thirtyTwoBits;
        int flags;
        std::set<PixelFormat> refused;
        PixelFormat expected; // Unknown: nothing could be created
    } cases[] = {
        {"16-bit", false, 0, {}, PixelFormat::R5G6B5},
        {"16-bit without R5G6B5", false, 0, {PixelFormat::R5G6B5}, PixelFormat::X1R5G5B5},
        {"16-bit without either",
         false,
         0,
         {PixelFormat::R5G6B5, PixelFormat::X1R5G5B5},
         PixelFormat::A4R4G4B4},
        {"16-bit alpha", false, TextureFlags::Alpha, {}, PixelFormat::A4R4G4B4},
        {"16-bit alpha refused",
         false,
         TextureFlags::Alpha,
         {PixelFormat::A4R4G4B4},
         PixelFormat::Unknown},
        {"32-bit", true, 0, {}, PixelFormat::X8R8G8B8},
        {"32-bit without X8R8G8B8", true, 0, {PixelFormat::X8R8G8B8}, PixelFormat::A8R8G8B8},
        {"32-bit alpha", true, TextureFlags::Alpha, {}, PixelFormat::A8R8G8B8},
    };
    for (const Case& c : cases) {
        renderer.setOption("Texture : 32bits", c.thirtyTwoBits ? 1 : 0);
        device.setup.refusedTextureFormats = c.refused;
        // All cases remake slot 3. The 32-bit case after the refused one therefore also shows that
        // an old error does not stay with the slot.
        const int slot = textures.createTextureRect(3, 8, grey.data(), 64, c.flags);
        // The slot number is returned even when the device refuses each format tried. Failure is
        // told by the error field and the null device texture.
        ASSERT_EQ(slot, 3) << c.what;
        const Texture* texture = textures.texture(slot);
        if (c.expected == PixelFormat::Unknown) {
            EXPECT_NE(texture->error, 0) << c.what;
            EXPECT_EQ(texture->deviceTexture, nullptr) << c.what;
        } else {
            EXPECT_EQ(texture->error, 0) << c.what;
            EXPECT_EQ(formatOf(slot), c.expected) << c.what;
        }
    }
}

TEST_F(TextureManagerTest, PixelsArePackedIntoTheChosenFormat) {
    std::vector<uint8_t> colour(2 * 2 * 4);
    for (size_t i = 0; i < colour.size(); i += 4)
        std::memcpy(&colour[i], "\x80\x40\x20\xF0", 4);
    const int slot = textures.createTexture(2, colour.data(), 2, TextureFlags::Alpha);
    uint16_t texel;
    std::memcpy(&texel, recordedTexture(slot).levelBytes(0).data(), 2);
    // A4R4G4B4 keeps the high four bits of each channel: alpha 0xF0 gives F, red 0x80 gives 8,
    // green 0x40 gives 4 and blue 0x20 gives 2.
    EXPECT_EQ(texel, 0xF842);

    // Dithering moves the low bits before packing: 0x0B red and blue, 0x0B
    // green at source (0, 0) become 0x10 and 0x0C.
    std::vector<uint8_t> dim(2 * 2 * 4, 0x0B);
    const int dithered = textures.createTexture(2, dim.data(), 2, TextureFlags::Dither);
    std::memcpy(&texel, recordedTexture(dithered).levelBytes(0).data(), 2);
    // The result is 0x1062. Without dithering, 0x0B would be cut to 1 in red and blue and 2 in
    // green, giving 0x0841.
    EXPECT_EQ(texel, (0x10 >> 3) << 11 | (0x0C >> 2) << 5 | 0x10 >> 3);
}

TEST_F(TextureManagerTest, OptionsAddClampAndMipmaps) {
    // Created before the states change, so it keeps one level and wrapping. It is the counterpart
    // to the clamped, mipmapped texture when both are bound below.
    const int plain = textures.createTexture(64, grey.data(), 64, 0);
    EXPECT_EQ(lastCreation().args[3], 1) << "one level";
    renderer.setState(StateCategory::TextureCreation, StateSetting::ClampOn);
    renderer.setState(StateCategory::TextureCreation, StateSetting::MipmapOn);
    // The count of locks below must cover only the second texture, whose levels are each locked
    // once to be filled.
    device.clearCalls();
    const int mipmapped = textures.createTexture(64, grey.data(), 64, 0);
    // The sides are 64, 32, 16, 8, 4, 2 and 1.
    EXPECT_EQ(lastCreation().args[3], 7) << "a 64 x 64 texture has seven levels";
    EXPECT_EQ(device.count(DeviceCall::LockTexture), 7);
    EXPECT_TRUE(textures.texture(mipmapped)->clamp);
    EXPECT_TRUE(textures.texture(mipmapped)->mipmaps);
    EXPECT_EQ(recordedTexture(mipmapped).levelBytes(6).size(), 2u)
        << "the last level is one 16-bit texel";

    textures.bindTexture(mipmapped);
    EXPECT_EQ(device.texture(0), textures.texture(mipmapped)->deviceTexture.get());
    EXPECT_EQ(device.samplerState(0, SamplerState::AddressU), stateValue(TextureAddress::Clamp));
    EXPECT_EQ(device.samplerState(0, SamplerState::MipFilter), stateValue(TextureFilter::Linear));
    EXPECT_EQ(renderer.currentTexture(0), mipmapped);
    // bindTexture() sets stage 0 and bindTexture2() stage 1. Each bind also sets the sampler
    // states of its stage, so settings from another texture do not carry over.
    textures.bindTexture2(plain);
    EXPECT_EQ(device.samplerState(1, SamplerState::AddressV), stateValue(TextureAddress::Wrap));
    EXPECT_EQ(device.samplerState(1, SamplerState::MipFilter), stateValue(TextureFilter::None));
}

TEST_F(TextureManagerTest, EmptyOrFailedSlotsUnbind) {
    const int slot = textures.createTexture(8, grey.data(), 64, 0);
    textures.bindTexture(slot);
    // Slot 500 was never filled. Binding it clears the stage instead of leaving the previous
    // texture in use, and the renderer's own note of the current texture follows.
    textures.bindTexture(500);
    EXPECT_EQ(device.texture(0), nullptr);
    EXPECT_EQ(renderer.currentTexture(0), Renderer::kNoTexture);

    // From here on the device refuses new resources, while the texture made earlier remains
    // usable.
    device.setup.refuseResources = true;
    const int failed = textures.createTexture(8, grey.data(), 64, 0);
    ASSERT_GE(failed, 0);
    // A texture is put on stage 1 first. Otherwise the stage would be null anyway and the check
    // would prove nothing.
    textures.bindTexture2(slot);
    textures.bindTexture2(failed);
    EXPECT_EQ(device.texture(1), nullptr);

    // Releasing a bound texture leaves no stage pointing at it.
    textures.bindTexture(slot);
    textures.releaseTexture(slot);
    EXPECT_EQ(device.texture(0), nullptr);
}

TEST_F(TextureManagerTest, MaterialRecords) {
    const int slot = textures.createTexture(8, grey.data(), 64, 0);
    // An empty slot has no material record, so the answer is null.
    EXPECT_EQ(textures.materialOf(100), nullptr);
    TextureMaterial* material = textures.materialOf(slot);
    ASSERT_NE(material, nullptr);
    // These are the defaults of a new record, made by the first request for a filled slot: opaque
    // diffuse, full specular and power 20.
    EXPECT_EQ(material->diffuse[3], 1.0f);
    EXPECT_EQ(material->specular[0], 1.0f);
    EXPECT_EQ(material->power, 20);
    setMaterialAmbient(material, 0.1f, 0.2f, 0.3f, 0.4f);
    setMaterialDiffuse(material, 0.5f, 0.5f, 0.5f, 0.5f);
    setMaterialSpecular(material, 0, 0, 0, 1);
    setMaterialPower(material, 8);
    EXPECT_EQ(textures.materialOf(slot), material) << "created once";
    EXPECT_EQ(material->ambient[2], 0.3f);
    EXPECT_EQ(material->diffuse[0], 0.5f);
    EXPECT_EQ(material->specular[0], 0.0f);
    EXPECT_EQ(material->power, 8);
    // The setters accept null and do nothing, so the result of materialOf() can be passed on
    // unchecked.
    setMaterialAmbient(nullptr, 1, 1, 1, 1);
    setMaterialPower(nullptr, 1);
}

TEST_F(TextureManagerTest, ReleasingTheDeviceEmptiesTheTable) {
    textures.createTexture(8, grey.data(), 64, 0);
    // Releasing the renderer must also empty the manager, which outlives this call. A count of
    // zero live resources means that neither of them still holds any.
    renderer.release();
    EXPECT_EQ(textures.textureCount(), 0);
    EXPECT_EQ(device.liveResources(), 0);
}

} // namespace
