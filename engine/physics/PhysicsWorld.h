#pragma once
// PhysicsWorld: the 3D physics of one scene, on Bullet. Bodies, colliders, joints and character
// controllers are made from definition structs and named by small handles; after each Step the
// world lists the trigger and contact events of that step and the bodies it moved.
//
// Index
//   1. Definitions    PhysicsWorldDef, BodyDef, ColliderDef, JointLimits/Spring/Motor,
//                     HingeJointDef, FixedJointDef, CharacterControllerDef
//   2. Results        ContactPoint, ContactRecord, PhysicsEvent, RaycastHit
//   3. PhysicsWorld   step and layers; bodies; forces; colliders; events; joints; character
//                     controllers; queries
//
// Model
// - Units: metres, seconds, kilograms, degrees (angular speeds in degrees per second).
//   Axes: x right, y up, z forward. Rotations are Engine::Quaternion (the math library's).
// - Step(dt) is one fixed step: the same calls in the same order give bit-identical results
//   (single thread, no wall clock, no addresses in any ordering).
// - A body's position is its origin (its scene object's position), not its centre of mass. The
//   centre of mass and the inertia follow from the enabled solid colliders, each weighing in with
//   its volume; a dynamic body without solid colliders has its centre of mass at its origin.
// - A collider with a body moves with it; its position and rotation are in the body's space. A
//   collider without a body is static, placed in world space. Sizes are unscaled: the caller folds
//   any transform scale into radius, size and height.
// - Solid colliders of one body collide as one compound. Trigger colliders collide with nothing;
//   they only report overlaps. Colliders of one body never pair with each other.
// - The layer collision matrix (32×32, symmetric, all pairs on by default) decides which colliders
//   pair at all: for events, for collision response, and for the character controller's motion.
//
// Which pairs report (after each step, from the overlaps Bullet found in that step, which tests
// the poses bodies had when the step began, kinematic bodies at their MoveKinematic target):
// - Trigger pairs: a trigger with any collider (triggers included) when at least one side is on a
//   kinematic or dynamic body or is a character controller. Static against static never reports.
// - Contact pairs: two solid colliders, at least one on a dynamic body (a character controller's
//   capsule counts as a solid kinematic collider). With PhysicsWorldDef::kinematicContacts,
//   kinematic bodies also report contacts with static and kinematic solids (without response).
// - A solid pair is touching when some contact point is closer than contactOffset; a trigger pair
//   overlaps when some point penetrates.
//
// Events (Events() and MovedBodies() hold until the next Step)
// - After each step the world diffs this step's pairs with the last step's: pairs that ended give
//   TriggerExit/ContactExit first, then pairs that began give TriggerEnter/ContactEnter, then (when
//   enabled) ContactStay for continuing contacts. Within each group events are sorted by the
//   pair's collider handles (smaller handle first as colliderA), so the order is stable.
// - Each event names both colliders once; deliver it to both sides (ContactRecord::From gives the
//   record as seen from either side).
// - Disabling or destroying a collider, a change that makes a pair no longer qualify (layer,
//   layer matrix, body type, trigger flag) or moving apart ends a pair: its exit comes with the
//   next Step's events. An exit names a destroyed collider by its old (now stale) handle and
//   carries the userData it had.
// - Sleeping bodies keep their pairs: a body asleep inside a trigger stays inside.
//
// Admitted oddities
// - Solid colliders of one body with different layers: the body collides where any of its layers
//   may; the layer matrix is then exact only for events and queries.
// - A compound body and another collider share one contact manifold of at most 4 points, so a
//   child collider touching with few points may not be seen touching in every step.
// - Hinge limit contact distance is kept but not used: the limit acts from the limit itself.
// - A trigger on a body does not add mass.
// - Joints are solved exactly each step wherever they form chains or trees, so hinges hold their
//   limits however long or loaded the chain. Joints that close a loop (two ways along joints from
//   one body to another) are solved by passes instead, so a long loaded loop sags a little past its
//   limits; jointSolverIterations trades cost for that.
// - Sleeping: a dynamic body and all it touches sleep after 2 s below 0.3 m/s and 0.3 rad/s;
//   forces, velocity and pose changes, hinge setting changes and a moving kinematic body joined
//   to it wake it.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// ---------------------------------------------------------------------------------------------
// 1. Definitions. Every field states its unit and default; a default-constructed def is valid.

