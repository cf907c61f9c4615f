/*
 * Builds two test scenes twice, once on PhysicsWorld and once on Bullet's own classes, with the
 * same sizes, masses, springs and movements, so that cost and joint accuracy can be set side by
 * side. The step scene is a swinging chain of hinged capsules beside walls of bricks; its
 * constructor makes the bodies, and each Step moves the root, changes the hinge limits when due
 * and advances the world. The chain scene is built, bent and measured within one function call and
 * returns only the worst hinge error. RawWorld owns the Bullet objects and turns the scenes' full
 * sizes, feet and degrees into Bullet's half sizes, centres and radians. A number changed in one
 * variant must be changed in its twin, or the two no longer compare alike.
 */
#include "Scenes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace Bench {
namespace {

using namespace Engine;

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
// The spine gets a layer of its own so that its collisions can be switched off without touching
// the bricks.
constexpr int kSpineLayer = 8;
constexpr int kSpineSegments = 20;
// 20 walls of 6 rows by 5 columns make 600 bricks.
constexpr int kWalls = 20, kRows = 6, kColumns = 5;
constexpr float kFriction = 0.6f;  // PhysicsWorld's default, given to Bullet's objects too

// Bullet's damping d (velocity *= (1 - d)^dt) for PhysicsWorld's drag (velocity *= 1 / (1 + drag dt)).
btScalar DampingOf(float drag) {
    // Solves (1 - d)^dt = 1 / (1 + drag dt) for d, in double because the exponent is large for a
    // short step. As kDt shrinks, d tends to 1 - e^-drag, about 0.39 for a drag of 0.5.
    return drag > 0 ? btScalar(1.0 - std::pow(1.0 + double(kDt) * drag, -1.0 / double(kDt))) : 0;
}

// The root's z at a step: it starts at 0 and swings between -2 and 2. It depends on the step
// number alone, so both variants follow the same path.
float RootSwing(int step) { return 2.0f * std::sin(float(step) * kDt); }
// The spine's lower limit at a step: it bends and straightens every 25 steps.
float SpineLimit(int step) { return (step / 25) % 2 ? -6.0f : 0.0f; }

// FNV-1a over the bits of each float.
void Mix(uint64_t& hash, std::initializer_list<float> values) {
    for (float v : values) {
        // Hashing the bit pattern tells apart even results that differ in the last bit. The shifts
        // take the low byte first whatever the machine's byte order.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
}

// Columns are 0.52 apart for bricks 0.5 wide, which leaves gaps of 0.02, and run from x = 1.96 to
// 4.04, centred on 3. Row 0 has its centre at 0.125, half a brick's height, so it rests on the
// floor at y = 0, and each further row lies on the one below.
Vector3 BrickPosition(int wall, int row, int column) {
    return Vector3(3.0f + 0.52f * float(column) - 1.04f, 0.125f + 0.25f * float(row), 5.0f + 4.0f * float(wall));
}

// ---- The step scene ----

class OurStepScene final : public StepScene {
public:
    explicit OurStepScene(bool kinematicBricks) {
        // The spine collides neither with itself nor with layer 0, as the Bullet twin's spine
        // collides with nothing. Neighbouring capsules touch end to end, and contacts between them
        // would fight the hinges.
        world.SetLayerCollision(kSpineLayer, kSpineLayer, false);
        world.SetLayerCollision(kSpineLayer, 0, false);
        ColliderDef floor;
        // A box 1 high centred at -0.5 has its top at y = 0.
        floor.size = Vector3(200, 1, 200);
        floor.position = Vector3(0, -0.5f, 0);
        world.CreateCollider(floor);

        BodyDef rd;
        rd.type = BodyType::Kinematic;
        rd.position = Vector3(0, 1, 0);
        root = world.CreateBody(rd);
        ColliderDef rc;
        rc.body = root;
        rc.size = Vector3(0.4f, 0.2f, 0.4f);
        rc.layer = kSpineLayer;
        world.CreateCollider(rc);
        BodyId previous = root;
        for (int i = 0; i < kSpineSegments; ++i) {
            BodyDef sd;
            // The root's top is at 1 + 0.1 = 1.1, where the first segment starts. Each next one
            // starts 0.15 higher, one capsule height, so the chain has no gaps.
            sd.position = Vector3(0, 1.1f + 0.15f * float(i), 0);
            sd.mass = 0.2f;
            const BodyId s = world.CreateBody(sd);
            ColliderDef sc;
            sc.body = s;
            sc.shape = ColliderShape::Capsule;
            sc.radius = 0.06f;
            sc.height = 0.15f;
            sc.center = Vector3(0, 0.075f, 0);
            sc.layer = kSpineLayer;
            world.CreateCollider(sc);
            HingeJointDef hd;
            hd.body = s;
            hd.connectedBody = previous;
            hd.axis = Vector3(1, 0, 0);
            hd.useLimits = true;
            hd.useSpring = true;
            // The target of -90 degrees lies far past the lower limits SpineLimit gives, so the
            // spring keeps pressing each hinge against its stop and the limits have work in every
            // step.
            hd.spring = JointSpring{50.0f, 2.0f, -90.0f};
            joints.push_back(world.CreateHingeJoint(hd));
            segments.push_back(s);
            previous = s;
        }
        for (int wall = 0; wall < kWalls; ++wall)
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column) {
                    BodyDef bd;
                    bd.type = kinematicBricks ? BodyType::Kinematic : BodyType::Dynamic;
                    bd.position = BrickPosition(wall, row, column);
                    const BodyId b = world.CreateBody(bd);
                    ColliderDef bc;
                    bc.body = b;
                    bc.size = Vector3(0.5f, 0.25f, 0.5f);
                    world.CreateCollider(bc);
                    bricks.push_back(b);
                }
    }

    void Step() override {
        world.MoveKinematic(root, Vector3(0, 1, RootSwing(step)), Quaternion());
        // SpineLimit is constant within each block of 25 steps, so the joints need touching only
        // where a block begins. Step 0 counts as one, so the limits are in place before the world
        // first moves.
        if (step % 25 == 0) {
            JointLimits limits;
            limits.min = SpineLimit(step);
            for (JointId j : joints) world.SetHingeLimits(j, true, limits);
        }
        world.Step(kDt);
        ++step;
    }

    int Asleep() const override {
        int n = 0;
        for (BodyId b : bricks) n += world.IsSleeping(b);
        return n;
    }

    // The root is left out, since its pose follows from the step count. The order of the bodies is
    // part of the hash, so it must stay segments first, then bricks, each in order of creation.
    uint64_t Fingerprint() const override {
        uint64_t hash = 14695981039346656037ull;
        for (const std::vector<BodyId>* list : {&segments, &bricks})
            for (BodyId b : *list) {
                const Vector3 p = world.GetPosition(b);
                const Quaternion q = world.GetRotation(b);
                Mix(hash, {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        return hash;
    }

private:
    PhysicsWorld world;
    BodyId root;
    std::vector<JointId> joints;
    std::vector<BodyId> segments, bricks;
    // Counts from 0 and includes the settling steps, so the phase of the swing and of the limits
    // at the first timed step depends on how many came before.
    int step = 0;
};

// The same scene on Bullet: bodies are placed by their centres here, so the joint offsets that
// OurStepScene leaves to the body origins are passed to Hinge by hand.
class RawStepScene final : public StepScene {
public:
    explicit RawStepScene(bool kinematicBricks) {
        raw.AddBody(RawWorld::Kind::Static, btVector3(0, -0.5f, 0), 0, raw.Box(btVector3(200, 1, 200)), 0, true);
        root = raw.AddBody(RawWorld::Kind::Kinematic, btVector3(0, 1, 0), 0, raw.Box(btVector3(0.4f, 0.2f, 0.4f)), 0,
                           false);
        btCollisionShape* capsule = raw.Capsule(0.06f, 0.15f);
        btRigidBody* previous = root;
        float previousTop = 0.1f;  // the joint's place above the previous body's centre
        for (int i = 0; i < kSpineSegments; ++i) {
            btRigidBody* s = raw.AddBody(RawWorld::Kind::Dynamic, btVector3(0, 1.1f + 0.15f * float(i), 0), 0.2f,
                                         capsule, 0.075f, false);
            // Both limits start at 0, which locks the hinge straight until Step opens it.
            joints.push_back(raw.Hinge(*s, 0.075f, *previous, btVector3(0, previousTop, 0), 0, 0, 50.0f, 2.0f, -90.0f));
            segments.push_back(s);
            previous = s;
            // From the second segment on, the body below is a capsule, whose top is half of 0.15
            // above its centre.
            previousTop = 0.075f;
        }
        btCollisionShape* brick = raw.Box(btVector3(0.5f, 0.25f, 0.5f));
        for (int wall = 0; wall < kWalls; ++wall)
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column) {
                    const Vector3 p = BrickPosition(wall, row, column);
                    bricks.push_back(raw.AddBody(kinematicBricks ? RawWorld::Kind::Kinematic : RawWorld::Kind::Dynamic,
                                                 btVector3(p.x, p.y, p.z), 1.0f, brick, 0, true));
                }
    }

    void Step() override {
        raw.MoveKinematic(*root, btVector3(0, 1, RootSwing(step)));
        // Axis 3 is the rotation about x, in radians, so -6 degrees becomes about -0.105. The
        // upper limit stays at 0.
        if (step % 25 == 0)
            for (btGeneric6DofSpring2Constraint* j : joints) j->setLimit(3, SpineLimit(step) * kDegToRad, 0);
        raw.Step();
        ++step;
    }

    int Asleep() const override {
        int n = 0;
        for (const btRigidBody* b : bricks) n += b->getActivationState() == ISLAND_SLEEPING;
        return n;
    }

    // These poses are taken at the shapes' centres, so compare this hash only with other runs of
    // the Bullet scene.
    uint64_t Fingerprint() const override {
        uint64_t hash = 14695981039346656037ull;
        for (const std::vector<btRigidBody*>* list : {&segments, &bricks})
            for (const btRigidBody* b : *list) {
                const btTransform& t = b->getWorldTransform();
                const btQuaternion q = t.getRotation();
                Mix(hash, {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w()});
            }
        return hash;
    }

private:
    // Owns every body, joint and shape; the pointers below only borrow from it.
    RawWorld raw;
    btRigidBody* root = nullptr;
    std::vector<btGeneric6DofSpring2Constraint*> joints;
    std::vector<btRigidBody*> segments, bricks;
    int step = 0;
};

// ---- The chain scene ----

constexpr int kStandSteps = 30, kBendSteps = 75;
constexpr float kFold = -144.0f;
constexpr float kChainStiffness = 2000.0f, kChainDamper = 50.0f, kChainTarget = -90.0f;

// Degrees outside the range, or 0 within it: an angle of -30 against -28.8 to 0 gives 1.2.
float Overshoot(float angle, float min, float max) { return std::max({min - angle, angle - max, 0.0f}); }

// Lets the chain stand for kStandSteps, then opens all the sprung hinges at once and keeps the
// largest overshoot seen on any of them in the kBendSteps that follow. A brief peak counts as much
// as a lasting error.
float OurChainOvershoot(int segments) {
    PhysicsWorldDef settings;  // the game's
    settings.jointSolverIterations = 60;
    settings.jointErp = 0.3f;
    PhysicsWorld w(settings);
    w.SetLayerCollision(kSpineLayer, kSpineLayer, false);
    BodyDef rd;
    rd.type = BodyType::Kinematic;
    rd.position = Vector3(0, 0.5f, 0);
    BodyId below = w.CreateBody(rd);
    std::vector<JointId> joints;
    // Runs one past the last segment: the extra body is the heavy block on top, which loads the
    // chain. Its hinge has no spring and stays out of joints, so it is neither bent nor measured.
    for (int i = 0; i <= segments; ++i) {
        const bool upper = i == segments;
        BodyDef bd;
        bd.position = Vector3(0, 0.52f + 0.2f * float(i), 0);
        bd.mass = upper ? 0.5f : 1.0f;
        bd.angularDrag = 0.5f;
        const BodyId b = w.CreateBody(bd);
        ColliderDef c;
        c.body = b;
        c.size = upper ? Vector3(0.5f, 0.6f, 0.3f) : Vector3(0.3f, 0.2f, 0.2f);
        // Half of each box's height, so the body's origin is at its foot, where it meets the body
        // below.
        c.center = Vector3(0, upper ? 0.3f : 0.1f, 0);
        c.layer = kSpineLayer;
        w.CreateCollider(c);
        HingeJointDef h;
        h.body = b;
        h.connectedBody = below;
        h.axis = Vector3(1, 0, 0);
        h.useLimits = true;
        h.useSpring = !upper;
        h.spring = JointSpring{kChainStiffness, kChainDamper, kChainTarget};
        const JointId j = w.CreateHingeJoint(h);
        if (!upper) joints.push_back(j);
        below = b;
    }
    for (int i = 0; i < kStandSteps; ++i) w.Step(kDt);
    JointLimits bent;
    bent.min = kFold / float(segments);
    for (JointId j : joints) w.SetHingeLimits(j, true, bent);
    float worst = 0.0f;
    for (int i = 0; i < kBendSteps; ++i) {
        w.Step(kDt);
        for (JointId j : joints) worst = std::max(worst, Overshoot(w.GetHingeAngle(j), bent.min, bent.max));
    }
    return worst;
}

float RawChainOvershoot(int segments) {
    RawWorld raw;
    btRigidBody* below = raw.AddBody(RawWorld::Kind::Kinematic, btVector3(0, 0.5f, 0), 0,
                                     raw.Box(btVector3(0.1f, 0.1f, 0.1f)), 0, false);
    btCollisionShape* segment = raw.Box(btVector3(0.3f, 0.2f, 0.2f));
    btCollisionShape* upperBody = raw.Box(btVector3(0.5f, 0.6f, 0.3f));
    // The kinematic base is centred at 0.5 and the first segment's foot is at 0.52. Later hinges
    // sit 0.1 above the centre below, half a segment's height.
    float belowTop = 0.02f;
    std::vector<btGeneric6DofSpring2Constraint*> joints;
    for (int i = 0; i <= segments; ++i) {
        const bool upper = i == segments;
        const float centre = upper ? 0.3f : 0.1f;
        btRigidBody* b = raw.AddBody(RawWorld::Kind::Dynamic, btVector3(0, 0.52f + 0.2f * float(i), 0),
                                     upper ? 0.5f : 1.0f, upper ? upperBody : segment, centre, false);
        // Replaces the weaker angular damping AddBody gives, to match the angularDrag of 0.5 in
        // OurChainOvershoot.
        b->setDamping(0, DampingOf(0.5f));
        // A stiffness of 0 makes Hinge leave the spring out, as useSpring does for the upper body
        // in the other variant.
        btGeneric6DofSpring2Constraint* j = raw.Hinge(*b, centre, *below, btVector3(0, belowTop, 0), 0, 0,
                                                      upper ? 0.0f : kChainStiffness, kChainDamper, kChainTarget);
        if (!upper) joints.push_back(j);
        below = b;
        belowTop = 0.1f;
    }
    for (int i = 0; i < kStandSteps; ++i) raw.Step();
    const float min = kFold / float(segments);
    for (btGeneric6DofSpring2Constraint* j : joints) j->setLimit(3, min * kDegToRad, 0);
    float worst = 0.0f;
    for (int i = 0; i < kBendSteps; ++i) {
        raw.Step();
        for (btGeneric6DofSpring2Constraint* j : joints) {
            // getAngle returns a stored value, which dates from before the bodies moved in this
            // step. Without this call the overshoot would be measured one step late.
            j->calculateTransforms();
            worst = std::max(worst, Overshoot(float(j->getAngle(0)) * kRadToDeg, min, 0.0f));
        }
    }
    return worst;
}

}  // namespace

// ---- RawWorld ----

RawWorld::RawWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // The benchmark's printed tables name this count, so change them together.
    world.getSolverInfo().m_numIterations = 10;
}

// The world holds plain pointers, so everything is taken out while it still exists, the
// constraints first because they refer to the bodies.
RawWorld::~RawWorld() {
    for (auto& c : m_constraints) world.removeConstraint(c.get());
    for (auto& b : m_bodies) world.removeRigidBody(b.get());
}

// Takes full edge lengths, while btBoxShape wants half of them. The shape stays owned by m_shapes
// and may be shared by many bodies.
btCollisionShape* RawWorld::Box(const btVector3& size) {
    m_shapes.push_back(std::make_unique<btBoxShape>(size * 0.5f));
    return m_shapes.back().get();
}

btCollisionShape* RawWorld::Capsule(float radius, float height) {
    // btCapsuleShape wants the distance between the centres of its end caps: 0.15 - 2 * 0.06 =
    // 0.03 for a spine segment. The height must therefore be at least twice the radius.
    m_shapes.push_back(std::make_unique<btCapsuleShape>(radius, height - 2 * radius));
    return m_shapes.back().get();
}

// origin is the body's foot or joint point, and centre is how far above it the centre of mass
// lies. The mass counts only for dynamic bodies.
btRigidBody* RawWorld::AddBody(Kind kind, const btVector3& origin, float mass, btCollisionShape* shape, float centre,
                               bool collides) {
    // Bullet takes a mass of 0 to mean a body that forces cannot move; its inertia then stays zero
    // too.
    const btScalar m = kind == Kind::Dynamic ? mass : 0;
    btVector3 inertia(0, 0, 0);
    if (m > 0) shape->calculateLocalInertia(m, inertia);
    m_states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(),
                                                                          origin + btVector3(0, centre, 0))));
    btRigidBody::btRigidBodyConstructionInfo info(m, m_states.back().get(), shape, inertia);
    info.m_friction = kFriction;
    info.m_angularDamping = DampingOf(0.05f);
    info.m_linearSleepingThreshold = 0.3f;
    info.m_angularSleepingThreshold = 0.3f;
    m_bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = m_bodies.back().get();
    // With this flag Bullet reads the body's pose from its motion state at each step, which is
    // what MoveKinematic relies on.
    if (kind == Kind::Kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (collides) world.addRigidBody(body);
    else world.addRigidBody(body, btBroadphaseProxy::DebrisFilter, 0);
    return body;
}

