/*
 * Turns contacts into forces, torques and a trimmed displacement for one body k at a time. Both
 * entry points empty the shared contact buffer and refill it for k; a partner's motion is only
 * read, though touching it can wake it. Body contacts go through an impulse, a support and a
 * friction pass, in that order, and the later passes read the k.force left by the earlier ones. No
 * velocity changes here: the forces wait in the accumulator until the next sub-step integrates
 * them.
 */
#include "physics/ContactResponse.h"

#include "physics/Collision.h"
#include "physics/StepConstants.h"

#include <algorithm>
#include <cmath>

using step::kRestingBand;
using step::kSlowSpeed;

namespace {

constexpr float kDownFrictionShare = 0.8f; // friction under a contact pointing down
constexpr float kPlaneSlideClamp = 1.0f;   // plane impulse sliding velocity
constexpr float kBodyFrictionTilt = 0.3f;  // body-body impulse direction

void applyForceAt(RigidBody& body, Vector3 r, Vector3 f) {
    body.force += f;
    body.torque += cross(r, f);
}

// An impulse acts through the force accumulator over the next sub-step.
void applyImpulseAt(RigidBody& body, Vector3 r, Vector3 impulse, float dt) {
    // Integration multiplies the force by dt again, so the velocity changes by impulse / mass. An
    // impulse of 3 with dt 0.01 becomes a force of 300. dt must be above zero.
    applyForceAt(body, r, impulse * (1 / dt));
}

// The part of the sub-step's translation that runs into a contact is removed.
void blockTranslation(RigidBody& body, Vector3 n) {
    // n must have unit length. A displacement of (1, -2, 0) against n = (0, 1, 0) gives -2 and
    // leaves (1, 0, 0). A second contact with the same normal then finds nothing to remove, so
    // repeated normals do no harm.
    float into = dot(body.displacement, n);
    if (into < 0)
        body.displacement -= n * into;
}

// Relative motion of body k and its partner at body contact c.
struct BodyContact {
    // rA and rB run from each body's position to the contact point, and vA and vB are the
    // velocities of the two bodies at that point. A negative vn means that they approach each
    // other.
    Vector3 n, rA, rB, vA, vB;
    float vn;
    RigidBody* other;
};

BodyContact bodyContactAt(const PhysicsWorld& world, const RigidBody& k, Vector3 vK, int c) {
    BodyContact m;
    m.n = world.contacts.normal[c];
    m.other = world.bodies[world.contacts.other[c]];
    Vector3 p = world.contacts.point[c];
    m.rA = p - k.position;
    m.rB = p - m.other->position;
    m.vA = vK + cross(k.angularVelocity, m.rA);
    // The partner's linear velocity comes from the snapshot, so the world step has to fill it
    // after integrating the bodies and before this runs.
    m.vB = world.velocitySnapshot[m.other->index] + cross(m.other->angularVelocity, m.rB);
    m.vn = dot(m.vA - m.vB, m.n);
    return m;
}

void bodyImpulsePass(PhysicsWorld& world, RigidBody& k, Vector3 vK, float dt) {
    int count = world.contacts.count;
    for (int c = 0; c < count; ++c) {
        BodyContact m = bodyContactAt(world, k, vK, c);
        blockTranslation(k, m.n);
        // A separating contact still trims the translation above but gets no impulse.
        if (!(m.vn < 0))
            continue;
        Vector3 vA = m.vA, vB = m.vB;
        // Speeds above 0.1 are cut or stretched to length 1 and slower ones stay as they are, so
        // the mass-weighted tilt below stays within about 0.3 of the unit normal, however fast the
        // bodies move.
        if (vA.length() > kSlowSpeed)
            vA.normalize();
        if (vB.length() > kSlowSpeed)
            vB.normalize();
        const RigidBody& b = *m.other;
        float mA = k.mass, mB = b.mass;
        Vector3 tilt =
            (vB * (kBodyFrictionTilt * mB) - vA * (kBodyFrictionTilt * mA)) * (1 / (mA + mB));
        Vector3 dA = m.n + tilt;
        Vector3 dB = m.n - tilt;
        Vector3 uA = transformDirection(cross(m.rA, dA), k.worldInverseInertia);
        Vector3 uB = transformDirection(cross(m.rB, dB), b.worldInverseInertia);
        // Sums the linear and angular response of both bodies along the normal for one unit of
        // impulse.
        float denominator = dot(m.n, cross(uB, m.rB)) + dot(dB, m.n) / mB + dot(dA, m.n) / mA +
                            dot(m.n, cross(uA, m.rA));
        // A zero or non-finite response would turn the impulse into an infinite or undefined
        // force, which would spread into the body's velocity.
        if (denominator == 0 || !std::isfinite(denominator))
            continue;
        // The impulse is shared over all contacts in the buffer, including those that are skipped.
        // Restitution 0.5, vn -2, denominator 1.5 and 4 contacts give 1.5 * 2 / 1.5 / 4 = 0.5.
        float j = -(1 + b.restitution) * m.vn / denominator / float(count);
        applyImpulseAt(k, m.rA, dA * j, dt);
    }
}

// Returns how many resting contacts push k from above.
int bodySupportPass(PhysicsWorld& world, RigidBody& k, Vector3 vK) {
    int count = world.contacts.count;
    int down = 0;
    for (int c = 0; c < count; ++c) {
        BodyContact m = bodyContactAt(world, k, vK, c);
        if (!(std::fabs(m.vn) < kRestingBand))
            continue;
        if (m.n.y < -kRestingBand)
            ++down;
        if (m.n.y > kRestingBand) {
            float s = std::max(0.0f, dot(m.n, k.force) / float(count));
            applyForceAt(k, m.rA, m.n * s);
        }
    }
    return down;
}

// Friction at a resting contact with another body: a side contact brakes
// k's own slide, a contact pressing from above brakes the slide relative to
// the body on top. Its size is k's weight (a share of it from above), and it
// works against the slide whichever sign gravity has.
void bodyFrictionPass(PhysicsWorld& world, RigidBody& k, Vector3 vK, int down) {
    int count = world.contacts.count;
    // All contacts work from the force as it stood before this pass; otherwise each result would
    // depend on the friction already added by earlier contacts.
    Vector3 f0 = k.force;
    float weight = std::fabs(world.gravity) * k.mass;
    for (int c = 0; c < count; ++c) {
        BodyContact m = bodyContactAt(world, k, vK, c);
        if (!(std::fabs(m.vn) < kRestingBand && m.n.y < kRestingBand))
            continue;
        float s = dot(f0, m.n);
        Vector3 normalForce, friction;
        if (m.n.y >= -kRestingBand) {
            normalForce = m.n * -s;
            Vector3 slide = normalized(m.vA - m.n * dot(m.vA, m.n));
            friction = slide * -weight;
        } else {
            // down is at least 1 here: bodySupportPass counted this contact with the same tests,
            // and neither vK nor the angular velocity has changed since. Keep the two conditions
            // in step, or this may divide by zero.
            normalForce = m.n * (-s / float(down));
            Vector3 relative = m.vA - m.vB;
            Vector3 slide = normalized(relative - m.n * dot(relative, m.n));
            friction = slide * (-kDownFrictionShare * weight);
        }
        applyForceAt(k, m.rA, normalForce + friction);
    }
}

} // namespace