struct PhysicsWorldDef {
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    int solverIterations = 10;  // constraint solver passes per step over contacts
    // Passes for the joints of sets that close a loop (at least solverIterations; see Admitted
    // oddities). Chains and trees of joints are solved exactly and take none.
    int jointSolverIterations = 40;
    float jointErp = 0.8f;  // 0..1: share of a joint's error (or limit overrun) corrected per step
    // m: solid colliders nearer than this count as touching for events. Bullet keeps contact
    // points up to about 2% of the smaller object's size apart and already acts on them; with
    // 0.02 the step an event names is the first step that acted (so its record has the speed of
    // the impact).
    float contactOffset = 0.02f;
    bool reportContactStay = false;  // produce ContactStay for every continuing contact each step
    bool kinematicContacts = false;  // kinematic bodies also report contacts with static/kinematic solids
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vector3 position{};  // m, world: the body's origin
    Quaternion rotation{};
    float mass = 1.0f;  // kg; dynamic bodies only (values below 1e-6 become 1e-6)
    float linearDrag = 0.0f;  // 1/s: every step velocity *= 1 / (1 + linearDrag * dt)
    float angularDrag = 0.05f;  // 1/s: the same for angular velocity
    bool useGravity = true;
    uint32_t constraints = FreezeNone;  // BodyConstraints bits (world axes)
    Vector3 linearVelocity{};  // m/s
    Vector3 angularVelocity{};  // deg/s about world axes
    bool allowSleep = true;  // a dynamic body at rest for 2 s sleeps until something wakes it
    uint64_t userData = 0;  // the caller's, returned as given
};

struct ColliderDef {
    BodyId body;  // none: a static collider placed in world space
    ColliderShape shape = ColliderShape::Box;
    Vector3 position{};  // m: in the body's space when attached, else world
    Quaternion rotation{};  // likewise
    Vector3 center{};  // m: the shape's centre in the collider's own axes
    float radius = 0.5f;  // m: sphere and capsule
    Vector3 size{1.0f, 1.0f, 1.0f};  // m: box, full extents
    float height = 2.0f;  // m: capsule, end to end including both caps (at least 2 × radius)
    Axis direction = Axis::Y;  // capsule: its long axis
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;  // 0..31
    float friction = 0.6f;  // Bullet combines two colliders' values by multiplying them
    float bounciness = 0.0f;  // 0..1, combined by multiplying
    uint64_t userData = 0;
};

// Hinge limits, as rotation of the body relative to its connected body about the axis.
struct JointLimits {
    float min = 0.0f;  // degrees, -180..180
    float max = 0.0f;  // degrees, -180..180, at least min
    float bounciness = 0.0f;  // 0..1: share of the speed kept when the angle hits a limit
    float bounceMinVelocity = 0.0f;  // deg/s: hits slower than this do not bounce
    float contactDistance = 0.0f;  // degrees; kept for the caller, not used (see Admitted oddities)
};

// Hinge spring: torque = spring × (targetPosition − angle) − damper × angular speed, integrated
// implicitly over each step (with the angle and speed the step ends with), so any stiffness is stable.
// With limits on, the target is clamped into them: at a limit the spring holds the angle there
// without pressing on the limit.
struct JointSpring {
    float spring = 0.0f;  // N·m per radian
    float damper = 0.0f;  // N·m·s per radian
    float targetPosition = 0.0f;  // degrees
};

// Hinge motor: drives the hinge's angular speed towards targetVelocity with at most force.
struct JointMotor {
    float targetVelocity = 0.0f;  // deg/s; positive increases the angle
    float force = 0.0f;  // N·m
};

// Hinge angle: the rotation of `body` relative to `connectedBody` (or the world) about the axis,
// zero at the relative pose the two had when the joint was made (or last connected). Its sign is
// the math library's: a positive angle a means the body's turn from that pose, expressed in the
// connected body's frame, is Quaternion::AngleAxis(+a, axis). With the axis along world right
// (x) a negative angle tips the body's up axis towards back (-z).
struct HingeJointDef {
    BodyId body;  // the jointed body (required, kinematic or dynamic)
    BodyId connectedBody;  // none: the joint holds the body to the world
    Vector3 anchor{};  // m, in body's space (relative to its origin)
    Vector3 axis{1.0f, 0.0f, 0.0f};  // in body's space; need not be unit length
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;
    bool enableCollision = false;  // let the two joined bodies collide with each other
    uint64_t userData = 0;
};

