/*
 * Loads the generated pictures with SDL_image and checks their size, channels and transparency,
 * comparing many of them pixel by pixel with the game's own PNG reader. A table gives each
 * picture's expected form and the generator that writes it; load fetches the file through
 * GeneratedAssets, which runs that generator on first use, and pixelAt turns either surface layout
 * into plain RGBA for the checks.
 */
#include "GeneratedAssets.h"

#include "engine/png/Png.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The alpha flag decides both the expected pixel size, 4 bytes with it and 3 without, and whether
// the picture takes part in the cut-out test.
struct PictureCase {
    std::string name;
    int width, height;
    bool alpha;
    GeneratedAssets::Writer writer = writePictures;
};

// Sprites carry alpha; the title and the textures that scenes and the logo
// name are opaque RGB, so the loaders choose a texture format without alpha.
std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases{{"dezzaro.png", 800, 600, false},
                                   {"cursor.png", 32, 32, true},
                                   {"hint_ring.png", 64, 64, true},
                                   {"hint_frame.png", 64, 64, true},
                                   {"die.png", 512, 512, false, writeScenes},
                                   {"tray.png", 512, 512, false, writeScenes},
                                   {"felt.png", 512, 512, false, writeScenes},
                                   {"table.png", 512, 512, false, writeScenes},
                                   {"sky.png", 512, 512, false, writeScenes},
                                   {"logo/env.png", 128, 128, false, writeLogoTextures},
                                   {"logo/env1.png", 128, 128, false, writeLogoTextures},
                                   {"logo/env2.png", 128, 128, false, writeLogoTextures},
                                   {"logo/light.png", 128, 128, false, writeLogoTextures},
                                   {"logo/thunder.png", 64, 64, false, writeLogoTextures}};
    // Each number from 1 to 6 has two pictures, such as int_3.png and 3.png.
    for (int n = 1; n <= 6; ++n) {
        cases.push_back({"int_" + std::to_string(n) + ".png", 64, 64, true});
        cases.push_back({std::to_string(n) + ".png", 64, 64, true});
    }
    for (int size : {48, 128, 256})
        cases.push_back(
            {"icons/dezzaro-" + std::to_string(size) + ".png", size, size, true, writeIcons});
    // Numbers below ten get a leading zero: perso01.png up to perso09.png, then perso10.png.
    for (int n = 1; n <= 10; ++n)
        cases.push_back({std::string("perso") + (n < 10 ? "0" : "") + std::to_string(n) + ".png",
                         128, 128, true, writePortraits});
    return cases;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A failed load gives a null Surface, which callers must check before reading pixels; the deleter
