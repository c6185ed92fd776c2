// The intro logo's pictures: three environment maps that make the tubes
// glow warm, cool and white (looked up by the tube's normal, so the picture
// is a lit sphere seen from the front), the gradient of the light rays and
// the cross-section of a lightning bolt. The logo draws them additively, so
// black is transparent.
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

struct Glow {
    Colour sky, horizon, ground, highlight;
};

void writeEnvironment(const std::string& path, const Glow& glow) {
    const int size = 128;
    Canvas canvas(size, size, Alpha::Opaque);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double nx = (x + 0.5) / size * 2 - 1, ny = (y + 0.5) / size * 2 - 1;
            double r2 = std::min(1.0, nx * nx + ny * ny);
            // A bright sky above a sharp horizon and a darker ground, like
            // chrome; a hot spot up left; the rim darkens.
            double horizon = std::tanh((ny - 0.1 * nx) * 6);
            Colour c = horizon < 0 ? mix(glow.horizon, glow.sky, -horizon)
                                   : mix(glow.horizon, glow.ground, horizon);
            double spot = std::exp(-(std::pow(nx + 0.35, 2) + std::pow(ny + 0.4, 2)) / 0.05);
            c = mix(c, glow.highlight, std::min(1.0, spot));
            canvas.setPixel(x, y, shade(c, 1 - 0.45 * r2 * r2));
        }
    canvas.markDirty();
    canvas.save(path);
}

void writeRays(const std::string& path) {
    const int size = 128;
    Canvas canvas(size, size, Alpha::Opaque);
    Noise streaks(53);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
            double distance = std::sqrt(dx * dx + dy * dy) * 2;
            double angle = std::atan2(dy, dx) / (2 * M_PI) + 0.5;
            double rays = 0.65 + 0.35 * streaks.fractal(angle * 24, 0, 24, 1, 2);
            double light = std::pow(std::max(0.0, 1 - distance), 1.6) * rays;
            canvas.setPixel(x, y, shade(mix(palette::goldLight, palette::white, light), light));
        }
    canvas.markDirty();
    canvas.save(path);
}

void writeThunder(const std::string& path) {
    const int size = 64;
    Canvas canvas(size, size, Alpha::Opaque);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double across = std::abs((x + 0.5) / size * 2 - 1);
            double core = std::exp(-across * across / 0.01),
                   halo = std::exp(-across * across / 0.12) * (1 - across);
            Colour c = mix(shade(rgb(0x7f8cff), halo), palette::white, core);
            canvas.setPixel(x, y, c);
        }
    canvas.markDirty();
    canvas.save(path);
}

} // namespace

void writeLogoTextures(const std::string& dir) {
    writeEnvironment(dir + "/logo/env.png",
                     {rgb(0xfff1c1), rgb(0xf59e2e), rgb(0x7a2410), palette::white});
    writeEnvironment(dir + "/logo/env1.png",
                     {rgb(0xd8f4ff), rgb(0x3aa6e8), rgb(0x10265e), palette::white});
    writeEnvironment(dir + "/logo/env2.png",
                     {palette::white, rgb(0xc8ccd8), rgb(0x5a5f70), palette::white});
    writeRays(dir + "/logo/light.png");
    writeThunder(dir + "/logo/thunder.png");
}
