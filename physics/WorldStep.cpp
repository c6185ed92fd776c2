/*
 * Advances the world through one frame: near pairs are marked once, then each sub-step integrates,
 * gathers contact forces and corrects positions. Forces gathered in one sub-step move the bodies
 * in the next, which makes the order of the loops in subStep part of the method. Integration also
 * decides which bodies rest, and saves the starting pose that the later correction rebuilds from.
 * The contact buffer is scratch, refilled for one body or one plane at a time.
 */
#include "physics/BoxGeometry.h"
#include "physics/Collision.h"
#include "physics/ContactResponse.h"
#include "physics/PhysicsWorld.h"
#include "physics/QuaternionProduct.h"
#include "physics/StepConstants.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

using step::kRestingBand;
using step::kSlowSpeed;

namespace {

constexpr float kRestGravityShare = 0.8f;   // rest test
constexpr float kRestTorque = 1.0f;         // rest test
constexpr float kBlendSpeed = 0.6f;         // below it the free translation is blended in
constexpr float kCorrectedWeight = 3.0f;    // weight of the contact-corrected translation
constexpr float kSeparationShare = 0.0625f; // share of an overlap undone per sub-step

void updateWorldInertia(RigidBody& body) {
    Matrix4 rotation = body.rotationMatrix();
    Matrix4 transposed;
    transposed.transposeOf(rotation);
    // The transpose serves as the inverse of the rotation, which holds only while the orientation
    // is normalised. Integration and contact response both read the result, so it is refreshed
    // first in a sub-step.
    body.worldInverseInertia = transposed * body.inverseInertia * rotation;
}

// Highest box first, so that a stack is resolved from the top.
void sortByHeight(const PhysicsWorld& world, int order[kMaxBodies]) {
    float key[kMaxBodies];
    for (int i = 0; i < world.bodyCount; ++i) {
        order[i] = i;
        // The key is the top of the bounding sphere: radius 1 at height 2 gives 3 and goes before
        // radius 0.5 at height 2.2, which gives 2.7.
        key[i] = world.bodies[i]->boundingRadius + world.bodies[i]->position.y;
    }
    for (int i = 0; i < world.bodyCount; ++i)
        for (int j = i + 1; j < world.bodyCount; ++j)
            if (key[j] > key[i]) {
                std::swap(key[i], key[j]);
                std::swap(order[i], order[j]);
            }
}

bool isSlow(const RigidBody& body, float gravity) {
    // Low speed alone is not rest. With gravity 9.81 the acceleration limit is 7.848, so a body at
    // the top of its flight, with only gravity acting on it, still counts as moving.
    return body.velocity.length() < kSlowSpeed &&
           kRestGravityShare * gravity > body.force.length() / body.mass &&
           body.torque.length() < kRestTorque;
}

bool decideToIntegrate(RigidBody& body, float gravity, int restSteps) {
    if (isSlow(body, gravity)) {
        // A slow body uses up its counter before it is held. With restSteps 3, a body that was
        // moving gets three more integrated sub-steps, and the next slow one returns false.
        if (restSteps != 0 && body.restCounter >= 1) {
            --body.restCounter;
            body.asleep = false;
            return true;
        }
        return false;
    }
    if (restSteps == 0) {
        body.asleep = false;
        return true;
    }
    // A sleeper that is not slow stays put until a contact from another body clears the flag.
    if (body.asleep)
        return false;
    body.restCounter = std::max(body.restCounter, restSteps);
    return true;
}

void integrate(RigidBody& body, float dt, float gravity, int restSteps) {
    body.savedPosition = body.position;
    body.savedVelocity = body.velocity;
    body.savedAngularVelocity = body.angularVelocity;
    body.savedOrientation = body.orientation;
    if (decideToIntegrate(body, gravity, restSteps)) {
        // Position moves with the velocity from before this sub-step's force, while the
        // orientation below uses the angular velocity already updated. The 0.5 there belongs to
        // the quaternion rate, half the product of spin and orientation.
        body.position += body.velocity * dt;
        body.velocity += body.force * (dt / body.mass);
        body.predictedPosition = body.position;
        body.angularAcceleration = transformDirection(body.torque, body.worldInverseInertia);
        body.angularVelocity += body.angularAcceleration * dt;
        body.orientation = advancedOrientation(body.orientation, body.angularVelocity, 0.5f * dt);
        body.orientation.normalize();
    } else {
        body.predictedPosition = body.position;
        body.asleep = true;
    }
    // Contact response trims this vector, and correctTranslation then applies it from
    // savedPosition. It is zero for a body that was not integrated.
    body.displacement = body.position - body.savedPosition;
}

void correctTranslation(RigidBody& body, float dt) {
    Vector3 freeTranslation = body.predictedPosition - body.savedPosition;
    float speed = body.velocity.length();
    if (speed < kBlendSpeed) {
        // The slower the body, the more of the free translation returns. At speed 0 the weights
        // are 3 and 1, so a quarter is free translation; at speed 0.5 k is 0.25 and the free part
        // is 0.25 / 3.25, about 8 percent.
        float k = (1 - speed) * (1 - speed);
        body.displacement = (body.displacement * kCorrectedWeight + freeTranslation * k) *
                            (1 / (k + kCorrectedWeight));
    }
    body.position = body.savedPosition + body.displacement;
    float kept = body.displacement.length();
    float freeLength = freeTranslation.length();
    float share;
    // Rotation is cut in the same proportion as translation: 0.02 kept of 0.08 allows a quarter of
    // the turn. A body with almost no free translation keeps its full turn, since the ratio would
    // be meaningless.
    if (freeLength < kRestingBand)
        share = 1;
    else if (kept > kRestingBand)
        share = kept / freeLength;
    else
        share = kept;
    if (!body.asleep) {
        // Starting again from savedOrientation replaces the turn made by integrate instead of
        // adding to it.
        body.orientation =
            advancedOrientation(body.savedOrientation, body.angularVelocity, 0.5f * share * dt);
        body.orientation.normalize();
    }
}

void separateBoxes(RigidBody& a, RigidBody& b) {
    if (a.shapeType != ShapeBox || b.shapeType != ShapeBox)
        return;
    Vector3 d = a.position - b.position;
    float overlap = d.length();
    BoxGeometry boxA, boxB;
    boxA.setAxes(a);
    boxB.setAxes(b);
    for (const BoxGeometry* box : {&boxA, &boxB})
        for (const Vector3& axis : box->axes) {
            float axisOverlap =
                boxA.projectedRadius(axis) + boxB.projectedRadius(axis) - std::fabs(dot(d, axis));
            // One axis with a gap proves the boxes apart, and neither is moved.
            if (axisOverlap < 0)
                return;
            overlap = std::min(overlap, axisOverlap);
        }
    // Both boxes move along the line between their centres, not along the axis of least overlap.
    // An overlap of 0.16 shifts each by 0.01.
    Vector3 push = normalized(d) * (overlap * kSeparationShare);
    b.position -= push;
    a.position += push;
}

void liftOutOfPlanes(PhysicsWorld& world, RigidBody& body) {
    ContactBuffer& contacts = world.contacts;
    for (int p = 0; p < world.planeCount; ++p) {
        // Clearing per plane means that all contacts share one normal, so contact 0 can stand for
        // them. Corners at depths 0.1 and 0.3 move the body by 0.3, which brings the deepest onto
        // the plane.
        contacts.count = 0;
        if (!boxPlaneContacts(world, body, p) || contacts.count == 0)
            continue;
        float deepest = 0;
        for (int c = 0; c < contacts.count; ++c)
            deepest = std::max(deepest, std::fabs(contacts.depth[c]));
        if (deepest > 0)
            body.position += contacts.normal[0] * deepest;
    }
}

void subStep(PhysicsWorld& world, float dt) {
    int n = world.bodyCount;
    for (int i = 0; i < n; ++i)
        updateWorldInertia(*world.bodies[i]);
    int order[kMaxBodies];
    sortByHeight(world, order);
    for (int i = 0; i < n; ++i)
        integrate(*world.bodies[order[i]], dt, world.gravity, world.restSteps);
    for (int i = 0; i < n; ++i) {
        RigidBody& body = *world.bodies[i];
        world.velocitySnapshot[i] = body.velocity;
        body.torque = {};
        // A sleeper keeps its last force, which its next rest test reads; torque is cleared for
        // every body.
        if (world.restSteps == 0 || !body.asleep)
            body.force = {0, world.gravity * body.mass, 0};
    }
    for (int i = 0; i < n; ++i) {
        RigidBody& body = *world.bodies[order[i]];
        body.contactFlags = 0;
        // The flag is read when the body's turn comes, so one woken by a higher body in this loop
        // is still resolved.
        bool frozen = world.restSteps != 0 && body.asleep;
        if (frozen)
            continue;
        bodyContacts(world, body, dt);
        planeContacts(world, body, dt);
    }
    // Positions change only after all contacts are gathered, so no body is tested against a
    // partner that was already corrected.
    for (int i = 0; i < n; ++i)
        if (world.bodies[i]->contactFlags != 0)
            correctTranslation(*world.bodies[i], dt);
    if (world.pairSeparation)
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (world.nearPair(i, j) &&
                    (world.bodies[i]->contactFlags != 0 || world.bodies[j]->contactFlags != 0))
                    separateBoxes(*world.bodies[i], *world.bodies[j]);
    // Planes come last because separating two boxes can push one of them into a plane.
    for (int i = 0; i < n; ++i)
        liftOutOfPlanes(world, *world.bodies[i]);
}

} // namespace

void PhysicsWorld::step() {
    // Near pairs are refreshed even when no sub-step follows.
    broadPhase(*this);
    if (subSteps <= 0)
        return;
    float dt = frameTime / float(subSteps);
    // No time passes in a zero-length frame; resolving impacts over it would
    // turn impulses into infinite forces.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    for (int s = 0; s < subSteps; ++s)
        subStep(*this, dt);
}
