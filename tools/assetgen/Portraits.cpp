// perso01.png .. perso10.png: ten friendly player portraits, each a head
// and shoulders on a coloured disc, told apart by skin, hair, clothes and
// an accessory.
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Palette.h"

#include <cmath>
#include <cstdio>

namespace {

// drawBackHair and drawFrontHair both read the style. Short has no back part, and a style without
// its own case in drawFrontHair gets the common fringe, so a new one needs a branch in
// drawBackHair only if hair should show behind the head.
enum class Hair { Bob, Short, Long, Spiky, Bald, Curly, Bun, Ponytail };
enum class Extra { None, Freckles, Beard, Earrings, Glasses, GlassesMoustache, Beanie, Cap, Bow };

// hair also colours the brows, the beard and the moustache, and for Bald the tufts at the sides.
// grin picks between an open mouth with teeth and a closed line.
struct Character {
    Colour background, skin, hair, shirt;
    Hair style;
    Extra extra;
    bool grin;
};

// The position sets the file number, so reordering changes which picture is which; writePortraits
// counts on exactly ten entries.
const Character kCharacters[10] = {
    {palette::teal, rgb(0xf6d3b3), rgb(0xa8441e), rgb(0x3f9b4a), Hair::Bob, Extra::Freckles, true},
    {palette::gold, rgb(0xe9b98f), rgb(0x2a1d17), rgb(0x3a64c8), Hair::Short, Extra::Beard, false},
    {palette::sky, rgb(0xf8d9c0), rgb(0xf2cf6b), palette::coral, Hair::Long, Extra::Earrings, true},
    {palette::violet, rgb(0xeec39d), rgb(0x6b3f1f), rgb(0xf08a24), Hair::Spiky, Extra::None, true},
    {rgb(0x58b368), rgb(0xf1c7a8), rgb(0xc9c9c9), palette::pip, Hair::Bald, Extra::GlassesMoustache,
     false},
    {palette::coral, rgb(0x8d5a3b), rgb(0x1c1414), rgb(0xf5c542), Hair::Curly, Extra::None, true},
    {rgb(0xa9c7e8), rgb(0xb07a52), rgb(0x2b1b12), palette::teal, Hair::Short, Extra::Beanie, true},
    {rgb(0xf2a7c3), rgb(0xf3d0b8), rgb(0xdedede), rgb(0xa98bd8), Hair::Bun, Extra::Glasses, false},
    {rgb(0xf39c4a), rgb(0xf5cfae), rgb(0xc0501d), rgb(0x4aa35a), Hair::Short, Extra::Cap, true},
    {rgb(0x9be3c9), rgb(0xf9e0cc), rgb(0x1f1a2e), rgb(0x7a3fb0), Hair::Ponytail, Extra::Bow, false},
};

// Adds an ellipse to the path without drawing it. The new sub-path avoids a line from the last
// point, so several can be filled together, as the tufts of Bald are. The scale is undone before
// returning, so a later stroke is not stretched.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path; the centre and radius place only the light, not the shape. The bright
// spot sits up and to the left, half a radius from the centre, and beyond the radius cairo carries
// on with the dark tone.
void fillShaded(cairo_t* cr, Colour c, double cx, double cy, double radius) {
    cairo_pattern_t* light = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.4,
                                                         radius * 0.1, cx, cy, radius);
    Colour bright = mix(c, palette::white, 0.25), dark = shade(c, 0.8);
    cairo_pattern_add_color_stop_rgb(light, 0, bright.r, bright.g, bright.b);
    cairo_pattern_add_color_stop_rgb(light, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// Hair behind the head (long styles), drawn before the face.
void drawBackHair(cairo_t* cr, const Character& who) {
    if (who.style == Hair::Long) {
        roundedRectangle(cr, 28, 30, 72, 78, 30);
        fillShaded(cr, who.hair, 64, 60, 50);
    } else if (who.style == Hair::Bob) {
        roundedRectangle(cr, 30, 26, 68, 62, 26);
        fillShaded(cr, who.hair, 64, 50, 44);
    } else if (who.style == Hair::Curly) {
        for (int i = 0; i < 12; ++i) {
            // Twelve curls run from 162 to 378 degrees, which passes over the top of the head
            // because y grows downwards. They share one shading centre and radius, so they read as
            // a single mass.
            double a = M_PI * (0.9 + 1.2 * i / 11);
            cairo_arc(cr, 64 + 36 * std::cos(a), 56 + 34 * std::sin(a), 13, 0, 2 * M_PI);
            fillShaded(cr, who.hair, 64, 50, 50);
        }
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k) {
                cairo_arc(cr, 64 + side * 34, 60 + k * 11, 11, 0, 2 * M_PI);
                fillShaded(cr, who.hair, 64, 50, 50);
            }
    } else if (who.style == Hair::Ponytail) {
        // Reaches x = 108, past the right ear's edge at 99, so the tail stays visible after the
        // head is painted.
        ellipse(cr, 96, 52, 12, 22);
        fillShaded(cr, who.hair, 96, 52, 22);
    } else if (who.style == Hair::Bun) {
        cairo_arc(cr, 64, 20, 14, 0, 2 * M_PI);
        fillShaded(cr, who.hair, 64, 20, 14);
    }
}

void drawFrontHair(cairo_t* cr, const Character& who) {
    switch (who.style) {
    case Hair::Bald:
        ellipse(cr, 35, 56, 5, 11);
        ellipse(cr, 93, 56, 5, 11);
        setColour(cr, who.hair);
        cairo_fill(cr);
        return;
    case Hair::Spiky:
        cairo_move_to(cr, 32, 52);
        // Even steps are valleys at y = 32 and odd ones are tips: i = 1, 3, 5, 7 gives 17, 14, 20,
        // 17, so the spikes look uneven.
        for (int i = 0; i <= 8; ++i)
            cairo_line_to(cr, 32 + i * 8, i % 2 ? 14 + (i % 3) * 3 : 32);
        cairo_line_to(cr, 96, 52);
        cairo_curve_to(cr, 90, 34, 38, 34, 32, 52);
        break;
    default:
        // A fringe over the top of the forehead.
        cairo_move_to(cr, 33, 56);
        cairo_curve_to(cr, 30, 14, 98, 14, 95, 56);
        cairo_curve_to(cr, 86, 40, 70, 34, 62, 40);
        cairo_curve_to(cr, 52, 34, 40, 42, 33, 56);
        break;
    }
    cairo_close_path(cr);
    fillShaded(cr, who.hair, 60, 30, 40);
}

void drawFace(cairo_t* cr, const Character& who) {
    Colour dark = palette::ink;
    for (int side = -1; side <= 1; side += 2) {
        double x = 64 + side * 12;
        ellipse(cr, x, 60, 5, 6.5);
        setColour(cr, palette::white);
        cairo_fill(cr);
        // Pupil and glint are shifted the same way for both eyes, not mirrored, so both look in
        // one direction.
        cairo_arc(cr, x + 0.8, 61, 3.4, 0, 2 * M_PI);
        setColour(cr, dark);
        cairo_fill(cr);
        cairo_arc(cr, x + 2, 59.5, 1.2, 0, 2 * M_PI);
        setColour(cr, palette::white);
        cairo_fill(cr);
        cairo_move_to(cr, x - 6, 50 - (side > 0 ? 0 : 1));
        cairo_curve_to(cr, x - 3, 47, x + 3, 47, x + 6, 50);
        cairo_set_line_width(cr, 2.2);
        // This cap stays set, so the nose, the closed mouth and the strokes in drawExtra get round
        // ends too.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, shade(who.hair, 0.7));
        cairo_stroke(cr);
        ellipse(cr, x + side * 5, 73, 6, 3.5);
        setColour(cr, rgb(0xff6b6b, 0.3));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 62, 67);
    cairo_curve_to(cr, 64, 71, 66, 71, 67, 69);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, shade(who.skin, 0.7));
    cairo_stroke(cr);
    if (who.grin) {
        cairo_move_to(cr, 54, 76);
        cairo_curve_to(cr, 58, 88, 70, 88, 74, 76);
        cairo_close_path(cr);
        setColour(cr, rgb(0x8c2a2a));
        cairo_fill_preserve(cr);
        // The teeth are a plain rectangle cut to the mouth's shape. Restoring, rather than
        // resetting the clip, brings back the disc clip set by drawPortrait.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 50, 74, 30, 4);
        setColour(cr, palette::white);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        cairo_move_to(cr, 55, 78);
        cairo_curve_to(cr, 59, 84, 69, 84, 73, 78);
        cairo_set_line_width(cr, 2.4);
        setColour(cr, rgb(0x8c2a2a));
        cairo_stroke(cr);
    }
}

