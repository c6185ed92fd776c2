#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// A colour with straight (not premultiplied) components from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB as a colour.
constexpr Colour rgb(uint32_t value, double alpha = 1) {
    return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0,
            alpha};
}

Colour mix(Colour a, Colour b, double t);
Colour shade(Colour c, double factor);

enum class Alpha { Keep, Opaque };

// A Cairo image surface with its drawing context; written out as PNG, RGBA
// or, for Alpha::Opaque, RGB (the loaders then pick a format without alpha).
class Canvas {
  public:
    Canvas(int width, int height, Alpha alpha = Alpha::Keep);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Direct pixel writing for procedural textures: call flush() after the
    // last Cairo drawing and markDirty() before the next one.
    void setPixel(int x, int y, Colour c);
    void flush() { cairo_surface_flush(surface_); }
    void markDirty() { cairo_surface_mark_dirty(surface_); }

    // Throws std::runtime_error when the file cannot be written.
    void save(const std::string& path) const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColour(cairo_t* cr, Colour c);
void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);
// A linear gradient from top colour at y0 to bottom colour at y1.
void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom);

enum class Typeface { Sans, SansBold, SerifBold };
void selectTypeface(cairo_t* cr, Typeface face, double size);
// Adds the text's outline to the path, centred on (cx, cy) by its ink box.
void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);
