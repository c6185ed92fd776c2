// The three scenes of the game: the die, the table (decor) and the sky
// dome (background), in game units (a die is 0.01 wide).
#include "game/TableHeight.h"
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/ModelFile.h"
#include "tools/assetgen/RoundedBox.h"
#include "tools/assetgen/SceneTextures.h"

#include <cmath>

namespace {

const float kTwoPi = 6.2831853f;

// Which face of the die lies along each body axis: +y 1, -y 6, +x 3, -x 4,
// +z 5, -z 2, with the directions of the picture's right and up.
struct DieSide {
    int face;
    BoxSide side;
};
const DieSide kDieSides[6] = {
    {1, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}, {6, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
    {3, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}, {4, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
    {5, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},  {2, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
};

// A die with rounded edges; each side maps onto its face's cell of the
// die picture.
Mesh roundedDie(float h, float r) {
    const float cell = 1.0f / kDieAtlasColumns, margin = 0.006f, span = cell - 2 * margin;
    Mesh mesh;
    for (const DieSide& die : kDieSides) {
        float u0 = ((die.face - 1) % kDieAtlasColumns) * cell + margin;
        float v0 = ((die.face - 1) / kDieAtlasColumns) * cell + margin;
        addRoundedBoxSide(mesh, die.side, h, r, [&](float s, float t, float& u, float& v) {
            u = u0 + (s + 1) / 2 * span;
            v = v0 + (1 - t) / 2 * span;
        });
    }
    return mesh;
}

void writeDice(const std::string& dir) {
    writeDieTexture(dir + "/die.png");
    ModelFile file;
    Material ivory{"DieIvory", "die.png"};
    // The lights stand high above the table, so the sides of a die get
    // little of them: a generous ambient keeps the sides readable.
    ivory.ambient = {0.6, 0.6, 0.6};
    ivory.diffuse = {0.75, 0.75, 0.75};
    file.setAmbient({0.4, 0.4, 0.4});
    file.addMaterial(ivory);
    file.addObject("Die", roundedDie(0.005f, 0.0011f), "DieIvory");
    file.save(dir + "/dice.3ds");
}

// The big table top far below the tray; planks repeat every 0.4 units.
Mesh tableTop() {
    const float half = 0.8f, y = -0.012f, repeat = 0.4f;
    const int cells = 8;
    Mesh mesh;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float x = -half + 2 * half * i / cells, z = -half + 2 * half * j / cells;
            mesh.add({x, y, z, x / repeat, z / repeat});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            auto at = [&](int di, int dj) {
                return static_cast<uint16_t>((j + dj) * (cells + 1) + i + di);
            };
            mesh.quadFacing(at(0, 0), at(1, 0), at(1, 1), at(0, 1), 0, 1, 0);
        }
    return mesh;
}

// The round tray the dice roll in: a felt floor just under the dice's
// shadow plane (y = 0) and a rounded wooden rim around it, turned from a
// profile. The floor maps onto the felt half of the tray picture, the rim
// onto the wood half. Felt and rim are objects of their own, since only
// the wood shines.
const float kFloorRadius = 0.112f, kFloorY = kFeltHeight;
const int kTraySegments = 72;

Mesh trayFelt() {
    const float floorRadius = kFloorRadius, floorY = kFloorY;
    const int segments = kTraySegments;
    Mesh mesh;

    const int rings = 4;
    uint16_t centre = mesh.add({0, floorY, 0, 0.5f, 0.25f});
    for (int ring = 1; ring <= rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            float angle = kTwoPi * s / segments, radius = floorRadius * ring / rings;
            float x = radius * std::cos(angle), z = radius * std::sin(angle);
            mesh.add(
                {x, floorY, z, 0.5f + x / floorRadius * 0.47f, 0.25f + z / floorRadius * 0.235f});
        }
    auto floorAt = [&](int ring, int s) {
        return static_cast<uint16_t>(1 + (ring - 1) * segments + s % segments);
    };
    for (int s = 0; s < segments; ++s) {
        mesh.triangle(centre, floorAt(1, s + 1), floorAt(1, s));
        for (int ring = 1; ring < rings; ++ring)
            mesh.quadFacing(floorAt(ring, s), floorAt(ring, s + 1), floorAt(ring + 1, s + 1),
                            floorAt(ring + 1, s), 0, 1, 0);
    }
    return mesh;
}

Mesh trayRim() {
    const float floorRadius = kFloorRadius, floorY = kFloorY;
    const int segments = kTraySegments;
    Mesh mesh;
    // The rim's profile (radius, height), inside wall, lip, outside wall.
    std::vector<std::pair<float, float>> profile{{floorRadius, floorY}, {floorRadius, 0.004f}};
    const float lipCentre = 0.12f, lipHeight = 0.008f, lipRadius = 0.008f;
    for (int k = 0; k <= 10; ++k) {
        float angle = 3.14159265f * (1 - k / 10.0f);
        profile.push_back(
            {lipCentre + lipRadius * std::cos(angle), lipHeight + lipRadius * std::sin(angle)});
    }
    profile.push_back({0.128f, -0.012f});
    float length = 0;
    std::vector<float> along{0};
    for (size_t k = 1; k < profile.size(); ++k) {
        length += std::hypot(profile[k].first - profile[k - 1].first,
                             profile[k].second - profile[k - 1].second);
        along.push_back(length);
    }
    uint16_t first = static_cast<uint16_t>(mesh.vertices.size());
    // The ring closes on its first column, so that the normals there are
    // the mean of both neighbours and the wrap shows no seam: the grain
    // runs there and back, four times across the wood each way.
    const int columns = segments;
    for (size_t k = 0; k < profile.size(); ++k)
        for (int s = 0; s < columns; ++s) {
            float angle = kTwoPi * s / segments;
            float u = 4.0f * (1 - std::fabs(1 - 2.0f * s / segments));
            mesh.add({profile[k].first * std::cos(angle), profile[k].second,
                      profile[k].first * std::sin(angle), u, 0.56f + 0.38f * along[k] / length});
        }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        float dr = profile[k + 1].first - profile[k].first,
              dy = profile[k + 1].second - profile[k].second;
        for (int s = 0; s < segments; ++s) {
            float angle = kTwoPi * (s + 0.5f) / segments;
            auto at = [&](size_t kk, int ss) {
                return static_cast<uint16_t>(first + kk * columns + ss % columns);
            };
            // The air side of the profile is to its left: (-dy, dr).
            mesh.quadFacing(at(k, s), at(k, s + 1), at(k + 1, s + 1), at(k + 1, s),
                            -dy * std::cos(angle), dr, -dy * std::sin(angle));
        }
    }
    return mesh;
}

void writeDecor(const std::string& dir) {
    writeTableTexture(dir + "/table.png");
    writeTrayTexture(dir + "/tray.png");
    ModelFile file;
    Material table{"TableWood", "table.png"};
    table.ambient = {0.5, 0.5, 0.5};
    table.diffuse = {0.6, 0.6, 0.6};
    // The rim and the felt take their halves of one picture, from files of
    // their own: objects sharing a texture share its material.
    writeTrayTexture(dir + "/felt.png");
    Material rim{"TrayWood", "tray.png"};
    rim.ambient = {0.55, 0.55, 0.55};
    rim.diffuse = {0.7, 0.7, 0.7};
    Material felt{"TrayFelt", "felt.png"};
    felt.ambient = {0.55, 0.55, 0.55};
    felt.diffuse = {0.7, 0.7, 0.7};
    felt.specular = {0.04, 0.04, 0.04};
    file.setAmbient({0.4, 0.4, 0.4});
    file.addMaterial(table);
    file.addMaterial(rim);
    file.addMaterial(felt);
    file.addObject("Table", tableTop(), "TableWood");
    file.addObject("Tray", trayRim(), "TrayWood");
    file.addObject("Felt", trayFelt(), "TrayFelt");
    file.save(dir + "/decor.3ds");
}

// A sphere seen from inside, its poles on the z axis: the game turns it
// -90 degrees about x, which stands the poles upright.
Mesh skyDome() {
    const float radius = 50;
    const int segments = 48, rings = 24;
    Mesh mesh;
    for (int j = 0; j <= rings; ++j) {
        float latitude = 3.14159265f * (0.5f - float(j) / rings);
        // Exactly on the axis at the poles, where the rows shrink to a point.
        float across = j == 0 || j == rings ? 0 : radius * std::cos(latitude);
        for (int s = 0; s <= segments; ++s) {
            float longitude = kTwoPi * s / segments;
            mesh.add({across * std::cos(longitude), across * std::sin(longitude),
                      radius * std::sin(latitude), 2.0f * s / segments, float(j) / rings});
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int s = 0; s < segments; ++s) {
            auto at = [&](int jj, int ss) {
                return static_cast<uint16_t>(jj * (segments + 1) + ss);
            };
            const ModelVertex& v = mesh.vertices[at(j, s)];
            const ModelVertex& w = mesh.vertices[at(j + 1, s + 1)];
            float nx = -(v.x + w.x), ny = -(v.y + w.y), nz = -(v.z + w.z);
            if (j == 0)
                mesh.triangleFacing(at(j, s), at(j + 1, s + 1), at(j + 1, s), nx, ny, nz);
            else if (j == rings - 1)
                mesh.triangleFacing(at(j, s), at(j, s + 1), at(j + 1, s), nx, ny, nz);
            else
                mesh.quadFacing(at(j, s), at(j, s + 1), at(j + 1, s + 1), at(j + 1, s), nx, ny, nz);
        }
    return mesh;
}

void writeBackground(const std::string& dir) {
    writeSkyTexture(dir + "/sky.png");
    ModelFile file;
    Material sky{"NightSky", "sky.png"};
    sky.ambient = {1, 1, 1};
    sky.diffuse = {1, 1, 1};
    sky.selfIlluminated = true;
    file.addMaterial(sky);
    file.addObject("Sky", skyDome(), "NightSky");
    file.save(dir + "/background.3ds");
}

} // namespace

void writeScenes(const std::string& dir) {
    writeDice(dir);
    writeDecor(dir);
    writeBackground(dir);
}
