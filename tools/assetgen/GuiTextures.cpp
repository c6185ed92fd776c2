/*
 * Paints one state picture of a menu model with cairo and saves it as a file. writeGuiTexture
 * scales a square canvas to menu units and hands its context to the painter chosen by style. A
 * painter fills the whole shape first and lays smaller shapes over it, so the order of its calls
 * decides what stays visible. The state number picks colours and rims, and it indexes four-entry
 * tables in several painters, so it must be 0..3.
 */
#include "tools/assetgen/GuiTextures.h"

#include "tools/assetgen/DieFace.h"
#include "tools/assetgen/Palette.h"

#include <cmath>

namespace {

const int kSize = 256;

struct Look {
    Colour top, bottom, rim;
    // In menu units, because the context is scaled when the rim is stroked: on a 240 x 44 button a
    // rim of 2 covers about 2 pixels at the sides and 12 at the top.
    double rimWidth;
};

// Buttons are deep blue and glossy; the pointer brightens them and puts a
// gold rim on, a press darkens them, the pressed (switched-on) state is gold.
Look buttonLook(int state) {
    // State 2 has its darker colour on top, the reverse of states 0 and 1, which makes the face
    // look pushed in.
    switch (state) {
    case 1:
        return {rgb(0x5b7fe0), rgb(0x2c4596), palette::gold, 3};
    case 2:
        return {rgb(0x1c2c66), rgb(0x34509f), palette::goldLight, 3};
    case 3:
        return {palette::goldLight, rgb(0xd98a1c), palette::white, 2.5};
    default:
        return {rgb(0x4566c4), rgb(0x22336e), rgb(0x8fa8ff), 2};
    }
}

// Lays a white sheen over the upper part, fading from alpha 0.35 to 0.04. The shape reaches a
// little below the gradient's end, where cairo's default padding holds the last alpha.
void gloss(cairo_t* cr, double width, double height, double radius, double inset) {
    roundedRectangle(cr, inset, inset, width - 2 * inset, height * 0.48, radius);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, inset, 0, height * 0.5);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
}

// The dark base stays visible as a band round the edge, and its outermost colour runs down the
// sides of the slab. The inner radius shrinks by the same amount as the inset, so the corners stay
// concentric: bevel 4 and radius 14 give an inset of 2.4 and a radius of 11.6.
void drawButton(cairo_t* cr, int state, double w, double h, double radius, double bevel) {
    Look look = buttonLook(state);
    roundedRectangle(cr, 0, 0, w, h, radius);
    setColour(cr, shade(look.bottom, 0.7));
    cairo_fill(cr);
    roundedRectangle(cr, bevel * 0.6, bevel * 0.6, w - bevel * 1.2, h - bevel * 1.2,
                     radius - bevel * 0.6);
    // The path has to survive this fill, because the rim is stroked along the same outline.
    fillVertical(cr, 0, h, look.top, look.bottom);
    cairo_set_line_width(cr, look.rimWidth);
    setColour(cr, look.rim);
    cairo_stroke(cr);
    if (state != 2)
        gloss(cr, w, h, radius - bevel, bevel * 1.2);
}

// A rounded triangle pointing left (-1) or right (+1), as the arrow models
// are built: a triangle grown by the corner radius.
void drawArrow(cairo_t* cr, int state, double w, double h, double radius, double bevel,
               int direction) {
    Look look = buttonLook(state);
    // The same core triangle as in buildMesh, so painted and modelled corners coincide: a width of
    // 40 and a radius of 6 put the tip 14 from the centre.
    const double tip = w / 2 - radius, spread = h / 2 - radius;
    // Grows the triangle by the given amount: the stroke is twice that wide and centred on the
    // edge, so half of it lies outside, and the round joins make the corner arcs. The fill then
    // needs the path that the stroke preserved.
    auto layer = [&](double grow) {
        cairo_move_to(cr, w / 2 + direction * tip, h / 2);
        cairo_line_to(cr, w / 2 - direction * tip, h / 2 - spread);
        cairo_line_to(cr, w / 2 - direction * tip, h / 2 + spread);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2 * grow);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    };
    setColour(cr, shade(look.bottom, 0.7));
    layer(radius);
    setColour(cr, look.rim);
    layer(radius - bevel * 0.6);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(body, 0, look.top.r, look.top.g, look.top.b);
    cairo_pattern_add_color_stop_rgb(body, 1, look.bottom.r, look.bottom.g, look.bottom.b);
    cairo_set_source(cr, body);
    // The layers go from largest to smallest, each covering the middle of the one before. Radius
    // 6, bevel 3 and a rim of 2 give growths of 6, 4.2 and 2.2; the last must stay above zero to
    // keep its corners round.
    layer(radius - bevel * 0.6 - look.rimWidth);
    cairo_pattern_destroy(body);
}

