#include "physics/BoxGeometry.h"
#include "physics/Collision.h"
#include "physics/PhysicsWorld.h"
#include "physics/QuaternionProduct.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr float kSlowSpeed = 0.1f;            // rest test; body impulse velocity clamp
constexpr float kRestGravityShare = 0.8f;     // rest test
constexpr float kRestTorque = 1.0f;           // rest test
constexpr float kDownFrictionShare = 0.8f;    // friction under a contact pointing down
constexpr float kPlaneSlideClamp = 1.0f;      // plane impulse sliding velocity
constexpr float kBodyFrictionTilt = 0.3f;     // body-body impulse direction
constexpr float kRestingBand = 0.00001f;      // normal speed and normal.y treated as 0
constexpr float kBlendSpeed = 0.6f;           // below it the free translation is blended in
constexpr float kCorrectedWeight = 3.0f;      // weight of the contact-corrected translation
constexpr float kSeparationShare = 0.0625f;   // share of an overlap undone per sub-step

void applyForceAt(RigidBody& body, Vector3 r, Vector3 f) {
    body.force += f;
    body.torque += cross(r, f);
}

// An impulse acts through the force accumulator over the next sub-step.
void applyImpulseAt(RigidBody& body, Vector3 r, Vector3 impulse, float dt) {
    applyForceAt(body, r, impulse * (1 / dt));
}

// The part of the sub-step's translation that runs into a contact is removed.
void blockTranslation(RigidBody& body, Vector3 n) {
    float into = dot(body.displacement, n);
    if (into < 0)
        body.displacement -= n * into;
}

void updateWorldInertia(RigidBody& body) {
    Matrix4 rotation = body.rotationMatrix();
    Matrix4 transposed;
    transposed.transposeOf(rotation);
    body.worldInverseInertia = transposed * body.inverseInertia * rotation;
}

