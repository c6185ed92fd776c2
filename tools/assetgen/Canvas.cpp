/*
 * Draws into a Cairo image in memory and writes it out as PNG, with helpers for colours, rounded
 * shapes, gradients and text. The helpers work on the bare context, so they change its path,
 * source or font and leave filling or stroking to the caller, except fillVertical, which fills.
 * Fonts come from one cache shared by all canvases; selectTypeface must run before
 * centredTextPath, which measures with the context's current font.
 */
#include "tools/assetgen/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <stdexcept>

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Colour shade(Colour c, double factor) {
    auto channel = [factor](double v) { return std::clamp(v * factor, 0.0, 1.0); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

Canvas::Canvas(int width, int height, Alpha alpha)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(
          alpha == Alpha::Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Cairo keeps pixels as native 32-bit words with colour already multiplied by alpha, so the
// straight components are multiplied here. White at alpha 0.5 gives 128 in all four bytes,
// 0x80808080. x and y must lie inside the canvas.
void Canvas::setPixel(int x, int y, Colour c) {
    unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    auto byte = [&c](double v) {
        return static_cast<uint32_t>(std::clamp(v * c.a, 0.0, 1.0) * 255.0 + 0.5);
    };
    uint32_t alpha = static_cast<uint32_t>(std::clamp(c.a, 0.0, 1.0) * 255.0 + 0.5);
    reinterpret_cast<uint32_t*>(row)[x] =
        alpha << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

void Canvas::save(const std::string& path) const {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double quarter = 1.5707963267948966;
    // Corners may not overlap: a 10 by 4 box asked for radius 3 gets 2.
    radius = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to whatever point the path
    // had reached. Cairo adds the straight sides between the arcs itself.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, quarter);
    cairo_arc(cr, x + radius, y + h - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    // The path stays for the caller to stroke or fill again. Above y0 and below y1 the end colours
    // carry on, Cairo's default for gradients.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
}

namespace {

// The DejaVu faces are loaded from their files, not through fontconfig, so
// that every machine draws the same glyphs.
class Typefaces {
  public:
    Typefaces() {
        if (FT_Init_FreeType(&library_) != 0)
            throw std::runtime_error("cannot start FreeType");
    }
    ~Typefaces() {
        for (auto& entry : faces_)
            cairo_font_face_destroy(entry.second);
        FT_Done_FreeType(library_);
    }
    cairo_font_face_t* face(Typeface which) {
        auto found = faces_.find(which);
        if (found != faces_.end())
            return found->second;
        // In the order of the Typeface enumerators, which index this table.
        static const char* const files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                            "DejaVuSerif-Bold.ttf"};
        std::string path = std::string(ASSETGEN_FONT_DIR) + "/" + files[static_cast<int>(which)];
        FT_Face ftFace;
        if (FT_New_Face(library_, path.c_str(), 0, &ftFace) != 0)
            throw std::runtime_error("cannot open font " + path);
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        static const cairo_user_data_key_t key{};
        // The FreeType face must live as long as the Cairo face that uses it, so Cairo releases it
        // along with its own.
        cairo_font_face_set_user_data(face, &key, ftFace,
                                      [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); });
        faces_[which] = face;
        return face;
    }

  private:
    FT_Library library_{};
    std::map<Typeface, cairo_font_face_t*> faces_;
};

Typefaces& typefaces() {
    static Typefaces instance;
    return instance;
}

} // namespace

void selectTypeface(cairo_t* cr, Typeface face, double size) {
    cairo_set_font_face(cr, typefaces().face(face));
    cairo_set_font_size(cr, size);
}

void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Text is drawn from its origin, not its ink corner, so the bearings are taken off. With cx
    // 50, bearing 1 and width 10 the origin is 44 and the ink runs from 45 to 55.
    cairo_move_to(cr, cx - extents.x_bearing - extents.width / 2,
                  cy - extents.y_bearing - extents.height / 2);
    cairo_text_path(cr, text.c_str());
}
