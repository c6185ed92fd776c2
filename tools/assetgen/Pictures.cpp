// The flat pictures: the title, the number badges, the held-dice faces, the
// hint's marks and the mouse cursor.
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/DieFace.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

struct Point3 {
    double x, y, z;
};

// cx, cy is the cube's centre and size its edge, in canvas units; yaw and pitch are in radians.
// The three drawn faces point at the viewer only while both angles lie between 0 and a quarter
// turn, since drawCube does not choose faces by angle.
struct CubePose {
    double cx, cy, size, yaw, pitch;
    int top, front, side;
};

// Turns by yaw about the vertical axis first, then tips by pitch about the horizontal one, using
// the yawed z. With y up and z towards the viewer, a positive pitch brings the top into view: (0,
// 1, 0) gets z = sin(pitch).
Point3 rotate(Point3 p, double yaw, double pitch) {
    double x = p.x * std::cos(yaw) - p.z * std::sin(yaw);
    double z = p.x * std::sin(yaw) + p.z * std::cos(yaw);
    double y = p.y * std::cos(pitch) - z * std::sin(pitch);
    z = p.y * std::sin(pitch) + z * std::cos(pitch);
    return {x, y, z};
}

// One face of a die seen in parallel projection: the unit square of the
// face picture is mapped onto the projected parallelogram.
void drawCubeFace(cairo_t* cr, const CubePose& pose, Point3 origin, Point3 u, Point3 v, int face,
                  double light) {
    auto screen = [&pose](Point3 p) {
        Point3 r = rotate(p, pose.yaw, pose.pitch);
        return std::array<double, 2>{pose.cx + r.x * pose.size, pose.cy - r.y * pose.size};
    };
    // Faces are drawn a little inside their edges, so the darker body shows
    // between them like a rounded edge.
    const double inset = 0.05;
    Point3 start{origin.x + (u.x + v.x) * inset, origin.y + (u.y + v.y) * inset,
                 origin.z + (u.z + v.z) * inset};
    auto p0 = screen(start);
    auto p1 = screen({start.x + u.x * (1 - 2 * inset), start.y + u.y * (1 - 2 * inset),
                      start.z + u.z * (1 - 2 * inset)});
    auto p3 = screen({start.x + v.x * (1 - 2 * inset), start.y + v.y * (1 - 2 * inset),
                      start.z + v.z * (1 - 2 * inset)});
    cairo_save(cr);
    // Sends (0, 0) to p0, (1, 0) to p1 and (0, 1) to p3, so the face and its pips can be drawn as
    // a flat unit square. The fourth corner needs no point of its own, as the other three fix a
    // parallelogram.
    cairo_matrix_t map;
    cairo_matrix_init(&map, p1[0] - p0[0], p1[1] - p0[1], p3[0] - p0[0], p3[1] - p0[1], p0[0],
                      p0[1]);
    cairo_transform(cr, &map);
    roundedRectangle(cr, 0, 0, 1, 1, 0.16);
    setColour(cr, palette::ivory);
    cairo_fill(cr);
    drawPips(cr, 0.04, 0.04, 0.92, face);
    roundedRectangle(cr, 0, 0, 1, 1, 0.16);
    // A veil from white to brown sets how lit the face looks: light 1.0 gives white at 0.25 and no
    // brown, light 0.3 gives white at 0.075 and brown at 0.315.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 0, 1, 1);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.25 * light);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 0.2, 0.15, 0.1, 0.45 * (1 - light));
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
}

// A die as a small parallel-projected cube with its shadow on the table.
void drawCube(cairo_t* cr, const CubePose& pose, double height) {
    cairo_save(cr);
    // Height moves only the shadow, not the die: it slides down, shrinks and fades. At height 0.9
    // and size 62 its centre is 102.3 below cy, its half-width 47.7 and its opacity 0.215.
    cairo_translate(cr, pose.cx + pose.size * 0.15, pose.cy + pose.size * (0.75 + height));
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, pose.size * (0.95 - height * 0.2), 0, 2 * M_PI);
    // Restoring keeps the path, which cairo does not save with the state, so the flattened ellipse
    // is still there to be filled.
    cairo_restore(cr);
    setColour(cr, rgb(0x000000, 0.35 - height * 0.15));
    cairo_fill(cr);

    std::array<std::array<double, 2>, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side in x, y and z; i = 5 gives (0.5, -0.5, 0.5).
        Point3 r = rotate({(i & 1) - 0.5, ((i >> 1) & 1) - 0.5, ((i >> 2) & 1) - 0.5}, pose.yaw,
                          pose.pitch);
        corners[i] = {pose.cx + r.x * pose.size, pose.cy - r.y * pose.size};
    }
    // The silhouette (convex hull of the corners) in the body's edge colour.
    std::sort(corners.begin(), corners.end());
    // Cross product of the steps from o to a and from o to b: its sign tells which way the path
    // bends, and zero means the three are in line.
    auto turn = [](const std::array<double, 2>& o, const std::array<double, 2>& a,
                   const std::array<double, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<double, 2>> hull;
    // Monotone chain: the first pass walks the sorted corners for one side of the hull, the second
    // walks them reversed for the other. start keeps the second pass from popping points of the
    // first.
    for (int pass = 0; pass < 2; ++pass) {
        size_t start = hull.size();
        for (const auto& c : corners) {
            while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), c) <= 0)
                hull.pop_back();
            hull.push_back(c);
        }
        // The last corner of a pass is also the first of the next, so it is dropped here to avoid
        // having it twice.
        hull.pop_back();
        std::reverse(corners.begin(), corners.end());
    }
    for (const auto& c : hull)
        cairo_line_to(cr, c[0], c[1]);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, pose.size * 0.08);
    setColour(cr, palette::ivoryShadow);
    // Stroking the same path with round joins pushes the body out by half the line width, 0.04 of
    // the size, and rounds its corners.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);

    drawCubeFace(cr, pose, {-0.5, 0.5, 0.5}, {1, 0, 0}, {0, 0, -1}, pose.top, 1.0);
    drawCubeFace(cr, pose, {-0.5, 0.5, 0.5}, {1, 0, 0}, {0, -1, 0}, pose.front, 0.55);
    drawCubeFace(cr, pose, {0.5, 0.5, 0.5}, {0, 0, -1}, {0, -1, 0}, pose.side, 0.3);
}