// Highest box first, so that a stack is resolved from the top.
void sortByHeight(const PhysicsWorld& world, int order[kMaxBodies]) {
    float key[kMaxBodies];
    for (int i = 0; i < world.bodyCount; ++i) {
        order[i] = i;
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
    return body.velocity.length() < kSlowSpeed &&
           kRestGravityShare * gravity > body.force.length() / body.mass &&
           body.torque.length() < kRestTorque;
}

bool decideToIntegrate(RigidBody& body, float gravity, int restSteps) {
    if (isSlow(body, gravity)) {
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
    body.displacement = body.position - body.savedPosition;
}

// Relative motion of body k and its partner at body contact c.
struct BodyContact {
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
    m.vB = world.velocitySnapshot[m.other->index] + cross(m.other->angularVelocity, m.rB);
    m.vn = dot(m.vA - m.vB, m.n);
    return m;
}

void bodyImpulsePass(PhysicsWorld& world, RigidBody& k, Vector3 vK, float dt) {
    int count = world.contacts.count;
    for (int c = 0; c < count; ++c) {
        BodyContact m = bodyContactAt(world, k, vK, c);
        blockTranslation(k, m.n);
        if (!(m.vn < 0))
            continue;
        Vector3 vA = m.vA, vB = m.vB;
        if (vA.length() > kSlowSpeed)
            vA.normalize();
        if (vB.length() > kSlowSpeed)
            vB.normalize();
        const RigidBody& b = *m.other;
        float mA = k.mass, mB = b.mass;
        Vector3 tilt = (vB * (kBodyFrictionTilt * mB) - vA * (kBodyFrictionTilt * mA)) *
                       (1 / (mA + mB));
        Vector3 dA = m.n + tilt;
        Vector3 dB = m.n - tilt;
        Vector3 uA = transformDirection(cross(m.rA, dA), k.worldInverseInertia);
        Vector3 uB = transformDirection(cross(m.rB, dB), b.worldInverseInertia);
        float denominator = dot(m.n, cross(uB, m.rB)) + dot(dB, m.n) / mB +
                            dot(dA, m.n) / mA + dot(m.n, cross(uA, m.rA));
        if (denominator == 0 || !std::isfinite(denominator))
            continue;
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

void bodyFrictionPass(PhysicsWorld& world, RigidBody& k, Vector3 vK, int down) {
    int count = world.contacts.count;
    Vector3 f0 = k.force;
    float g = world.gravity;
    for (int c = 0; c < count; ++c) {
        BodyContact m = bodyContactAt(world, k, vK, c);
        if (!(std::fabs(m.vn) < kRestingBand && m.n.y < kRestingBand))
            continue;
        float s = dot(f0, m.n);
        Vector3 normalForce, friction;
        if (m.n.y >= -kRestingBand) {
            normalForce = m.n * -s;
            Vector3 slide = normalized(m.vA - m.n * dot(m.vA, m.n));
            friction = slide * (-g * k.mass);
        } else {
            normalForce = m.n * (-s / float(down));
            Vector3 relative = m.vA - m.vB;
            Vector3 slide = normalized(relative - m.n * dot(relative, m.n));
            friction = slide * (-kDownFrictionShare * g * k.mass);
        }
        applyForceAt(k, m.rA, normalForce + friction);
    }
}

void bodyContacts(PhysicsWorld& world, RigidBody& k, float dt) {
    world.contacts.count = 0;
    for (int i = 0; i < world.bodyCount; ++i) {
        if (i == k.index || !world.nearPair(k.index, i))
            continue;
        if (bodyPairTest(world, k, *world.bodies[i]) && world.restSteps != 0)
            world.bodies[i]->asleep = false;
    }
    if (world.contacts.count == 0)
        return;
    k.contactFlags += 2;
    Vector3 vK = k.velocity;
    bodyImpulsePass(world, k, vK, dt);
    int down = bodySupportPass(world, k, vK);
    bodyFrictionPass(world, k, vK, down);
}

void planeContacts(PhysicsWorld& world, RigidBody& k, float dt) {
    ContactBuffer& contacts = world.contacts;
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
            if (slide.length() > kPlaneSlideClamp)
                slide.normalize();
            Vector3 d = n - slide * mu;
            Vector3 u = transformDirection(cross(r, d), k.worldInverseInertia);
            float denominator = dot(n, d * (1 / k.mass)) + dot(n, cross(u, r));
            if (denominator != 0 && std::isfinite(denominator)) {
                float j = -(1 + world.planeRestitution[plane]) * vn / denominator;
                applyImpulseAt(k, r, d * (j / float(count)), dt);
            }
        }
        if (std::fabs(vn) < kRestingBand) {
            float s = std::max(0.0f, -dot(n, k.force) / float(count));
            Vector3 support = n * s;
            applyForceAt(k, r, support);
            applyForceAt(k, r, normalized(vP) * -(mu * support.length()));
        }
    }
}

void correctTranslation(RigidBody& body, float dt) {
    Vector3 freeTranslation = body.predictedPosition - body.savedPosition;
    float speed = body.velocity.length();
    if (speed < kBlendSpeed) {
        float k = (1 - speed) * (1 - speed);
        body.displacement =
            (body.displacement * kCorrectedWeight + freeTranslation * k) * (1 / (k + kCorrectedWeight));
    }
    body.position = body.savedPosition + body.displacement;
    float kept = body.displacement.length();
    float freeLength = freeTranslation.length();
    float share;
    if (freeLength < kRestingBand)
        share = 1;
    else if (kept > kRestingBand)
        share = kept / freeLength;
    else
        share = kept;
    if (!body.asleep) {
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
            float axisOverlap = boxA.projectedRadius(axis) + boxB.projectedRadius(axis) -
                                std::fabs(dot(d, axis));
            if (axisOverlap < 0)
                return;
            overlap = std::min(overlap, axisOverlap);
        }
    Vector3 push = normalized(d) * (overlap * kSeparationShare);
    b.position -= push;
    a.position += push;
}

void liftOutOfPlanes(PhysicsWorld& world, RigidBody& body) {
    ContactBuffer& contacts = world.contacts;
    for (int p = 0; p < world.planeCount; ++p) {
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
        if (world.restSteps == 0 || !body.asleep)
            body.force = {0, world.gravity * body.mass, 0};
    }
    for (int i = 0; i < n; ++i) {
        RigidBody& body = *world.bodies[order[i]];
        body.contactFlags = 0;
        bool frozen = world.restSteps != 0 && body.asleep;
        if (frozen)
            continue;
        bodyContacts(world, body, dt);
        planeContacts(world, body, dt);
    }
    for (int i = 0; i < n; ++i)
        if (world.bodies[i]->contactFlags != 0)
            correctTranslation(*world.bodies[i], dt);
    if (world.pairSeparation)
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (world.nearPair(i, j) &&
                    (world.bodies[i]->contactFlags != 0 || world.bodies[j]->contactFlags != 0))
                    separateBoxes(*world.bodies[i], *world.bodies[j]);
    for (int i = 0; i < n; ++i)
        liftOutOfPlanes(world, *world.bodies[i]);
}

} // namespace

void PhysicsWorld::step() {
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
