/*
 * Turns a table of points into strokes and the strokes into one triangle mesh of tubes.
 * buildStrokes cuts the table at its end marks and flags the closed strokes; buildTubeMesh drops
 * repeated points, picks radius and material, and hands each stroke to a TubeBuilder. The builder
 * gathers positions and faces of all strokes in shared arrays, where a ring is known by the index
 * of its first vertex, and mesh() copies them out once at the end.
 */
#include "logo/LogoTubes.h"

#include <cmath>

namespace {

constexpr float kSamePoint = 0.00001f;
constexpr float kPi = 3.14159265f;

// Marks are not stored as points. The sequence A, B, mark, C, D, mark, mark gives the strokes AB
// and CD; a last stroke that reaches size without a mark is kept too.
std::vector<LogoStroke> splitTable(const Vector3* table, int size) {
    std::vector<LogoStroke> strokes;
    LogoStroke current;
    bool endedBefore = false;
    for (int i = 0; i < size; ++i) {
        const Vector3& p = table[i];
        if (p.z < -0.5f) {
            if (endedBefore)
                break;
            endedBefore = true;
            if (!current.points.empty())
                strokes.push_back(current);
            current = LogoStroke{};
            continue;
        }
        endedBefore = false;
        current.points.push_back(p);
    }
    if (!current.points.empty())
        strokes.push_back(current);
    return strokes;
}

// Points without their near duplicates; a closed stroke loses its last
// point, which the joining of its last ring to the first stands for.
std::vector<Vector3> distinctPoints(const LogoStroke& stroke) {
    // The closed outline A, B, B, C, A becomes A, B, C. Repeats have to go because two equal
    // neighbours have no direction between them.
    std::vector<Vector3> points;
    for (const Vector3& p : stroke.points)
        if (points.empty() || (p - points.back()).length() >= kSamePoint)
            points.push_back(p);
    if (stroke.closed && points.size() > 1 &&
        (points.front() - points.back()).length() < kSamePoint)
        points.pop_back();
    return points;
}

// Builds rings and faces into growing arrays.
class TubeBuilder {
  public:
    explicit TubeBuilder(int sides) : sides_(sides) {}

    // A stroke with fewer than two distinct points has no direction and adds nothing.
    void addStroke(const std::vector<Vector3>& points, bool closed, float radius, int material) {
        int count = static_cast<int>(points.size());
        if (count < 2)
            return;
        std::vector<Vector3> directions(points.size());
        for (int i = 0; i < count; ++i) {
            bool hasBefore = closed || i > 0, hasAfter = closed || i < count - 1;
            // In a closed stroke the remainder makes the last point the neighbour before the
            // first; an open stroke has no direction into its first point or out of its last.
            Vector3 in =
                hasBefore ? normalized(points[i] - points[(i + count - 1) % count]) : Vector3();
            Vector3 out = hasAfter ? normalized(points[(i + 1) % count] - points[i]) : Vector3();
            Vector3 mean = in + out;
            // A ring faces the mean of the directions in and out: (1, 0, 0) followed by (0, 1, 0)
            // gives about (0.71, 0.71, 0), halfway round the corner. Where the path turns straight
            // back the two cancel, and the direction out is used instead.
            directions[i] = mean.length() > kSamePoint ? normalized(mean) : (hasAfter ? out : in);
        }
        int firstRing = -1, previousRing = -1;
        if (!closed)
            previousRing = cap(points[0], directions[0] * -1, radius, material, true);
        for (int i = 0; i < count; ++i) {
            int ring = addRing(points[i], directions[i], radius, 0);
            if (firstRing < 0)
                firstRing = ring;
            if (previousRing >= 0)
                joinRings(previousRing, ring, points[i], material);
            previousRing = ring;
        }
        // A closed stroke began with no previous ring, so its first ring is joined only here, to
        // the last one.
        if (closed)
            joinRings(previousRing, firstRing, points[0], material);
        else
            cap(points[count - 1], directions[count - 1], radius, material, false, previousRing);
    }

    MeshData mesh() {
        MeshData out;
        out.allocate(static_cast<int>(positions_.size()), static_cast<int>(faces_.size()));
        for (size_t i = 0; i < positions_.size(); ++i)
            out.vertices[i].position = positions_[i];
        for (size_t f = 0; f < faces_.size(); ++f) {
            for (int k = 0; k < 3; ++k)
                out.faces[f].indices[k] = faces_[f].indices[k];
            out.faces[f].material = faces_[f].material;
        }
        out.linkFaces();
        out.computeNormals(-1);
        return out;
    }

  private:
    struct Face {
        int indices[3];
        int material;
    };