void drawTitleBackground(cairo_t* cr, int width, int height) {
    cairo_rectangle(cr, 0, 0, width, height);
    fillVertical(cr, 0, height, palette::night, palette::nightLight);
    cairo_new_path(cr);
    // A fixed seed repeats the same sky each run. Each glow takes its numbers in the order x, y,
    // r, colour, so adding or moving a draw changes the glows after it.
    Random random(7);
    const Colour glows[] = {palette::gold, palette::teal, palette::violet, palette::sky};
    for (int i = 0; i < 40; ++i) {
        double x = random.uniform(0, width), y = random.uniform(0, height * 0.7),
               r = random.uniform(6, 40);
        Colour c = glows[random.next() % 4];
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 0.7, c.r, c.g, c.b, 0.18);
        cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
}

void drawTitleTable(cairo_t* cr) {
    auto ellipse = [cr](double cx, double cy, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    ellipse(400, 505, 470, 175);
    setColour(cr, rgb(0x000000, 0.4));
    cairo_fill(cr);
    ellipse(400, 480, 455, 165);
    // The gradient ends are the rim's top and bottom, 480 - 165 and 480 + 165, so they have to
    // move with the ellipse.
    fillVertical(cr, 315, 645, palette::woodLight, palette::woodDark);
    cairo_new_path(cr);
    ellipse(400, 478, 415, 140);
    cairo_pattern_t* felt = cairo_pattern_create_radial(400, 450, 20, 400, 478, 430);
    cairo_pattern_add_color_stop_rgb(felt, 0, 0.22, 0.62, 0.46);
    cairo_pattern_add_color_stop_rgb(felt, 0.6, palette::felt.r, palette::felt.g, palette::felt.b);
    cairo_pattern_add_color_stop_rgb(felt, 1, palette::feltDark.r, palette::feltDark.g,
                                     palette::feltDark.b);
    cairo_set_source(cr, felt);
    cairo_fill(cr);
    cairo_pattern_destroy(felt);
}

void drawTitleName(cairo_t* cr) {
    selectTypeface(cr, Typeface::SansBold, 124);
    // Six faint strokes, from 28 wide down to 13, pile up into a soft shadow: where all overlap,
    // the opacity is 1 - 0.92^6, about 0.39.
    for (int i = 6; i >= 1; --i) {
        centredTextPath(cr, "DEZZARO", 404, 196 + i);
        cairo_set_line_width(cr, 10 + i * 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, rgb(0x000000, 0.08));
        cairo_stroke(cr);
    }
    centredTextPath(cr, "DEZZARO", 400, 188);
    cairo_set_line_width(cr, 12);
    setColour(cr, palette::ink);
    // The path is kept so that the gold covers the inner half of this 12-wide stroke, leaving an
    // ink edge of 6. The round joins are still set from the loop above.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 130, 0, 246);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1, 0.96, 0.75);
    cairo_pattern_add_color_stop_rgb(gold, 0.45, palette::goldLight.r, palette::goldLight.g,
                                     palette::goldLight.b);
    cairo_pattern_add_color_stop_rgb(gold, 0.55, palette::gold.r, palette::gold.g, palette::gold.b);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.85, 0.45, 0.12);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);

    selectTypeface(cr, Typeface::SansBold, 26);
    centredTextPath(cr, "THE  FIVE  DICE  GAME", 400, 268);
    setColour(cr, rgb(0xffffff, 0.85));
    cairo_fill(cr);
}