// is not run on null.
Surface load(GeneratedAssets::Writer writer, const std::string& name) {
    return {IMG_Load(GeneratedAssets::path(writer, name).c_str()), &SDL_FreeSurface};
}

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba pixelAt(SDL_Surface* surface, int x, int y) {
    // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width times pixel
    // size.
    const uint8_t* at = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel;
    // A 3-byte pixel has no integer type of its own, so it is put together lowest byte first:
    // bytes 0x10, 0x20, 0x30 become 0x302010. The format's masks then pick out the channels.
    uint32_t pixel = surface->format->BytesPerPixel == 4
                         ? *reinterpret_cast<const uint32_t*>(at)
                         : uint32_t(at[0] | at[1] << 8 | at[2] << 16);
    Rgba c;
    // For a format without alpha SDL reports 255, so opaque pictures can be compared on all four
    // channels.
    SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

uint8_t alphaAt(SDL_Surface* surface, int x, int y) {
    return pixelAt(surface, x, y).a;
}

// The game's own reader must see the same picture as SDL_image.
void expectGameReaderAgrees(const std::string& path, SDL_Surface* surface) {
    Image image;
    std::string error;
    // A failed assertion here returns from this helper only; the caller's loop goes on to the next
    // picture. The size checks below must come before the pixel loop, which indexes both pictures
    // with the same bounds.
    ASSERT_TRUE(loadPng(path, image, 0, &error)) << error;
    ASSERT_EQ(image.width, surface->w);
    ASSERT_EQ(image.height, surface->h);
    int differing = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The reader's pixels are 4 bytes each with no row padding, whatever the file holds:
            // in a picture 64 wide, pixel (2, 1) starts at byte (64 + 2) * 4 = 264.
            const uint8_t* ours = &image.pixels[(size_t(y) * image.width + x) * 4];
            Rgba theirs = pixelAt(surface, x, y);
            // Differences are counted, so a wrong picture gives one failure with its extent
            // instead of one for each pixel.
            differing += ours[0] != theirs.r || ours[1] != theirs.g || ours[2] != theirs.b ||
                         ours[3] != theirs.a;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace

TEST(GeneratedPictures, LoadWithTheirSizeAndChannelsInBothReaders) {
    for (const PictureCase& c : pictureCases()) {
        SCOPED_TRACE(c.name);
        Surface surface = load(c.writer, c.name);
        ASSERT_NE(surface, nullptr) << IMG_GetError();
        EXPECT_EQ(surface->w, c.width);
        EXPECT_EQ(surface->h, c.height);
        EXPECT_EQ(surface->format->BytesPerPixel, c.alpha ? 4 : 3);
        expectGameReaderAgrees(GeneratedAssets::path(c.writer, c.name), surface.get());
    }
}

TEST(GeneratedPictures, SpritesAreCutOutByTheirAlpha) {
    // The top right corner lies outside every badge, tile, portrait disc and
    // the cursor's arrow.
    for (const PictureCase& c : pictureCases()) {
        if (!c.alpha)
            continue;
        SCOPED_TRACE(c.name);
        Surface surface = load(c.writer, c.name);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(alphaAt(surface.get(), c.width - 1, 0), 0);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The hint marks are hollow, so their middle must be clear where other sprites are
        // solid.
        bool hintMark = c.name.rfind("hint_", 0) == 0;
        EXPECT_EQ(alphaAt(surface.get(), c.width / 2, c.height / 2), hintMark ? 0 : 255);
    }
}

// The hint's marks go over a die: their stroke is solid, and what lies
// within it stays clear, the whole of a die turned corner on in the ring
// (the game draws the ring 2.6 half-sides of a die wide: a corner reaches
// 17.4 pixels from the middle of the picture).
TEST(GeneratedPictures, HintMarksLeaveTheDieSeen) {
    struct Case {
        const char* name;
        // Ring: (56, 32) lies 24 pixels right of the middle (32, 32), on the stroke; (44, 44) lies
        // 12 across and 12 down, about 17 pixels out, close to where a die's corner reaches.
        // Frame: the stroke is sampled 3 pixels from the left edge and the clear inside at 8.
        int strokeX, strokeY, clearX, clearY;
    } cases[] = {{"hint_ring.png", 56, 32, 44, 44}, {"hint_frame.png", 3, 32, 8, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface = load(writePictures, c.name);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(alphaAt(surface.get(), c.strokeX, c.strokeY), 255);
        EXPECT_EQ(alphaAt(surface.get(), c.clearX, c.clearY), 0);
    }
}

TEST(GeneratedPictures, GuiModelsHaveAPicturePerState) {
    // Eleven models in four states make 44 pictures; the state is part of the file name, as in
    // panel_over.png.
    for (const char* model :
         {"button_wide", "button_square", "button_round", "button_die", "arrow_left", "arrow_right",
          "panel", "backdrop", "grid_cell", "grid_column", "text_field"})
        for (const char* state : {"normal", "over", "press", "pressed"}) {
            std::string name = std::string("gui/") + model + "_" + state + ".png";
            SCOPED_TRACE(name);
            Surface surface = load(writeGuiModels, name);
            ASSERT_NE(surface, nullptr) << IMG_GetError();
            // The pictures are square whatever the shape of the model, even for long ones such as
            // button_wide.
            EXPECT_EQ(surface->w, 256);
            EXPECT_EQ(surface->h, 256);
            expectGameReaderAgrees(GeneratedAssets::path(writeGuiModels, name), surface.get());
        }
}
