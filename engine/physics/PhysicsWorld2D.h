#pragma once
// PhysicsWorld2D: 2D physics on Box2D 2.4, in the same style as PhysicsWorld: bodies and colliders
// from definition structs, generation handles, and after each Step the ordered trigger and
// contact events of that step.
//
// Index: PhysicsWorld2DDef, Body2DDef, Collider2DDef; ContactPoint2D, ContactRecord2D,
// PhysicsEvent2D, RaycastHit2D; PhysicsWorld2D.
//
// Model
// - Units: metres, seconds, kilograms, degrees (angles counter-clockwise, x right, y up).
// - A body's mass is the mass its def gives (not its colliders' area); its colliders' shapes only
//   decide the centre of mass and the rotational inertia.
// - A collider without a body is static, at its offset and angle in world space.
// - Pairs report when Box2D makes a contact: at least one dynamic body, layers paired by the
//   matrix, both colliders enabled. A pair with a trigger (a Box2D sensor) reports
//   TriggerEnter/TriggerExit, a solid pair ContactEnter/ContactExit (and ContactStay when asked).
//   Admitted oddity: a trigger on a kinematic or static body does not see static or kinematic
//   colliders (Box2D makes no contact without a dynamic body).
// - Events after a step are diffed from the touching pairs of the step before, exits first, then
//   enters, then stays, each sorted by the pair's handles; a disabled or destroyed collider's pairs
//   report their exits after the next Step. Same calls, same results.
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct PhysicsWorld2DDef {
    Vector2 gravity{0.0f, -9.81f};  // m/s²
    int velocityIterations = 8;  // per step
    int positionIterations = 3;  // per step
    bool reportContactStay = false;
};

struct Body2DDef {
    BodyType type = BodyType::Dynamic;
    Vector2 position{};  // m, world: the body's origin
    float angle = 0.0f;  // degrees
    Vector2 linearVelocity{};  // m/s
    float angularVelocity = 0.0f;  // deg/s
    float mass = 1.0f;  // kg, dynamic only
    float linearDrag = 0.0f;  // 1/s
    float angularDrag = 0.05f;  // 1/s
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool allowSleep = true;
    bool continuous = false;  // swept collision against fast tunnelling (Box2D "bullet")
    uint64_t userData = 0;
};

enum class Collider2DShape : uint8_t { Box = 0, Circle = 1 };

struct Collider2DDef {
    Body2DId body;  // none: static, in world space
    Collider2DShape shape = Collider2DShape::Box;
    Vector2 offset{};  // m: centre in the body's space (world when static)
    float angle = 0.0f;  // degrees: box rotation about its centre, in the body's space
    Vector2 size{1.0f, 1.0f};  // m: box, full extents
    float radius = 0.5f;  // m: circle
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;  // 0..31
    float friction = 0.4f;
    float bounciness = 0.0f;
    uint64_t userData = 0;
};

struct ContactPoint2D {
    Vector2 point;  // m, world
    Vector2 normal;  // unit, from otherCollider towards collider
    float separation = 0.0f;  // m, negative when overlapping
};

// As seen from `collider`; relativeVelocity = velocity of collider's body − of otherCollider's,
// taken before the step in which the contact began.
struct ContactRecord2D {
    Collider2DId collider;
    Collider2DId otherCollider;
    Body2DId body;
    Body2DId otherBody;
    uint64_t userData = 0;
    uint64_t otherUserData = 0;
    Vector2 normal;
    Vector2 relativeVelocity;
    int pointCount = 0;
    std::array<ContactPoint2D, 2> points{};

    ContactRecord2D Flipped() const;
    ContactRecord2D From(Collider2DId self) const { return self == collider ? *this : Flipped(); }
};

struct PhysicsEvent2D {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    Collider2DId colliderA;  // the smaller handle
    Collider2DId colliderB;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    ContactRecord2D contact;  // seen from colliderA; contact events only
};

struct RaycastHit2D {
    Collider2DId collider;
    Body2DId body;
    uint64_t userData = 0;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
};

class PhysicsWorld2D {
public:
    explicit PhysicsWorld2D(const PhysicsWorld2DDef& def = {});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void Step(float dt);
    Vector2 GetGravity() const;
    void SetGravity(const Vector2& gravity);
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // --- Bodies ---
    Body2DId CreateBody(const Body2DDef& def);
    void DestroyBody(Body2DId body);  // its colliders go with it
    bool IsValid(Body2DId body) const;
    BodyType GetBodyType(Body2DId body) const;
    void SetBodyType(Body2DId body, BodyType type);
    Vector2 GetPosition(Body2DId body) const;
    float GetAngle(Body2DId body) const;  // degrees
    void SetPose(Body2DId body, const Vector2& position, float angle);  // teleport
    // Kinematic: reach this pose by the end of the next step (Box2D moves a body at most 2 m and
    // 90° in one step). Others: SetPose.
    void MoveKinematic(Body2DId body, const Vector2& position, float angle);
    Vector2 GetLinearVelocity(Body2DId body) const;
    void SetLinearVelocity(Body2DId body, const Vector2& velocity);
    float GetAngularVelocity(Body2DId body) const;  // deg/s
    void SetAngularVelocity(Body2DId body, float degreesPerSecond);
    float GetMass(Body2DId body) const;
    void SetMass(Body2DId body, float mass);
    void SetLinearDrag(Body2DId body, float drag);
    void SetAngularDrag(Body2DId body, float drag);
    void SetGravityScale(Body2DId body, float scale);
    bool IsSleeping(Body2DId body) const;
    void WakeUp(Body2DId body);
    uint64_t GetUserData(Body2DId body) const;
    void SetUserData(Body2DId body, uint64_t userData);

    // Forces (dynamic bodies; modes as in PhysicsTypes.h; torque in N·m, or deg/s² / deg/s).
    void AddForce(Body2DId body, const Vector2& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Body2DId body, const Vector2& force, const Vector2& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(Body2DId body, float torque, ForceMode mode = ForceMode::Force);

    // --- Colliders ---
    Collider2DId CreateCollider(const Collider2DDef& def);
    void DestroyCollider(Collider2DId collider);
    bool IsValid(Collider2DId collider) const;
    Body2DId GetBody(Collider2DId collider) const;
    bool IsTrigger(Collider2DId collider) const;
    void SetTrigger(Collider2DId collider, bool isTrigger);
    bool IsEnabled(Collider2DId collider) const;
    void SetEnabled(Collider2DId collider, bool enabled);
    int GetLayer(Collider2DId collider) const;
    void SetLayer(Collider2DId collider, int layer);
    uint64_t GetUserData(Collider2DId collider) const;
    void SetUserData(Collider2DId collider, uint64_t userData);

    // --- After a step ---
    const std::vector<PhysicsEvent2D>& Events() const;
    const std::vector<Body2DId>& MovedBodies() const;  // awake dynamic bodies, slot order

    // --- Queries ---
    int OverlapCircle(const Vector2& centre, float radius, uint32_t layerMask, bool includeTriggers,
                      std::vector<Collider2DId>& out) const;
    bool Raycast(const Vector2& origin, const Vector2& direction, float maxDistance, uint32_t layerMask,
                 bool includeTriggers, RaycastHit2D& hit) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Engine