// Layers go down back to front, as cairo paints over what is there. The dice are painted in list
// order, with no depth test between them.
void writeTitle(const std::string& dir) {
    Canvas canvas(800, 600);
    cairo_t* cr = canvas.cr();
    drawTitleBackground(cr, 800, 600);
    drawTitleTable(cr);
    const CubePose resting[] = {
        {250, 470, 70, 0.5, 0.45, 5, 3, 1},
        {385, 520, 74, 0.9, 0.45, 6, 2, 4},
        {545, 465, 68, 0.25, 0.45, 1, 5, 3},
        {470, 410, 58, 1.2, 0.45, 3, 6, 2},
    };
    for (const CubePose& pose : resting)
        drawCube(cr, pose, 0);
    drawCube(cr, {640, 360, 62, 0.7, 0.8, 2, 1, 4}, 0.9);
    drawTitleName(cr);
    canvas.save(dir + "/dezzaro.png");
}

void writeNumber(const std::string& dir, int n) {
    Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 33, 34, 29, 0, 2 * M_PI);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, 32, 32, 29, 0, 2 * M_PI);
    cairo_pattern_t* badge = cairo_pattern_create_radial(24, 20, 2, 32, 32, 32);
    cairo_pattern_add_color_stop_rgb(badge, 0, palette::goldLight.r, palette::goldLight.g,
                                     palette::goldLight.b);
    cairo_pattern_add_color_stop_rgb(badge, 0.6, palette::gold.r, palette::gold.g, palette::gold.b);
    cairo_pattern_add_color_stop_rgb(badge, 1, 0.8, 0.45, 0.1);
    cairo_set_source(cr, badge);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(badge);
    cairo_set_line_width(cr, 3);
    setColour(cr, rgb(0xffffff, 0.9));
    cairo_stroke(cr);
    selectTypeface(cr, Typeface::SansBold, 40);
    centredTextPath(cr, std::to_string(n), 32, 33);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rgb(0xffffff, 0.7));
    cairo_stroke_preserve(cr);
    setColour(cr, palette::ink);
    cairo_fill(cr);
    canvas.save(dir + "/int_" + std::to_string(n) + ".png");
}

void writeFace(const std::string& dir, int n) {
    Canvas canvas(64, 64);
    drawDieTile(canvas.cr(), 0, 0, 64, n);
    canvas.save(dir + "/" + std::to_string(n) + ".png");
}

void writeCursor(const std::string& dir) {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    // Starts at the tip, (2, 2). The margin there leaves room for half of the 1.8 outline, and the
    // lowest point at y = 29 leaves room for the shadow's offset of 1.5.
    const double arrow[][2] = {{2, 2},   {2, 25},      {8, 19.5},   {12.5, 29},
                               {17, 27}, {12.8, 17.8}, {20.5, 17.5}};
    auto outline = [&](double dx, double dy) {
        for (const auto& p : arrow)
            cairo_line_to(cr, p[0] + dx, p[1] + dy);
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outline(1.5, 1.5);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    outline(0, 0);
    // The stroke below traces this same path, so it depends on fillVertical leaving the path in
    // place.
    fillVertical(cr, 2, 29, palette::white, palette::goldLight);
    cairo_set_line_width(cr, 1.8);
    setColour(cr, palette::ink);
    cairo_stroke(cr);
    canvas.save(dir + "/cursor.png");
}

// White, for the game to tint: a ring with a soft glow and a clear middle
// (around a die on the table), and a rounded frame (around a held die).
void writeHintMarks(const std::string& dir) {
    Canvas ring(64, 64);
    cairo_t* cr = ring.cr();
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        cairo_arc(cr, 32, 32, 25, 0, 2 * M_PI);
        // Widths 10, 7 and 4: two translucent passes build the glow and a solid one the ring. The
        // widest reaches radius 30, inside the 32 available.
        cairo_set_line_width(cr, 4.0 + 3.0 * (2 - pass));
        setColour(cr, rgb(0xffffff, pass == 2 ? 1.0 : 0.3));
        cairo_stroke(cr);
    }
    ring.save(dir + "/hint_ring.png");

    Canvas frame(64, 64);
    cr = frame.cr();
    roundedRectangle(cr, 3, 3, 58, 58, 10);
    cairo_set_line_width(cr, 5);
    setColour(cr, palette::white);
    cairo_stroke(cr);
    frame.save(dir + "/hint_frame.png");
}

} // namespace

// The desktop's icon: one die like those on the title, turned to show three
// faces, with its shadow, on a clear ground.
void writeIcons(const std::string& dir) {
    std::filesystem::create_directories(dir + "/icons");
    // Each size is drawn afresh from fractions of its side, so the small icons are not scaled down
    // from a large one.
    for (int size : {48, 128, 256}) {
        Canvas canvas(size, size);
        const double s = size;
        drawCube(canvas.cr(), {s * 0.43, s * 0.42, s * 0.44, 0.7, 0.45, 5, 3, 1}, 0);
        canvas.save(dir + "/icons/dezzaro-" + std::to_string(size) + ".png");
    }
}

// Puts the badges, int_1.png to int_6.png, beside the faces, 1.png to 6.png. The icons are not
// included; writeIcons has to be called for them.
void writePictures(const std::string& dir) {
    writeTitle(dir);
    for (int n = 1; n <= 6; ++n) {
        writeNumber(dir, n);
        writeFace(dir, n);
    }
    writeHintMarks(dir);
    writeCursor(dir);
}