void bodyContacts(PhysicsWorld& world, RigidBody& k, float dt) {
    world.contacts.count = 0;
    for (int i = 0; i < world.bodyCount; ++i) {
        // broadPhase marks each body as near itself, so k has to be excluded by index.
        if (i == k.index || !world.nearPair(k.index, i))
            continue;
        // The pair test stands first because it appends the contacts; with the operands swapped,
        // no contacts would be collected when restSteps is 0. A partner woken before its own turn
        // is still resolved in this sub-step.
        if (bodyPairTest(world, k, *world.bodies[i]) && world.restSteps != 0)
            world.bodies[i]->asleep = false;
    }
    if (world.contacts.count == 0)
        return;
    // Together with the 1 added for planes, this makes 3 for a body touching both. The flags must
    // be zero when the sub-step's contact loop reaches k.
    k.contactFlags += 2;
    Vector3 vK = k.velocity;
    bodyImpulsePass(world, k, vK, dt);
    int down = bodySupportPass(world, k, vK);
    bodyFrictionPass(world, k, vK, down);
}

void planeContacts(PhysicsWorld& world, RigidBody& k, float dt) {
    ContactBuffer& contacts = world.contacts;
    // This discards the body contacts, so bodyContacts must be finished with them.
    contacts.count = 0;
    for (int p = 0; p < world.planeCount; ++p)
        boxPlaneContacts(world, k, p);
    int count = contacts.count;
    if (count == 0)
        return;
    k.contactFlags += 1;
    Vector3 vK = k.velocity;
    for (int c = 0; c < count; ++c) {
        Vector3 n = contacts.normal[c];
        int plane = contacts.other[c];
        float mu = world.planeFriction[plane];
        blockTranslation(k, n);
        Vector3 r = contacts.point[c] - k.position;
        Vector3 vP = vK + cross(k.angularVelocity, r);
        float vn = dot(vP, n);
        if (vn < 0) {
            Vector3 slide = vP;
            // Limiting the slide to length 1 keeps the sideways part of the impulse direction
            // within mu.
            if (slide.length() > kPlaneSlideClamp)
                slide.normalize();
            Vector3 d = n - slide * mu;
            Vector3 u = transformDirection(cross(r, d), k.worldInverseInertia);
            float denominator = dot(n, d * (1 / k.mass)) + dot(n, cross(u, r));
            if (denominator != 0 && std::isfinite(denominator)) {
                // Restitution 0.5, vn -2 and denominator 0.5 give j = 6, of which each of four
                // contacts would apply 1.5.
                float j = -(1 + world.planeRestitution[plane]) * vn / denominator;
                applyImpulseAt(k, r, d * (j / float(count)), dt);
            }
        }
        // A contact with a tiny negative vn gets both the impulse above and this support. Force
        // pulling away from the plane gives s = 0, and with it no friction.
        if (std::fabs(vn) < kRestingBand) {
            float s = std::max(0.0f, -dot(n, k.force) / float(count));
            Vector3 support = n * s;
            applyForceAt(k, r, support);
            applyForceAt(k, r, normalized(vP) * -(mu * support.length()));
        }
    }
}
