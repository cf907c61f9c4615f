#pragma once
// Private to engine/physics: the records behind PhysicsWorld's handles and the Bullet objects they
// own. Split over PhysicsWorld.cpp (world, bodies, colliders, events), PhysicsJoints.cpp,
// PhysicsCharacter.cpp and PhysicsQueries.cpp.
//
// Mapping onto Bullet
// - A body is one btRigidBody whose shape is its single enabled solid collider's shape (placed at
//   that collider's frame, which is then the body's principal frame) or a btCompoundShape of all of
//   them (principal frame from their volumes). Bullet's transform is the principal frame; the body's
//   origin = Bullet's transform × principal⁻¹.
// - Every trigger collider, every static collider (no body) and every controller capsule is a
//   btCollisionObject of its own. Triggers carry CF_NO_CONTACT_RESPONSE, so Bullet finds their
//   overlaps (manifolds) without pushing anything.
// - Every collision object points (user pointer) at an ObjectInfo; the broadphase filter decides
//   pairing from it alone. Whatever changes that decision refreshes the object's proxy.
// - The constraint solver is JointSolver: Bullet's, with joint chains and trees solved exactly. It
//   keeps each joint's last solver modes in its Bullet constraint's user id.
#include "engine/physics/HandlePool.h"
#include "engine/physics/JointSolver.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <memory>
#include <vector>

namespace Engine {

struct BodyRecord;
struct ColliderRecord;
struct ControllerRecord;

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// What the filters need to know about one Bullet collision object.
struct ObjectInfo {
    enum class Kind : uint8_t { StaticCollider, BodyShape, AttachedTrigger, Controller };
    Kind kind = Kind::StaticCollider;
    BodyRecord* body = nullptr;  // BodyShape, AttachedTrigger
    ColliderRecord* collider = nullptr;  // all but BodyShape
    uint32_t layerBits = 0;  // the layers of its collider(s)
    uint32_t pairMask = 0;  // union of the matrix rows of those layers
    bool trigger = false;
    bool awake = false;  // active when the last step's collision pass ran (Bullet skipped it if not)

    bool IsMoving() const;
    bool IsDynamicSolid() const;
};

struct ColliderRecord {
    ColliderId id;
    ColliderDef def;
    std::unique_ptr<btConvexInternalShape> shape;
    // Own collision object: static colliders, triggers on bodies, controller capsules. Solid
    // colliders on a body live in the body's shape instead and have none.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    bool inWorld = false;
    ControllerRecord* controller = nullptr;  // set for a controller's capsule
};

struct BodyRecord {
    BodyId id;
    BodyDef def;  // type, mass, drags, gravity, constraints, sleep, userData kept current
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;  // used with 0 or 2+ solids
    btTransform principal = btTransform::getIdentity();  // principal frame in origin space
    std::vector<ColliderId> colliders;  // attached, in attach order
    std::vector<ColliderRecord*> solids;  // enabled solids, in compound child order
    std::vector<const btCollisionShape*> builtShapes;  // their shapes when last put in the world
    std::vector<ColliderRecord*> triggers;  // enabled triggers
    std::vector<JointId> joints;  // joints naming it on either side
    ObjectInfo info;
    btVector3 preStepVelocity{0, 0, 0};
    bool hasKinematicTarget = false;
    btTransform kinematicTarget;  // origin pose
    // Steps since a kinematic body last moved. An idle kinematic body is parked (asleep to
    // Bullet) after one step at rest, so standing walls of kinematic bricks cost nothing.
    int kinematicIdle = 0;
    // Kinematic, and its pose is the last target a step applied, untouched since (IsAtKinematicTarget).
    bool atKinematicTarget = false;
};

struct JointRecord {
    JointId id;
    bool hinge = true;
    HingeJointDef def;  // a fixed joint uses body, connectedBody, enableCollision, userData
    btTransform frameBody;  // joint frame in the body's origin space (x = hinge axis)
    btTransform frameConnected;  // the same frame in the connected body's origin space, or world
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

struct ControllerRecord {
    ControllerId id;
    CharacterControllerDef def;
    ColliderId collider;  // its capsule
    uint32_t flags = 0;
    Vector3 lastMotion{};
};

// One pair found touching or overlapping in a step; a < b. Its contact points are read from
// `manifold` only when an event needs them (right after the step that found it).
struct PairEntry {
    ColliderId a, b;
    BodyId bodyA, bodyB;
    uint64_t userDataA = 0, userDataB = 0;
    bool trigger = false;
    // The manifold it was read from. A carried pair's stays alive until the dispatcher reports it
    // released; a pair that ended may name a released one (never read then).
    const btPersistentManifold* manifold = nullptr;
};

// Bullet's dispatcher, noting the manifolds it releases between two collections of pairs, so that
// pairs read from a manifold that is gone are not carried over.
class PairDispatcher final : public btCollisionDispatcher {
public:
    static constexpr size_t kMaxNoted = 32;  // past this many, every pair is read again