// Makes a hinge about x out of a six-axis joint: equal lower and upper limits of 0 lock the three
// translations and the rotations about y and z. Angles come in degrees.
btGeneric6DofSpring2Constraint* RawWorld::Hinge(btRigidBody& body, float bodyCentre, btRigidBody& connected,
                                                const btVector3& onConnected, float min, float max,
                                                float stiffness, float damping, float target) {
    // Steps back from the body's centre to its foot, the point that must meet onConnected, which
    // is measured from the other body's centre.
    const btTransform frameA(btQuaternion::getIdentity(), btVector3(0, -bodyCentre, 0));
    const btTransform frameB(btQuaternion::getIdentity(), onConnected);
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(body, connected, frameA, frameB, RO_XYZ);
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    joint->setAngularLowerLimit(btVector3(min * kDegToRad, 0, 0));
    joint->setAngularUpperLimit(btVector3(max * kDegToRad, 0, 0));
    if (stiffness > 0) {
        joint->enableSpring(3, true);
        joint->setStiffness(3, stiffness);
        joint->setDamping(3, damping);
        joint->setEquilibriumPoint(3, target * kDegToRad);
    }
    // The true switches off collisions between the two joined bodies.
    world.addConstraint(joint.get(), true);
    m_constraints.push_back(std::move(joint));
    return static_cast<btGeneric6DofSpring2Constraint*>(m_constraints.back().get());
}

void RawWorld::MoveKinematic(btRigidBody& body, const btVector3& position) {
    btTransform t(btQuaternion::getIdentity(), position);
    body.getMotionState()->setWorldTransform(t);
    // Bullet skips sleeping kinematic bodies when it reads motion states, so the body must be
    // awake to follow. Without the true, activate does nothing for a kinematic body.
    body.activate(true);
}

std::unique_ptr<StepScene> MakeStepScene(bool raw, bool kinematicBricks) {
    if (raw) return std::make_unique<RawStepScene>(kinematicBricks);
    return std::make_unique<OurStepScene>(kinematicBricks);
}

float ChainOvershoot(bool raw, int segments) { return raw ? RawChainOvershoot(segments) : OurChainOvershoot(segments); }

}  // namespace Bench
