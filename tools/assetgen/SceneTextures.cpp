#include "tools/assetgen/SceneTextures.h"

#include "tools/assetgen/DieFace.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Wood grain: long, gently bent growth lines along x with fine fibres
// between them, 0..1 (1 light); tiles when the canvas spans whole periods.
double grain(const Noise& noise, double x, double y, int periodX, int periodY) {
    double bend = noise.fractal(x, y * 0.5, periodX, periodY, 3);
    double lines = std::pow(std::abs(std::sin((y * 7 + bend * 1.6) * 3.14159)), 6);
    double fibre = noise.value(x * 16, y * 48, periodX * 16, periodY * 48);
    return std::clamp(0.85 - 0.55 * lines + 0.3 * (fibre - 0.5), 0.0, 1.0);
}

} // namespace

void writeDieTexture(const std::string& path) {
    const int size = 512;
    Canvas canvas(size, size, Alpha::Opaque);
    cairo_t* cr = canvas.cr();
    setColour(cr, palette::ivory);
    cairo_paint(cr);
    const double cell = double(size) / kDieAtlasColumns;
    for (int face = 1; face <= 6; ++face) {
        double x = ((face - 1) % kDieAtlasColumns) * cell,
               y = ((face - 1) / kDieAtlasColumns) * cell;
        // A faint darkening towards the cell's rim, which lies on the
        // rounded edges of the die.
        cairo_pattern_t* edge = cairo_pattern_create_radial(
            x + cell / 2, y + cell / 2, cell * 0.35, x + cell / 2, y + cell / 2, cell * 0.72);
        cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(edge, 1, 0.45, 0.35, 0.2, 0.22);
        cairo_rectangle(cr, x, y, cell, cell);
        cairo_set_source(cr, edge);
        cairo_fill(cr);
        cairo_pattern_destroy(edge);
        const double flat = cell * 0.09;
        drawPips(cr, x + flat, y + flat, cell - 2 * flat, face);
    }
    canvas.save(path);
}

void writeTrayTexture(const std::string& path) {
    const int size = 512;
    Canvas canvas(size, size, Alpha::Opaque);
    Noise noise(11);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            if (v < 0.5) {
                // Felt: fine fuzz, darker towards the rim of the floor.
                double dx = (u - 0.5) / 0.47, dz = (v - 0.25) / 0.235;
                double rim = std::min(1.0, std::sqrt(dx * dx + dz * dz));
                double fuzz = noise.fractal(u * 64, v * 64, 64, 64, 3);
                Colour c = mix(mix(palette::felt, rgb(0x2a9a74), 0.35), palette::feltDark,
                               rim * rim * 0.8);
                canvas.setPixel(x, y, shade(c, 0.88 + 0.24 * fuzz));
            } else {
                double g = grain(noise, u * 2, v * 3, 2, 3);
                canvas.setPixel(x, y, mix(palette::woodDark, palette::woodLight, 0.15 + 0.75 * g));
            }
        }
    canvas.markDirty();
    // A gold ring printed on the felt, just inside the dice's wall.
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, size * 0.5, size * 0.25);
    cairo_scale(cr, size * 0.47, size * 0.235);
    cairo_arc(cr, 0, 0, 0.9, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, mix(palette::gold, palette::felt, 0.35));
    cairo_stroke(cr);
    canvas.save(path);
}

void writeTableTexture(const std::string& path) {
    const int size = 512, planks = 6;
    Canvas canvas(size, size, Alpha::Opaque);
    Noise noise(23);
    Random random(5);
    double tones[planks], offsets[planks];
    for (int p = 0; p < planks; ++p) {
        tones[p] = random.uniform(0.75, 1.05);
        offsets[p] = random.uniform(0, 8);
    }
    const Colour dark = shade(palette::woodDark, 0.7), light = shade(palette::wood, 0.85);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            int plank = static_cast<int>(v * planks);
            double within = v * planks - plank;
            double g = grain(noise, u * 4 + offsets[plank], within + plank, 4, planks);
            Colour c = shade(mix(dark, light, 0.1 + 0.8 * g), tones[plank]);
            double gap = std::min(within, 1 - within) * size / planks;
            if (gap < 2.5)
                c = shade(c, 0.35 + 0.25 * gap);
            canvas.setPixel(x, y, c);
        }
    canvas.markDirty();
    canvas.save(path);
}

void writeSkyTexture(const std::string& path) {
    const int size = 512;
    Canvas canvas(size, size, Alpha::Opaque);
    Noise clouds(31), tint(37);
    for (int y = 0; y < size; ++y) {
        double v = (y + 0.5) / size;
        // Clouds gather around the horizon and thin out towards the poles,
        // where the picture is squeezed together.
        double band = std::pow(std::sin(v * 3.14159), 3);
        Colour base = mix(palette::night, palette::nightLight,
                          0.6 * std::exp(-std::pow((v - 0.55) / 0.2, 2)));
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size;
            double density = clouds.fractal(u * 6, v * 6, 6, 6, 5);
            density = std::clamp((density - 0.42) * 2.2, 0.0, 1.0) * band;
            double hue = tint.fractal(u * 3, v * 3, 3, 3, 3);
            Colour cloud =
                mix(palette::violet, palette::teal, std::clamp((hue - 0.35) * 3, 0.0, 1.0));
            canvas.setPixel(x, y,
                            mix(base, mix(cloud, palette::white, density * 0.25), density * 0.75));
        }
    }
    canvas.markDirty();
    cairo_t* cr = canvas.cr();
    Random random(41);
    for (int i = 0; i < 260; ++i) {
        double x = random.uniform(0, size), y = random.uniform(size * 0.08, size * 0.92);
        double r = random.uniform(0.5, 1.6);
        setColour(cr, rgb(0xffffff, random.uniform(0.4, 0.95)));
        // A row of the picture wraps a circle of the dome that shrinks with
        // the latitude: widen each star by as much, so that it shows round
        // on the dome instead of as a streak towards the pole.
        double latitude = 3.14159265 * (0.5 - y / size);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1 / std::cos(latitude), 1);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    canvas.save(path);
}