    // A ring around `centre` facing `direction`, pushed `offset` along it.
    int addRing(Vector3 centre, Vector3 direction, float radius, float offset) {
        // Perpendicular to the direction and within the z = 0 plane. A direction along z leaves
        // nothing to normalise, which the length test catches, and the x axis serves instead.
        Vector3 first = normalized(Vector3(-direction.y, direction.x, 0));
        if (first.length() < 0.5f)
            first = Vector3(1, 0, 0);
        Vector3 second = normalized(cross(direction, first));
        int start = static_cast<int>(positions_.size());
        for (int k = 0; k < sides_; ++k) {
            float angle = k * 2 * kPi / sides_;
            positions_.push_back(centre + direction * offset + first * (radius * std::cos(angle)) +
                                 second * (radius * std::sin(angle)));
        }
        return start;
    }

    // Adds the triangle turned so that it faces away from `inside`.
    void addFace(int a, int b, int c, Vector3 inside, int material) {
        Vector3 p = positions_[a], q = positions_[b], r = positions_[c];
        Vector3 centre = (p + q + r) * (1.0f / 3);
        // The winding is settled by geometry, not by the order of a, b and c: if the normal points
        // towards `inside`, two corners change places. Callers must therefore pass a point within
        // the tube, such as the centre of a ring.
        if (dot(faceNormal(p, q, r), centre - inside) < 0)
            std::swap(b, c);
        faces_.push_back({{a, b, c}, material});
    }

    // Two triangles for each side, so 16 for a tube of 8 sides; both rings must have sides_
    // vertices.
    void joinRings(int from, int to, Vector3 inside, int material) {
        for (int k = 0; k < sides_; ++k) {
            int next = (k + 1) % sides_;
            addFace(from + k, from + next, to + next, inside, material);
            addFace(from + k, to + next, to + k, inside, material);
        }
    }

    // A hemisphere beyond an end point, outward along `outward`: rings at
    // angles 3 pi / 8, pi / 4, pi / 8, closing on the tip. The start cap is made before the
    // stroke's first ring and returns its last ring; the end cap joins from `lastRing`.
    int cap(Vector3 end, Vector3 outward, float radius, int material, bool start,
            int lastRing = -1) {
        // For a radius of 0.05 the first ring lies 0.046 beyond the end with radius 0.019, and the
        // last lies 0.019 beyond it with radius 0.046.
        const float angles[3] = {3 * kPi / 8, kPi / 4, kPi / 8};
        int tip = static_cast<int>(positions_.size());
        positions_.push_back(end + outward * radius);
        int rings[3];
        for (int i = 0; i < 3; ++i) {
            // Offset a sin, ring radius a cos: from the tip towards the tube.
            rings[i] =
                addRing(end, outward, radius * std::cos(angles[i]), radius * std::sin(angles[i]));
        }
        for (int k = 0; k < sides_; ++k)
            addFace(tip, rings[0] + k, rings[0] + (k + 1) % sides_, end, material);
        for (int i = 0; i < 2; ++i)
            joinRings(rings[i], rings[i + 1], end, material);
        // Only the end cap joins here, as the tube's last ring already exists; for a start cap
        // addStroke makes the join once the first ring is there.
        if (!start)
            joinRings(rings[2], lastRing, end, material);
        return rings[2];
    }

    int sides_;
    std::vector<Vector3> positions_;
    std::vector<Face> faces_;
};

} // namespace

std::vector<LogoStroke> buildStrokes(const Vector3* table, int size) {
    std::vector<LogoStroke> strokes = splitTable(table, size);
    for (LogoStroke& stroke : strokes)
        stroke.closed = stroke.points.size() > 1 &&
                        (stroke.points.front() - stroke.points.back()).length() < kSamePoint;
    return strokes;
}

MeshData buildTubeMesh(const std::vector<LogoStroke>& strokes, int sides, float radius) {
    TubeBuilder builder(sides);
    int closedSeen = 0;
    for (size_t s = 0; s < strokes.size(); ++s) {
        const LogoStroke& stroke = strokes[s];
        std::vector<Vector3> points = distinctPoints(stroke);
        if (stroke.closed) {
            // With a radius of 0.05 the first closed stroke gets 0.025 and material 1, the second
            // 0.035 and material 2. The radius is chosen before closedSeen is raised.
            float ringRadius = (closedSeen == 0 ? 0.5f : 0.7f) * radius;
            builder.addStroke(points, true, ringRadius, ++closedSeen);
        } else {
            // s counts all strokes of the table, closed ones included, so reordering the table
            // changes materials.
            builder.addStroke(points, false, radius, s < 5 ? 0 : 2);
        }
    }
    return builder.mesh();
}