void drawExtra(cairo_t* cr, const Character& who) {
    cairo_set_line_width(cr, 2.4);
    switch (who.extra) {
    case Extra::Freckles:
        for (int i = 0; i < 6; ++i) {
            // i / 3 picks the cheek and i % 3 the spot: x is 52, 55, 58 on one and 73, 76, 79 on
            // the other, with y switching between 68 and 70.
            cairo_arc(cr, 52 + (i % 3) * 3 + (i / 3) * 21, 68 + (i % 2) * 2, 0.9, 0, 2 * M_PI);
            setColour(cr, rgb(0xa0522d, 0.7));
            cairo_fill(cr);
        }
        break;
    case Extra::Beard:
        cairo_move_to(cr, 34, 62);
        cairo_curve_to(cr, 36, 104, 92, 104, 94, 62);
        cairo_curve_to(cr, 88, 80, 80, 74, 64, 74);
        cairo_curve_to(cr, 48, 74, 40, 80, 34, 62);
        fillShaded(cr, who.hair, 64, 80, 30);
        // The beard has covered the mouth from drawFace, so a new one is drawn on top of it.
        cairo_move_to(cr, 56, 82);
        cairo_curve_to(cr, 60, 86, 68, 86, 72, 82);
        setColour(cr, rgb(0x8c2a2a));
        cairo_stroke(cr);
        break;
    case Extra::Earrings:
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, 64 + side * 31, 76, 3.5, 0, 2 * M_PI);
            setColour(cr, palette::gold);
            cairo_fill(cr);
        }
        break;
    case Extra::GlassesMoustache:
        cairo_move_to(cr, 50, 75);
        cairo_curve_to(cr, 56, 68, 62, 72, 64, 73);
        cairo_curve_to(cr, 66, 72, 72, 68, 78, 75);
        cairo_curve_to(cr, 70, 73, 66, 76, 64, 76);
        cairo_curve_to(cr, 62, 76, 58, 73, 50, 75);
        setColour(cr, who.hair);
        cairo_fill(cr);
        // The moustache comes with glasses, so the next case draws them.
        [[fallthrough]];
    case Extra::Glasses:
        for (int side = -1; side <= 1; side += 2)
            cairo_arc(cr, 64 + side * 12, 60, 8.5, 0, 2 * M_PI);
        setColour(cr, rgb(0xffffff, 0.25));
        cairo_fill_preserve(cr);
        setColour(cr, palette::ink);
        cairo_stroke(cr);
        cairo_move_to(cr, 60, 59);
        cairo_line_to(cr, 68, 59);
        cairo_stroke(cr);
        break;
    case Extra::Beanie:
        cairo_move_to(cr, 30, 46);
        cairo_curve_to(cr, 28, 4, 100, 4, 98, 46);
        cairo_close_path(cr);
        fillShaded(cr, palette::coral, 60, 24, 40);
        // The band hides the crown's straight lower edge at y = 46.
        roundedRectangle(cr, 28, 38, 72, 12, 5);
        setColour(cr, shade(palette::coral, 0.8));
        cairo_fill(cr);
        cairo_arc(cr, 64, 10, 7, 0, 2 * M_PI);
        setColour(cr, palette::ivory);
        cairo_fill(cr);
        break;
    case Extra::Cap:
        cairo_move_to(cr, 32, 42);
        cairo_curve_to(cr, 30, 8, 98, 8, 96, 42);
        cairo_close_path(cr);
        fillShaded(cr, rgb(0x3a64c8), 60, 24, 40);
        ellipse(cr, 80, 42, 24, 6);
        setColour(cr, rgb(0x2a4aa0));
        cairo_fill(cr);
        break;
    case Extra::Bow:
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 88, 26);
            cairo_line_to(cr, 88 + side * 13, 17);
            cairo_line_to(cr, 88 + side * 13, 35);
            cairo_close_path(cr);
            setColour(cr, palette::coral);
            cairo_fill(cr);
        }
        cairo_arc(cr, 88, 26, 4, 0, 2 * M_PI);
        setColour(cr, shade(palette::coral, 0.8));
        cairo_fill(cr);
        break;
    case Extra::None:
        break;
    }
}