    using btCollisionDispatcher::btCollisionDispatcher;
    void releaseManifold(btPersistentManifold* manifold) override {
        if (m_released.size() < kMaxNoted) m_released.push_back(manifold);
        else m_overflowed = true;
        btCollisionDispatcher::releaseManifold(manifold);
    }
    bool Released(const btPersistentManifold* manifold) const;
    bool Overflowed() const { return m_overflowed; }
    void ClearReleased() {
        m_released.clear();
        m_overflowed = false;
    }

private:
    std::vector<const btPersistentManifold*> m_released;
    bool m_overflowed = false;
};

class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld::Impl& impl) : m_impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsWorld::Impl& m_impl;
};

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsWorldDef& def);
    ~Impl();

    // Bullet clears its manifold and collision-algorithm pools when the configuration is made, and
    // its default of 4096 each costs more at start-up than a level ever uses; a full pool falls back
    // to the heap, so the size changes cost, never behaviour.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    PhysicsWorldDef def;
    btDefaultCollisionConfiguration config{PoolSizes()};
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    JointSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter{*this};
    uint32_t matrix[kLayerCount];  // bit b of row a: layers a and b pair
    float dampingDt = 0.0f;  // the dt the bodies' Bullet damping was computed for

    HandlePool<BodyRecord, BodyId> bodies;
    HandlePool<ColliderRecord, ColliderId> colliders;
    HandlePool<JointRecord, JointId> joints;
    HandlePool<ControllerRecord, ControllerId> controllers;

    std::vector<PairEntry> pairs;  // this step's, sorted
    std::vector<PairEntry> previousPairs;  // last step's, sorted
    // CollectPairs' parts when it carried pairs over: last step's pairs kept and dropped, and the
    // pairs read again (sorted). DiffPairs then compares only the dropped with the read.
    std::vector<PairEntry> carriedPairs, droppedPairs, freshPairs;
    bool carriedOver = false;
    bool pairsUnchanged = false;  // carried over whole: previousPairs already holds this step's
    bool pairsStale = true;  // something the pairs are made of changed: read them all next time
    std::vector<PhysicsEvent> events;
    std::vector<BodyId> moved;
    // Static colliders and bodies just put in the world: awake for one step, so that their pairs
    // with parked kinematic and sleeping bodies are found once; asleep after it.
    std::vector<ColliderId> freshStaticColliders;
    int triggersInWorld = 0;  // trigger objects (no contact response) in Bullet's world
    std::vector<BodyId> freshStaticBodies;

    std::vector<btScalar> scratchVolumes;  // RebuildBody's, kept to spare allocations

    // Queries.
    mutable btSphereShape probeSphere{0.5f};
    mutable btCollisionObject probe;

    // --- PhysicsWorld.cpp ---
    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const;
    uint32_t PairMaskOf(uint32_t layerBits) const;
    bool LayersPair(int a, int b) const { return (matrix[a] >> b) & 1u; }

    static btTransform LocalFrame(const ColliderDef& def);
    static void Sanitize(ColliderDef& def);
    static std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderDef& def);
    btTransform OriginPose(const BodyRecord& b) const;
    void SetOriginPose(BodyRecord& b, const btTransform& origin, bool keepVelocityReference);
    void ApplyDamping(BodyRecord& b, float dt);
    void WakeKinematic(BodyRecord& b);
    // Recomputes shape, principal frame, mass and flags; re-inserts the body into the world when
    // what Bullet sees of it changed (or when forced).
    void RebuildBody(BodyRecord& b, bool force = false);
    void SyncTriggers(BodyRecord& b);
    void UpdateColliderObject(ColliderRecord& c);
    void AddColliderObject(ColliderRecord& c);
    void RemoveColliderObject(ColliderRecord& c);
    void RefreshColliderPlacement(ColliderRecord& c);
    void Refresh(btCollisionObject* object);
    void RefreshAll();
    void ResizeShape(ColliderRecord& c, const ColliderDef& next);
    void DetachCollider(ColliderRecord& c, bool keepWorldPose);

    void ClearTriggerManifolds();
    void NoteAwakeObjects();
    bool Carries(const PairEntry& e) const;
    void ReadManifolds(bool awakeOnly, std::vector<PairEntry>& out) const;
    void CollectPairs();
    void DiffPairs();
    void FillContact(const PairEntry& e, bool withPoints, ContactRecord& r) const;
    ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    Vector3 VelocityOf(const ColliderRecord& c) const;

    // --- PhysicsJoints.cpp ---
    JointId MakeJoint(bool hinge, const HingeJointDef& def);
    void BuildConstraint(JointRecord& j);
    void DropConstraint(JointRecord& j);
    void ApplyHingeSettings(JointRecord& j);
    void UpdateJointFrames(JointRecord& j);
    void DestroyJoint(JointId id);
    void PreStepJoints(float dt);
    float HingeVelocity(const JointRecord& j) const;  // deg/s

    // --- PhysicsCharacter.cpp ---
    uint32_t MoveController(ControllerRecord& c, const Vector3& displacement);
    bool BlocksController(const ObjectInfo& info, uint32_t pairMask) const;
};

}  // namespace Engine
