// The kit of 3D menu models: slabs, discs, arrows and a die, each with a
// picture per element state. Fronts face +z in menu units (the menu camera
// looks down -z from z = 200); every front lies at z = -1, so the labels a
// button draws at z = 0, and the labels other elements draw half a unit in
// front of the model, both sit just before it.
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/GuiTextures.h"
#include "tools/assetgen/ModelFile.h"
#include "tools/assetgen/RoundedBox.h"

#include <cmath>
#include <vector>

namespace {

const double kPi = 3.14159265358979;
const float kFront = -1;

struct Point {
    double x, y;
};

// The outline of a convex core polygon (counter-clockwise) grown by radius:
// straight edges joined by arcs, `steps` points per arc, so outlines of any
// radius around the same core have the same number of points.
std::vector<Point> grownOutline(const std::vector<Point>& core, double radius, int steps) {
    std::vector<Point> outline;
    const size_t n = core.size();
    for (size_t i = 0; i < n; ++i) {
        double start, end;
        if (n == 1) {
            start = -kPi / 2;
            end = start + 2 * kPi * (steps - 1) / steps;
        } else {
            const Point &prev = core[(i + n - 1) % n], &at = core[i], &next = core[(i + 1) % n];
            start = std::atan2(at.y - prev.y, at.x - prev.x) - kPi / 2;
            end = std::atan2(next.y - at.y, next.x - at.x) - kPi / 2;
            while (end < start)
                end += 2 * kPi;
        }
        for (int k = 0; k < steps; ++k) {
            double angle = start + (end - start) * k / (steps - 1);
            outline.push_back(
                {core[i].x + radius * std::cos(angle), core[i].y + radius * std::sin(angle)});
        }
    }
    return outline;
}

// A slab: a flat front at z = kFront, a rounded bevel, straight sides and a
// back, all mapped by a projection onto the front so the picture's border
// colours the bevel and the sides.
Mesh slab(const std::vector<Point>& core, double radius, double depth, double bevel) {
    const int steps = core.size() == 1 ? 48 : 8, bevelRings = 4;
    std::vector<Point> outer = grownOutline(core, radius, steps);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Point& p : outer) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    auto vertex = [&](Point p, double z) {
        return ModelVertex{float(p.x), float(p.y), float(z), float((p.x - minX) / (maxX - minX)),
                           float((maxY - p.y) / (maxY - minY))};
    };
    Mesh mesh;
    const size_t count = outer.size();
    auto cap = [&](const std::vector<Point>& ring, double z, float facing) {
        uint16_t centre = mesh.add(vertex({(minX + maxX) / 2, (minY + maxY) / 2}, z));
        uint16_t first = static_cast<uint16_t>(mesh.vertices.size());
        for (const Point& p : ring)
            mesh.add(vertex(p, z));
        // The outline runs counter-clockwise seen from the front.
        for (size_t i = 0; i < count; ++i) {
            uint16_t a = first + uint16_t(i), b = first + uint16_t((i + 1) % count);
            if (facing > 0)
                mesh.triangle(centre, a, b);
            else
                mesh.triangle(centre, b, a);
        }
    };
    cap(grownOutline(core, radius - bevel, steps), kFront, 1);

    // Rings from the front's edge round the bevel to the back.
    std::vector<uint16_t> rings;
    std::vector<double> ringZ;
    for (int k = 0; k <= bevelRings; ++k) {
        double angle = kPi / 2 * k / bevelRings;
        double grow = radius - bevel + bevel * std::sin(angle);
        double z = kFront - bevel + bevel * std::cos(angle);
        rings.push_back(static_cast<uint16_t>(mesh.vertices.size()));
        ringZ.push_back(z);
        for (const Point& p : grownOutline(core, grow, steps))
            mesh.add(vertex(p, z));
    }
    rings.push_back(static_cast<uint16_t>(mesh.vertices.size()));
    for (const Point& p : outer)
        mesh.add(vertex(p, kFront - depth));
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (size_t i = 0; i < count; ++i) {
            size_t j = (i + 1) % count;
            const ModelVertex& a = mesh.vertices[rings[r] + i];
            const ModelVertex& b = mesh.vertices[rings[r] + j];
            // Outwards: the edge's right-hand normal in the xy plane, plus
            // forwards while on the bevel.
            float nx = b.y - a.y, ny = a.x - b.x;
            mesh.quadFacing(rings[r] + uint16_t(i), rings[r] + uint16_t(j),
                            rings[r + 1] + uint16_t(j), rings[r + 1] + uint16_t(i), nx, ny,
                            r + 1 < rings.size() - 1 ? 0.3f : 0);
        }
    cap(outer, kFront - depth, -1);
    return mesh;
}