void drawPanel(cairo_t* cr, int state, double w, double h, double radius, double bevel) {
    const double alpha[4] = {0.86, 0.9, 0.9, 0.92};
    // Slightly see-through, so the sky shows behind a menu.
    roundedRectangle(cr, 0, 0, w, h, radius);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
    Colour top = mix(palette::nightLight, palette::sky, state == 1 ? 0.25 : 0.1);
    Colour bottom = state == 2 ? shade(palette::night, 0.8) : palette::night;
    cairo_pattern_add_color_stop_rgba(fill, 0, top.r, top.g, top.b, alpha[state]);
    cairo_pattern_add_color_stop_rgba(fill, 1, bottom.r, bottom.g, bottom.b, alpha[state]);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // The line is 6 wide and centred on this outline, so with bevel 4 it covers 3 to 9 units from
    // the edge and leaves a strip of the fill outside it.
    roundedRectangle(cr, bevel * 1.5, bevel * 1.5, w - bevel * 3, h - bevel * 3, radius - bevel);
    cairo_set_line_width(cr, 6);
    setColour(cr, state == 3 ? palette::goldLight : mix(palette::gold, palette::night, 0.25));
    cairo_stroke(cr);
}

void drawCell(cairo_t* cr, int state, double w, double h, double radius) {
    const Colour faces[4] = {palette::ivory, palette::goldLight, palette::gold, rgb(0xbfeee3)};
    roundedRectangle(cr, 0, 0, w, h, radius);
    fillVertical(cr, 0, h, faces[state], shade(faces[state], 0.88));
    cairo_set_line_width(cr, 1.2);
    setColour(cr, state == 3 ? palette::teal : palette::ivoryShadow);
    cairo_stroke(cr);
}

// A frame: a gold border round a clear middle, where the cells show.
void drawFrame(cairo_t* cr, int state, double w, double h, double radius) {
    const Colour rims[4] = {palette::gold, palette::goldLight, palette::coral, palette::teal};
    roundedRectangle(cr, 0, 0, w, h, radius);
    setColour(cr, rgb(0x141a3a, 0.35));
    cairo_fill(cr);
    // An inset of half the line width puts the border at 0 to 3 units from the edge, so none of it
    // is cut off by the picture.
    roundedRectangle(cr, 1.5, 1.5, w - 3, h - 3, radius - 1);
    cairo_set_line_width(cr, 3);
    setColour(cr, rims[state]);
    cairo_stroke(cr);
}

void drawField(cairo_t* cr, int state, double w, double h, double radius) {
    roundedRectangle(cr, 0, 0, w, h, radius);
    setColour(cr, shade(palette::ivoryShadow, 0.8));
    cairo_fill(cr);
    roundedRectangle(cr, 2, 2, w - 4, h - 4, radius - 1);
    fillVertical(cr, 0, h,
                 state == 2 ? palette::ivoryShadow : mix(palette::ivoryShadow, palette::ivory, 0.5),
                 palette::white);
    cairo_set_line_width(cr, state == 0 ? 1.5 : 3);
    const Colour rims[4] = {shade(palette::ivoryShadow, 0.7), palette::sky, palette::gold,
                            palette::gold};
    setColour(cr, rims[state]);
    cairo_stroke(cr);
}

void drawDie(cairo_t* cr, int state, double w) {
    const Colour tints[4] = {palette::ivory, palette::goldLight, palette::ivoryShadow,
                             palette::gold};
    // A plain square, because dieButton shows the whole picture on each side and its geometry does
    // the rounding; the corners must be painted too.
    cairo_rectangle(cr, 0, 0, w, w);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(w * 0.4, w * 0.35, w * 0.05, w * 0.5, w * 0.5, w * 0.75);
    Colour light = mix(tints[state], palette::white, 0.5);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 1, tints[state].r, tints[state].g, tints[state].b);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    drawPips(cr, w * 0.1, w * 0.1, w * 0.8, 5);
}

} // namespace

void writeGuiTexture(const std::string& path, GuiStyle style, int state, double width,
                     double height, double cornerRadius, double bevel) {
    Canvas canvas(kSize, kSize);
    cairo_t* cr = canvas.cr();
    // Drawn in menu units and stretched over the square picture, so that the
    // picture lies undistorted on the model's front.
    cairo_scale(cr, kSize / width, kSize / height);
    switch (style) {
    case GuiStyle::Button:
        drawButton(cr, state, width, height, cornerRadius, bevel);
        break;
    case GuiStyle::ArrowLeft:
    case GuiStyle::ArrowRight:
        drawArrow(cr, state, width, height, cornerRadius, bevel,
                  style == GuiStyle::ArrowLeft ? -1 : 1);
        break;
    case GuiStyle::Panel:
        drawPanel(cr, state, width, height, cornerRadius, bevel);
        break;
    case GuiStyle::Cell:
        drawCell(cr, state, width, height, cornerRadius);
        break;
    case GuiStyle::Frame:
        drawFrame(cr, state, width, height, cornerRadius);
        break;
    case GuiStyle::Field:
        drawField(cr, state, width, height, cornerRadius);
        break;
    case GuiStyle::Die:
        drawDie(cr, state, width);
        break;
    }
    canvas.save(path);
}
