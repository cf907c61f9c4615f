#pragma once
// The small value types every physics caller sees: handles, enumerations, and the event records
// a world produces after each step. The worlds themselves are in PhysicsWorld.h (3D, on Bullet)
// and PhysicsWorld2D.h (2D, on Box2D).
//
// Contents: PhysicsHandle (BodyId, ColliderId, JointId, ControllerId, Body2DId, Collider2DId),
// BodyType, ForceMode, BodyConstraints, ColliderShape, Axis, CollisionFlags, LayerMask helpers,
// PhysicsEventType.
//
// Units everywhere: metres, seconds, kilograms; angles in degrees, angular speeds in degrees per
// second. World axes: x right, y up, z forward.
#include <cstdint>
#include <functional>

namespace Engine {

// A handle is a small value {index, generation}: index 0 means none; a slot is reused with a new
// generation, so a stale handle (its object destroyed) fails cleanly: getters return defaults and
// setters do nothing. Handles order by index, then generation; events are sorted that way.
template <class Tag>
struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return index == 0; }
    constexpr explicit operator bool() const { return index != 0; }
    // One 64-bit value, handy as a map key or for logging.
    constexpr uint64_t Packed() const { return (uint64_t(index) << 32) | generation; }

    friend constexpr bool operator==(PhysicsHandle a, PhysicsHandle b) {
        return a.index == b.index && a.generation == b.generation;
    }
    friend constexpr bool operator!=(PhysicsHandle a, PhysicsHandle b) { return !(a == b); }
    friend constexpr bool operator<(PhysicsHandle a, PhysicsHandle b) { return a.Packed() < b.Packed(); }
};

using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;
using ControllerId = PhysicsHandle<struct ControllerTag>;
using Body2DId = PhysicsHandle<struct Body2DTag>;
using Collider2DId = PhysicsHandle<struct Collider2DTag>;

// Static bodies never move by simulation; kinematic bodies move only where they are told (and push
// dynamic bodies out of the way with the velocity of that motion); dynamic bodies are simulated.
enum class BodyType : uint8_t { Static = 0, Kinematic = 1, Dynamic = 2 };

// How AddForce and its relatives read their vector (f):
//   Force          f in newtons, spread over the next step (velocity += f / mass * dt)
//   Acceleration   f in m/s², spread over the next step, whatever the mass (velocity += f * dt)
//   Impulse        f in N·s, at once (velocity += f / mass)
//   VelocityChange f in m/s, at once, whatever the mass (velocity += f)
// For torques the same modes read N·m, deg/s², N·m·s and deg/s.
enum class ForceMode : uint8_t { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Bits of BodyDef::constraints: frozen axes (world axes) of motion and of rotation.
enum BodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class ColliderShape : uint8_t { Sphere = 0, Box = 1, Capsule = 2 };

// A capsule's long axis in the collider's own axes.
enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

// What a character controller's Move touched (bits).
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1u << 0,
    CollisionAbove = 1u << 1,
    CollisionBelow = 1u << 2,
};

// Layers are 0..31; a layer mask has bit (1 << layer) set for each layer it includes.
constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }

enum class PhysicsEventType : uint8_t {
    TriggerEnter = 0,
    TriggerExit = 1,
    ContactEnter = 2,
    ContactStay = 3,
    ContactExit = 4,
};

}  // namespace Engine

template <class Tag>
struct std::hash<Engine::PhysicsHandle<Tag>> {
    size_t operator()(Engine::PhysicsHandle<Tag> h) const noexcept { return std::hash<uint64_t>()(h.Packed()); }
};
