/*
 * Draws die faces with Cairo at any size: drawDieTile paints a shadow, a shaded body and its
 * outline, then hands the inset square to drawPips, which can also be called alone to put pips on
 * another background. Pip positions come from a table in unit coordinates and are scaled to the
 * square, and drawPip shades each one as a hollow.
 */
#include "tools/assetgen/DieFace.h"

#include "tools/assetgen/Palette.h"

#include <cmath>

namespace {

// Only the first count entries of at are used; the others stay zero.
struct PipLayout {
    int count;
    double at[6][2];
};

// Pip centres in the unit square, image rows downwards.
const PipLayout layouts[6] = {
    {1, {{0.5, 0.5}}},
    {2, {{0.27, 0.27}, {0.73, 0.73}}},
    {3, {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}}},
    {4, {{0.27, 0.27}, {0.73, 0.27}, {0.27, 0.73}, {0.73, 0.73}}},
    {5, {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}}},
    {6, {{0.27, 0.23}, {0.73, 0.23}, {0.27, 0.5}, {0.73, 0.5}, {0.27, 0.77}, {0.73, 0.77}}},
};

// The white disc is larger and shifted right and down, so it reaches 1.18 radii below the centre
// but only 0.98 above. The hollow drawn over it hides all but a crescent at the lower right.
void drawPip(cairo_t* cr, double cx, double cy, double radius, Colour colour) {
    // The light catches the lower rim of the hollow...
    cairo_arc(cr, cx + radius * 0.08, cy + radius * 0.1, radius * 1.08, 0, 2 * M_PI);
    setColour(cr, rgb(0xffffff, 0.9));
    cairo_fill(cr);
    // ...and the hollow itself is darker towards its upper edge.
    cairo_pattern_t* hollow = cairo_pattern_create_radial(cx + radius * 0.2, cy + radius * 0.3,
                                                          radius * 0.1, cx, cy, radius);
    Colour light = mix(colour, palette::white, 0.25), dark = shade(colour, 0.55);
    cairo_pattern_add_color_stop_rgb(hollow, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(hollow, 0.75, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(hollow, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, hollow);
    cairo_fill(cr);
    cairo_pattern_destroy(hollow);
}

} // namespace

void drawPips(cairo_t* cr, double x, double y, double size, int face) {
    // face must be from 1 to 6.
    const PipLayout& layout = layouts[face - 1];
    double radius = size * (face == 1 ? 0.13 : 0.085);
    Colour colour = face == 1 ? palette::pipRed : palette::pip;
    for (int i = 0; i < layout.count; ++i)
        drawPip(cr, x + layout.at[i][0] * size, y + layout.at[i][1] * size, radius, colour);
}

void drawDieTile(cairo_t* cr, double x, double y, double size, int face) {
    double inset = size * 0.06, corner = size * 0.2;
    // The shadow has the body's size but lies further right and down. At size 100 the body covers
    // 6 to 94 and the shadow 7.8 to 95.8 across, 9.6 to 97.6 down, still inside the tile.
    roundedRectangle(cr, x + inset * 1.3, y + inset * 1.6, size - 2 * inset, size - 2 * inset,
                     corner);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    roundedRectangle(cr, x + inset, y + inset, size - 2 * inset, size - 2 * inset, corner);
    cairo_pattern_t* body = cairo_pattern_create_radial(
        x + size * 0.35, y + size * 0.3, size * 0.05, x + size * 0.5, y + size * 0.5, size * 0.75);
    cairo_pattern_add_color_stop_rgb(body, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(body, 0.6, palette::ivory.r, palette::ivory.g,
                                     palette::ivory.b);
    cairo_pattern_add_color_stop_rgb(body, 1, palette::ivoryShadow.r, palette::ivoryShadow.g,
                                     palette::ivoryShadow.b);
    cairo_set_source(cr, body);
    // The outline below strokes this same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, size * 0.025);
    setColour(cr, shade(palette::ivoryShadow, 0.8));
    cairo_stroke(cr);
    drawPips(cr, x + inset, y + inset, size - 2 * inset, face);
}