std::vector<Point> rectangleCore(double width, double height, double radius) {
    double x = width / 2 - radius, y = height / 2 - radius;
    return {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
}

// A die of edge `size` with rounded edges, its front on z = kFront; every
// side shows the whole picture.
Mesh dieButton(float size) {
    const BoxSide sides[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    Mesh mesh;
    for (const BoxSide& side : sides)
        addRoundedBoxSide(mesh, side, size / 2, size * 0.16f,
                          [](float s, float t, float& u, float& v) {
                              u = (s + 1) / 2;
                              v = (1 - t) / 2;
                          });
    for (ModelVertex& vertex : mesh.vertices)
        vertex.z += kFront - size / 2;
    return mesh;
}

struct GuiModel {
    const char* name;
    GuiStyle style;
    double width, height, depth, radius, bevel;
    enum Shape { Rounded, Disc, ArrowLeft, ArrowRight, Die } shape;
};

const GuiModel kModels[] = {
    {"button_wide", GuiStyle::Button, 240, 44, 12, 14, 4, GuiModel::Rounded},
    {"button_square", GuiStyle::Button, 48, 48, 12, 10, 4, GuiModel::Rounded},
    {"button_round", GuiStyle::Button, 52, 52, 12, 26, 5, GuiModel::Disc},
    {"button_die", GuiStyle::Die, 48, 48, 48, 8, 8, GuiModel::Die},
    {"arrow_left", GuiStyle::ArrowLeft, 40, 40, 10, 6, 3, GuiModel::ArrowLeft},
    {"arrow_right", GuiStyle::ArrowRight, 40, 40, 10, 6, 3, GuiModel::ArrowRight},
    {"panel", GuiStyle::Panel, 320, 400, 8, 20, 4, GuiModel::Rounded},
    {"backdrop", GuiStyle::Panel, 900, 560, 6, 28, 4, GuiModel::Rounded},
    {"grid_cell", GuiStyle::Cell, 44, 26, 4, 4, 1.5, GuiModel::Rounded},
    {"grid_column", GuiStyle::Frame, 52, 480, 3, 8, 2, GuiModel::Rounded},
    {"text_field", GuiStyle::Field, 240, 36, 6, 8, 2, GuiModel::Rounded},
};

Mesh buildMesh(const GuiModel& model) {
    // Arrow cores are triangles whose grown outline fills a width x height box.
    const double tip = model.width / 2 - model.radius, back = model.width / 2 - model.radius,
                 spread = model.height / 2 - model.radius;
    switch (model.shape) {
    case GuiModel::Disc:
        return slab({{0, 0}}, model.radius, model.depth, model.bevel);
    case GuiModel::ArrowLeft:
        return slab({{-tip, 0}, {back, -spread}, {back, spread}}, model.radius, model.depth,
                    model.bevel);
    case GuiModel::ArrowRight:
        return slab({{tip, 0}, {-back, spread}, {-back, -spread}}, model.radius, model.depth,
                    model.bevel);
    case GuiModel::Die:
        return dieButton(float(model.width));
    case GuiModel::Rounded:
        break;
    }
    return slab(rectangleCore(model.width, model.height, model.radius), model.radius, model.depth,
                model.bevel);
}

} // namespace

void writeGuiModels(const std::string& dir) {
    for (const GuiModel& model : kModels) {
        const std::string base = std::string("gui/") + model.name;
        for (int state = 0; state < 4; ++state)
            writeGuiTexture(dir + "/" + base + "_" + kGuiStates[state] + ".png", model.style, state,
                            model.width, model.height, model.radius, model.bevel);
        ModelFile file;
        Material material{"Gui", base + "_normal.png"};
        material.ambient = {0.5, 0.5, 0.5};
        material.diffuse = {0.8, 0.8, 0.8};
        file.addMaterial(material);
        file.addObject("Model", buildMesh(model), "Gui");
        file.save(dir + "/" + base + ".3ds");
    }
}
