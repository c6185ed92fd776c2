// The intro on real OpenGL at 1024 x 768: a frame in mid-spin is read back,
// written to logo_midspin.png in the build folder for a look, and checked
// for the glowing tubes of the name and the rays around them.
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "logo/LogoSequence.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 1024, kHeight = 768;

bool writePng(const char* path, const std::vector<uint32_t>& argb, int width, int height) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = argb[static_cast<size_t>(y * width + x)];
            row[static_cast<size_t>(3 * x)] = static_cast<png_byte>(p >> 16);
            row[static_cast<size_t>(3 * x + 1)] = static_cast<png_byte>(p >> 8);
            row[static_cast<size_t>(3 * x + 2)] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

int brightness(uint32_t p) {
    return std::max({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                     static_cast<int>(p & 0xFF)});
}

TEST(LogoOnGl, MidSpinShowsGlowingTubesAndRays) {
    ASSERT_EQ(chdir(DEZZARO_BUILD_DIR), 0);
    GlDevice device;
    Renderer renderer(device);
    renderer.fullScreen = false;
    ASSERT_EQ(renderer.createDevice(kWidth, kHeight, 2), 1) << "no GL window";
    TextureManager textures(renderer);
    std::srand(11);
    LogoSequence logo(renderer);
    logo.setup();
    // One turn done, the camera half way back: long steps first, then
    // ordinary frames so that bolts are alive.
    for (int frame = 0; frame < 28; ++frame)
        ASSERT_FALSE(logo.frame(100, false));
    while (logo.angle() > 360)
        ASSERT_FALSE(logo.frame(16, false));
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    ASSERT_TRUE(device.readBackBuffer(argb, width, height));
    ASSERT_EQ(width, kWidth);
    EXPECT_TRUE(writePng("logo_midspin.png", argb, width, height));

    // The tubes: bright pixels across the middle band of the screen.
    int bright = 0, lit = 0;
    for (int y = kHeight / 3; y < 2 * kHeight / 3; ++y)
        for (int x = 0; x < kWidth; ++x)
            bright += brightness(argb[static_cast<size_t>(y * kWidth + x)]) > 160;
    // The rays and glows: dimmer light above and below the band.
    for (int y = 0; y < kHeight / 4; ++y)
        for (int x = 0; x < kWidth; ++x)
            lit += brightness(argb[static_cast<size_t>(y * kWidth + x)]) > 24;
    EXPECT_GT(bright, kWidth * kHeight / 3 / 100) << "tubes";
    EXPECT_GT(lit, kWidth * kHeight / 4 / 100) << "rays";
    logo.teardown();
}

// The rays and the near glow drawn at half size and added to the frame
// against both drawn straight to the screen, at mid-spin and late in the
// spin, where the rays have shrunk (at its end they are gone): the frames
// differ little on average. Both are written for a look side by side
// (logo_rays_full_*.png and logo_rays_half_*.png).
TEST(LogoOnGl, HalfSizeRaysAndGlowLookAsFullSizeOnes) {
    ASSERT_EQ(chdir(DEZZARO_BUILD_DIR), 0);
    GlDevice device;
    Renderer renderer(device);
    renderer.fullScreen = false;
    ASSERT_EQ(renderer.createDevice(kWidth, kHeight, 2), 1) << "no GL window";
    TextureManager textures(renderer);
    const char* const shots[] = {"midspin", "late_spin"};
    const float shotAngles[] = {360, 40};
    std::vector<uint32_t> frames[2][2];
    for (int half = 0; half < 2; ++half) {
        std::srand(11);
        LogoSequence logo(renderer);
        logo.raysAtHalfSize = half == 1;
        logo.setup();
        if (half == 1) {
            ASSERT_NE(logo.raysTarget(), nullptr) << "no framebuffer objects";
        }
        for (int shot = 0; shot < 2; ++shot) {
            // Long steps: the frames are the same in both runs all the same.
            while (logo.angle() > shotAngles[shot])
                ASSERT_FALSE(logo.frame(100, false));
            int width = 0, height = 0;
            ASSERT_TRUE(device.readBackBuffer(frames[half][shot], width, height));
            ASSERT_EQ(width * height, kWidth * kHeight);
            const std::string name =
                std::string("logo_rays_") + (half ? "half_" : "full_") + shots[shot] + ".png";
            EXPECT_TRUE(writePng(name.c_str(), frames[half][shot], width, height));
        }
        logo.teardown();
    }
    for (int shot = 0; shot < 2; ++shot) {
        double sum = 0;
        for (size_t i = 0; i < frames[0][shot].size(); ++i)
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>((frames[0][shot][i] >> shift) & 0xFF) -
                                static_cast<int>((frames[1][shot][i] >> shift) & 0xFF));
        const double mean = sum / (3.0 * static_cast<double>(frames[0][shot].size()));
        EXPECT_LT(mean, 3.0) << shots[shot] << ": mean absolute difference in 1/255";
        EXPECT_GT(mean, 0.0) << shots[shot] << ": the half-size rays were drawn";
        std::printf("%s: mean absolute difference %.3f / 255\n", shots[shot], mean);
    }
}

} // namespace
