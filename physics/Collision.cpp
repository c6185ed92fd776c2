/*
 * Narrows down which bodies can meet in a frame and finds where boxes touch each other or a plane.
 * broadPhase fills nearPairs from predicted positions; the narrow tests append to world.contacts
 * and return whether they found anything. Nothing here clears that buffer, so a caller sets its
 * count to zero before a new collection. Box against box goes from bounding spheres to face axes
 * to segment crossings, each stage ending early when the boxes are apart.
 */
#include "physics/Collision.h"

#include "physics/BoxGeometry.h"

#include <cmath>
#include <initializer_list>

void broadPhase(PhysicsWorld& world) {
    for (uint8_t& byte : world.nearPairs)
        byte = 0;
    float t = world.frameTime;
    for (int i = 0; i < world.bodyCount; ++i) {
        RigidBody& body = *world.bodies[i];
        body.predictedPosition = body.position + body.velocity * t;
        // This is acceleration times t squared, twice the distance a constant force covers from
        // rest, so the margin is generous. Force 20, mass 2 and t 0.5 give 2.5, where the travel
        // would be 1.25.
        body.reach = body.force.length() * t * t / body.mass;
        world.markNearPair(i, i);
    }
    for (int i = 0; i < world.bodyCount; ++i) {
        const RigidBody& a = *world.bodies[i];
        for (int j = i + 1; j < world.bodyCount; ++j) {
            const RigidBody& b = *world.bodies[j];
            float gap = (a.predictedPosition - b.predictedPosition).length();
            if (gap < a.boundingRadius + a.reach + b.boundingRadius + b.reach) {
                world.markNearPair(i, j);
                world.markNearPair(j, i);
            }
        }
    }
}

bool bodyPairTest(PhysicsWorld& world, const RigidBody& k, const RigidBody& i) {
    if (k.shapeType != ShapeBox || i.shapeType != ShapeBox)
        return false;
    return boxBoxContacts(world, k, i);
}

namespace {

// True proves the boxes apart. False does not prove that they touch, because axes built from pairs
// of edges are not tried; the crossing search decides then.
bool separatedOnFaceAxes(const BoxGeometry& a, const BoxGeometry& b, Vector3 d) {
    for (const BoxGeometry* box : {&a, &b})
        for (const Vector3& axis : box->axes)
            if (std::fabs(dot(d, axis)) > a.projectedRadius(axis) + b.projectedRadius(axis))
                return true;
    return false;
}

// Crossings of the segments of box `cutting` with the face rectangles of box
// `faces` (centred at faceCentre); each becomes a contact whose normal is the
// face normal times normalSign.
bool appendFaceCrossings(PhysicsWorld& world, const BoxGeometry& faces, Vector3 faceCentre,
                         const BoxGeometry& cutting, float normalSign, int otherIndex) {
    bool found = false;
    for (int f = 0; f < BoxGeometry::kFaceCount; ++f) {
        const BoxGeometry::Face& face = BoxGeometry::kFaces[f];
        Vector3 n = faces.faceNormal(f);
        float planeOffset = dot(n, faces.points[face.corner]);
        Vector3 u1 = faces.axes[face.inFaceAxes[0]], u2 = faces.axes[face.inFaceAxes[1]];
        float e1 = faces.halfExtents[face.inFaceAxes[0]];
        float e2 = faces.halfExtents[face.inFaceAxes[1]];
        float dist[BoxGeometry::kPointCount];
        for (int m = 0; m < BoxGeometry::kPointCount; ++m)
            dist[m] = dot(n, cutting.points[m]) - planeOffset;
        for (const auto& segment : BoxGeometry::kSegments) {
            float d1 = dist[segment[0]], d2 = dist[segment[1]];
            // Only ends strictly on opposite sides pass, so d2 - d1 below cannot be zero. An end
            // exactly on the plane gives a product of 0 and is skipped.
            if (!(d1 * d2 < 0))
                continue;
            Vector3 p1 = cutting.points[segment[0]], p2 = cutting.points[segment[1]];
            // With d1 = 2 and d2 = -1 the factor is 2/3, so the crossing lies two thirds of the
            // way from p1 to p2.
            Vector3 crossing = p1 + (p2 - p1) * (-d1 / (d2 - d1));
            Vector3 r = crossing - faceCentre;
            if (std::fabs(dot(r, u1)) < e1 && std::fabs(dot(r, u2)) < e2) {
                world.contacts.append(0, n * normalSign, crossing, ContactBody, otherIndex);
                found = true;
            }
        }
    }
    return found;
}

} // namespace

bool boxBoxContacts(PhysicsWorld& world, const RigidBody& a, const RigidBody& b) {
    Vector3 d = b.position - a.position;
    if (d.length() >= a.boundingRadius + b.boundingRadius)
        return false;
    BoxGeometry boxA, boxB;
    boxA.setAxes(a);
    boxB.setAxes(b);
    if (separatedOnFaceAxes(boxA, boxB, d))
        return false;
    boxA.setPoints(a);
    boxB.setPoints(b);
    // Outward normals of b's faces already point towards a; those of a's faces are flipped in the
    // second call. The |= keeps that call running even when the first one found contacts.
    bool found = appendFaceCrossings(world, boxB, b.position, boxA, 1, b.index);
    found |= appendFaceCrossings(world, boxA, a.position, boxB, -1, b.index);
    return found;
}

bool boxPlaneContacts(PhysicsWorld& world, const RigidBody& body, int plane) {
    if (body.shapeType != ShapeBox)
        return false;
    const Plane& p = world.planes[plane];
    if (p.distance(body.position.x, body.position.y, body.position.z) >= body.boundingRadius)
        return false;
    Matrix4 transform = body.worldMatrix();
    Vector3 normal{p.a, p.b, p.c};
    bool below = false;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 point = boxPoint(body, transform, BoxGeometry::kPointSigns[corner]);
        float e = p.distance(point.x, point.y, point.z);
        if (e < 0) {
            below = true;
            // Depth is stored as a positive length: a corner at distance -0.2 is recorded with
            // 0.2.
            world.contacts.append(-e, normal, point, ContactPlane, plane);
        }
    }
    return below;
}
