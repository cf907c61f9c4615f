#pragma once
// The two scenes bench_physics measures, each built twice: on PhysicsWorld, and on Bullet directly
// with its standard sequential impulse solver (10 passes), its own 6-dof spring hinges and its own
// sleeping, so that one program gives the ratio of the two.
//
// Step scene: a 20-segment hinge spine (0.2 kg capsules, springs of 50 N·m/rad towards -90°, limits
// changed every 25 steps as when bending) on a kinematic root moving back and forth, and 20 walls of
// 30 bricks (5 wide, 6 high, 0.5 × 0.25 × 0.5 m) standing on a floor, dynamic (asleep once settled) or
// kinematic. The spine collides with nothing.
//
// Chain scene: the game's spine of n segments (1 kg, 0.2 m, springs of 2000 N·m/rad and 50 towards
// -90°, an upper body locked on top) standing on a kinematic root, bent to fold -144° in all and
// released; the figure is the largest overshoot past a hinge limit seen over the run.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Bench {

constexpr float kDt = 0.02f;

// A Bullet world as its samples build one, with what it owns.
class RawWorld {
public:
    RawWorld();
    ~RawWorld();
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    enum class Kind { Static, Kinematic, Dynamic };
    // A box or capsule body; its collider sits `centre` above the body's origin (the joint's place).
    btRigidBody* AddBody(Kind kind, const btVector3& origin, float mass, btCollisionShape* shape, float centre,
                         bool collides);
    btCollisionShape* Box(const btVector3& size);
    btCollisionShape* Capsule(float radius, float height);
    // A hinge about x at `body`'s origin to `connected`'s point `onConnected` (in its own frame):
    // angular x within [min, max] degrees, a spring towards `target` degrees when stiffness > 0.
    btGeneric6DofSpring2Constraint* Hinge(btRigidBody& body, float bodyCentre, btRigidBody& connected,
                                          const btVector3& onConnected, float min, float max, float stiffness,
                                          float damping, float target);
    void MoveKinematic(btRigidBody& body, const btVector3& position);
    void Step() { world.stepSimulation(kDt, 0); }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

private:
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btMotionState>> m_states;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> m_constraints;
};

// The step scene. Step() is one fixed step; Asleep() counts the bricks asleep; Fingerprint() hashes
// the bits of every body's position and rotation, so that two builds can be compared bit for bit.
class StepScene {
public:
    virtual ~StepScene() = default;
    virtual void Step() = 0;
    virtual int Asleep() const = 0;
    virtual uint64_t Fingerprint() const = 0;
};

std::unique_ptr<StepScene> MakeStepScene(bool raw, bool kinematicBricks);

// The chain scene's largest overshoot past a hinge limit, in degrees.
float ChainOvershoot(bool raw, int segments);

}  // namespace Bench