// Holds body at its present pose relative to connectedBody (or the world).
struct FixedJointDef {
    BodyId body;
    BodyId connectedBody;
    bool enableCollision = false;
    uint64_t userData = 0;
};

// An upright capsule moved by Move(displacement): it slides along what it meets, climbs steps up
// to stepOffset and slopes up to slopeLimit, and keeps skinWidth from every surface.
struct CharacterControllerDef {
    Vector3 position{};  // m, world: the controller's origin
    Vector3 center{0.0f, 0.0f, 0.0f};  // m: capsule centre relative to the origin (world axes)
    float radius = 0.5f;  // m
    float height = 2.0f;  // m, end to end
    float slopeLimit = 45.0f;  // degrees: steeper surfaces act as walls
    float stepOffset = 0.3f;  // m: ledges up to this height are climbed
    float skinWidth = 0.08f;  // m: gap kept to surfaces
    float minMoveDistance = 0.001f;  // m: shorter moves are ignored
    int layer = 0;  // its capsule's layer (matrix applies to its motion and its reports)
    bool enabled = true;
    uint64_t userData = 0;  // also the userData of its capsule collider
};

// ---------------------------------------------------------------------------------------------
// 2. Results

struct ContactPoint {
    Vector3 point;  // m, world
    Vector3 normal;  // unit, from the record's otherCollider towards its collider
    float separation = 0.0f;  // m; negative when penetrating
};

// One touching pair as seen from `collider`: normals point from otherCollider towards collider,
// relativeVelocity = velocity of collider's body − velocity of otherCollider's body (m/s), for a
// dynamic body as it was before the step the event comes from (so at a ContactEnter, the speed of
// the impact); static colliders move at zero.
struct ContactRecord {
    ColliderId collider;
    ColliderId otherCollider;
    BodyId body;  // none for a static collider
    BodyId otherBody;
    uint64_t userData = 0;  // collider's
    uint64_t otherUserData = 0;  // otherCollider's
    Vector3 normal;  // the deepest point's normal
    Vector3 relativeVelocity;
    int pointCount = 0;
    std::array<ContactPoint, 4> points{};

    // The same contact as seen from the other collider (sides swapped, vectors negated).
    ContactRecord Flipped() const;
    // As seen from `self`, which must be collider or otherCollider.
    ContactRecord From(ColliderId self) const { return self == collider ? *this : Flipped(); }
};

// One pair event. For trigger events only the ids and userData are meaningful. colliderA is the
// smaller handle. `contact` is the record seen from colliderA: for ContactEnter/Stay with this
// step's points; for ContactExit without points (pointCount 0) and with the velocities of now.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    ColliderId colliderA;
    ColliderId colliderB;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    ContactRecord contact;
};

struct RaycastHit {
    ColliderId collider;
    BodyId body;
    uint64_t userData = 0;  // the collider's
    Vector3 point;  // m, world
    Vector3 normal;  // unit, world, facing the ray
    float distance = 0.0f;  // m from the origin
};