// Paints back to front: back hair, shirt, neck, ears, head, face, front hair, extra. Ears go
// before the head so that it hides their inner parts, and the extra goes last so that hats cover
// the fringe.
void drawPortrait(cairo_t* cr, const Character& who) {
    cairo_arc(cr, 64, 64, 62, 0, 2 * M_PI);
    fillShaded(cr, who.background, 64, 64, 70);
    // The fill used up the path, so the disc is traced again as a clip. It cuts off the shoulders,
    // whose ellipse runs down to y = 172 on a canvas of 128.
    cairo_arc(cr, 64, 64, 62, 0, 2 * M_PI);
    cairo_clip(cr);
    drawBackHair(cr, who);
    ellipse(cr, 64, 132, 52, 40);
    fillShaded(cr, who.shirt, 64, 120, 50);
    roundedRectangle(cr, 55, 80, 18, 20, 6);
    setColour(cr, shade(who.skin, 0.85));
    cairo_fill(cr);
    cairo_move_to(cr, 52, 96);
    cairo_curve_to(cr, 58, 106, 70, 106, 76, 96);
    setColour(cr, shade(who.skin, 0.85));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, 64 + side * 30, 64, 5, 7);
        setColour(cr, shade(who.skin, 0.92));
        cairo_fill(cr);
    }
    ellipse(cr, 64, 60, 29, 33);
    fillShaded(cr, who.skin, 64, 60, 36);
    drawFace(cr, who);
    drawFrontHair(cr, who);
    drawExtra(cr, who);
    // The rim spans radius 60 to 63, past the clip at 62, so the clip has to go first.
    cairo_reset_clip(cr);
    cairo_arc(cr, 64, 64, 61.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::white);
    cairo_stroke(cr);
}

} // namespace

void writePortraits(const std::string& dir) {
    for (int i = 0; i < 10; ++i) {
        // A new canvas for each portrait means no clip or line setting carries over.
        Canvas canvas(128, 128);
        drawPortrait(canvas.cr(), kCharacters[i]);
        char name[32];
        // i = 0 gives /perso01.png and i = 9 gives /perso10.png, 13 bytes with the terminator,
        // which fits the buffer.
        std::snprintf(name, sizeof name, "/perso%02d.png", i + 1);
        canvas.save(dir + name);
    }
}