// ---------------------------------------------------------------------------------------------
// 3. The world

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Step and layers ---

    // One fixed step of dt seconds (dt > 0), then this step's events and moved bodies.
    void Step(float dt);
    Vector3 GetGravity() const;
    void SetGravity(const Vector3& gravity);
    // Whether colliders on layers a and b pair (symmetric). Changing it re-pairs every collider,
    // which costs a pass over all of them; pairs it ends report their exits after the next Step.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    // The layers that layer pairs with, as a mask.
    uint32_t GetLayerCollisionMask(int layer) const;

    // --- Bodies ---

    BodyId CreateBody(const BodyDef& def);
    // Its joints go with it; its colliders stay, as static colliders at their present world pose.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    BodyType GetBodyType(BodyId body) const;
    // A dynamic body made kinematic keeps its pose and stops; a kinematic body made dynamic starts
    // at rest (plus whatever forces are then added).
    void SetBodyType(BodyId body, BodyType type);
    bool IsKinematic(BodyId body) const { return GetBodyType(body) == BodyType::Kinematic; }
    void SetKinematic(BodyId body, bool kinematic) {
        SetBodyType(body, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }

    Vector3 GetPosition(BodyId body) const;
    Quaternion GetRotation(BodyId body) const;
    // Both in one read, the same values as the two above.
    void GetPose(BodyId body, Vector3& position, Quaternion& rotation) const;
    // Teleports (no velocity from the jump, contacts see no motion) and wakes the body.
    void SetPosition(BodyId body, const Vector3& position);
    void SetRotation(BodyId body, const Quaternion& rotation);
    void SetPose(BodyId body, const Vector3& position, const Quaternion& rotation);
    // Kinematic bodies: arrive at this pose at the end of the next step, moving there at the
    // velocity that takes (so pushed bodies and contact records see that velocity). Others: SetPose.
    // Asking a kinematic body for the pose it has costs nothing: idle kinematic bodies rest.
    void MoveKinematic(BodyId body, const Vector3& position, const Quaternion& rotation);
    // True while a kinematic body rests at the last target a step moved it to (or found it at),
    // with nothing having teleported, rebuilt or retyped it since: the same target again would not
    // move it.
    bool IsAtKinematicTarget(BodyId body) const;
    // World centre of mass.
    Vector3 GetCenterOfMass(BodyId body) const;

    Vector3 GetLinearVelocity(BodyId body) const;  // m/s (kinematic: of its last step)
    void SetLinearVelocity(BodyId body, const Vector3& velocity);  // dynamic only; wakes it
    Vector3 GetAngularVelocity(BodyId body) const;  // deg/s about world axes
    void SetAngularVelocity(BodyId body, const Vector3& degreesPerSecond);
    // Velocity of the body's material at a world point (m/s).
    Vector3 GetPointVelocity(BodyId body, const Vector3& worldPoint) const;

    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float GetLinearDrag(BodyId body) const;
    void SetLinearDrag(BodyId body, float drag);
    float GetAngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    uint32_t GetConstraints(BodyId body) const;
    void SetConstraints(BodyId body, uint32_t constraints);
    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);
    void Sleep(BodyId body);
    uint64_t GetUserData(BodyId body) const;
    void SetUserData(BodyId body, uint64_t userData);

    // --- Forces (dynamic bodies; each wakes the body; others ignore them) ---

    void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
    // force at a world point: the push plus the turn it gives about the centre of mass.
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // An explosion at `centre` of strength `force` (read by mode as in AddForce), acting at the
    // centre of mass: d = distance from centre to the centre of mass; bodies with d > radius get
    // nothing; the strength falls linearly from force at d = 0 to 0 at d = radius (radius 0: full
    // strength at any distance). Direction: from (centre − (0, upwardsModifier, 0)) to the centre
    // of mass, so a positive modifier lifts the body more; straight up when the two meet.
    void AddExplosionForce(BodyId body, float force, const Vector3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // --- Colliders ---

    ColliderId CreateCollider(const ColliderDef& def);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;

    BodyId GetBody(ColliderId collider) const;
    // Attaches to body (none: static at the given world pose), with the pose in body space.
    void SetBody(ColliderId collider, BodyId body, const Vector3& position, const Quaternion& rotation);
    // Pose in the body's space when attached, else world.
    void SetColliderPose(ColliderId collider, const Vector3& position, const Quaternion& rotation);
    Vector3 GetColliderPosition(ColliderId collider) const;
    Quaternion GetColliderRotation(ColliderId collider) const;

    ColliderShape GetShape(ColliderId collider) const;
    // Reshape; the shape kind may change. Cheap when the kind stays (fit to call every step).
    void SetSphere(ColliderId collider, const Vector3& center, float radius);
    void SetBox(ColliderId collider, const Vector3& center, const Vector3& size);
    void SetCapsule(ColliderId collider, const Vector3& center, float radius, float height,
                    Axis direction = Axis::Y);
    Vector3 GetCenter(ColliderId collider) const;
    float GetRadius(ColliderId collider) const;
    Vector3 GetSize(ColliderId collider) const;
    float GetHeight(ColliderId collider) const;
    Axis GetDirection(ColliderId collider) const;

    bool IsTrigger(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool isTrigger);
    bool IsEnabled(ColliderId collider) const;
    void SetEnabled(ColliderId collider, bool enabled);
    int GetLayer(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    void SetMaterial(ColliderId collider, float friction, float bounciness);
    uint64_t GetUserData(ColliderId collider) const;
    void SetUserData(ColliderId collider, uint64_t userData);
    // World-space bounds (m); false for a stale handle or a disabled collider.
    bool GetBounds(ColliderId collider, Vector3& min, Vector3& max) const;

    // --- After a step ---

    // This step's events, in delivery order (see the top of this file).
    const std::vector<PhysicsEvent>& Events() const;
    // Dynamic bodies that were awake this step, in creation-slot order: write their poses back.
    const std::vector<BodyId>& MovedBodies() const;

    // --- Joints ---

    JointId CreateHingeJoint(const HingeJointDef& def);
    JointId CreateFixedJoint(const FixedJointDef& def);
    void RemoveJoint(JointId joint);
    bool IsValid(JointId joint) const;
    BodyId GetJointBody(JointId joint) const;
    BodyId GetConnectedBody(JointId joint) const;
    // Reconnects (none: to the world); the hinge angle is zero at the present relative pose.
    void SetConnectedBody(JointId joint, BodyId connectedBody);
    // Hinge settings; fit to call every step. They wake both bodies.
    void SetHingeLimits(JointId joint, bool useLimits, const JointLimits& limits);
    void SetHingeSpring(JointId joint, bool useSpring, const JointSpring& spring);
    void SetHingeMotor(JointId joint, bool useMotor, const JointMotor& motor);
    bool GetHingeUseLimits(JointId joint) const;
    JointLimits GetHingeLimits(JointId joint) const;
    bool GetHingeUseSpring(JointId joint) const;
    JointSpring GetHingeSpring(JointId joint) const;
    bool GetHingeUseMotor(JointId joint) const;
    JointMotor GetHingeMotor(JointId joint) const;
    float GetHingeAngle(JointId joint) const;  // degrees, -180..180 (see HingeJointDef)
    float GetHingeVelocity(JointId joint) const;  // deg/s
    // Solves of joint trees that built their structure (trees, elimination order, couplings) and
    // solves that kept the last one: it is built again only when a joint is added, removed or
    // changed, or its rows or bodies differ. Factorisations of all of a solve's joints, and of only
    // those a change of a joint's active limits or bounds reached (and the joints between it and its
    // tree's root).
    struct JointSolveCounts {
        int built = 0, kept = 0;
        int wholeFactors = 0, partialFactors = 0;
    };
    JointSolveCounts GetJointSolveCounts() const;
    // Every factorisation of every joint: the same results bit for bit, slower; to compare the two.
    void SetWholeJointFactors(bool whole);
    uint64_t GetUserData(JointId joint) const;

    // --- Character controllers ---

    ControllerId CreateCharacterController(const CharacterControllerDef& def);
    void DestroyCharacterController(ControllerId controller);
    bool IsValid(ControllerId controller) const;
    // Moves by displacement (m, world), colliding with static and kinematic solids on layers the
    // controller's layer pairs with (triggers and dynamic bodies do not block). Returns what it
    // touched; IsGrounded is then (flags & CollisionBelow). A disabled controller does not move.
    uint32_t Move(ControllerId controller, const Vector3& displacement);
    bool IsGrounded(ControllerId controller) const;
    uint32_t GetCollisionFlags(ControllerId controller) const;  // of the last Move
    Vector3 GetPosition(ControllerId controller) const;  // its origin
    // Teleports without collision.
    void SetPosition(ControllerId controller, const Vector3& position);
    // The displacement the last Move actually made (m).
    Vector3 GetLastMotion(ControllerId controller) const;
    // Its capsule as a collider: the handle trigger events name it by.
    ColliderId GetCollider(ControllerId controller) const;
    void SetControllerShape(ControllerId controller, const Vector3& center, float radius, float height);
    void SetSlopeLimit(ControllerId controller, float degrees);
    void SetStepOffset(ControllerId controller, float metres);
    void SetSkinWidth(ControllerId controller, float metres);
    void SetControllerEnabled(ControllerId controller, bool enabled);
    const CharacterControllerDef& GetControllerSettings(ControllerId controller) const;

    // --- Queries (see what the world holds now; no step needed) ---

    // Colliders overlapping the sphere whose layer is in layerMask, sorted by handle, into out
    // (cleared first). Triggers only with includeTriggers. Returns the count.
    int OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool includeTriggers,
                      std::vector<ColliderId>& out) const;
    // The nearest collider hit within maxDistance along direction (need not be unit length).
    // Colliders the ray starts inside are not hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 bool includeTriggers, RaycastHit& hit) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Engine
