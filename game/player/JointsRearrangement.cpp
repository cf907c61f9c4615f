#include "game/player/JointsRearrangement.h"

#include "engine/assets/AssetStore.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TransformTweens.h"

namespace Tovik::Sarvo::PlayerControlling {

using namespace Engine;

namespace {

Rigidbody* BodyOf(const Ref<HingeJoint>& joint) {
    HingeJoint* j = joint.Get();
    return j ? j->GetComponent<Rigidbody>() : nullptr;
}

// Where the next piece starts on top of `body`: its "End" child (the body's own origin without one).
Vector3 EndOf(const Rigidbody& body) {
    Transform& t = body.GetTransform();
    const Transform* end = t.Find("End");
    return end ? end->GetPosition() : t.GetPosition();
}

// Puts a body's physics pose where its transform is, if it is elsewhere, and sets the transform
// from that world pose as Rigidbody::SetPosition and SetRotation do; with its parent's placement
// when given.
void CarryBody(Rigidbody* body, const ParentPlacement* parent) {
    Vector3 bodyPosition;
    Quaternion bodyRotation;
    if (!body || !body->GetPhysicsPose(bodyPosition, bodyRotation)) return;
    Transform& t = body->GetTransform();
    Vector3 position;
    Quaternion rotation;
    if (parent) {
        position = parent->PointToWorld(t.GetLocalPosition());
        rotation = parent->RotationToWorld(t.GetLocalRotation());
    } else {
        position = t.GetPosition();
        rotation = t.GetRotation();
    }
    const bool moved = bodyPosition != position, turned = bodyRotation != rotation;
    if (!moved && !turned) return;
    if (moved && parent) t.SetPosition(position, *parent);
    else if (moved) t.SetPosition(position);
    if (turned && parent) t.SetRotation(rotation, *parent);
    else if (turned) t.SetRotation(rotation);
    body->TeleportToTransform(moved ? position : bodyPosition, turned ? rotation : bodyRotation);
}

}  // namespace

void JointsRearrangement::AddSpring() {
    if (GetSpringsCount() >= m_MaxSprings) return;
    const SceneObject* prototype = m_SpringTemplate.Get();
    Rigidbody* previous = m_Joints.empty() ? m_RootJoint.Get() : BodyOf(m_Joints.back());
    if (!prototype || !previous) return;  // a scene set-up error

    SceneObject& spring = Instantiate(*prototype, EndOf(*previous), previous->GetTransform().GetRotation(),
                                      &GetSceneObject());
    HingeJoint* joint = spring.GetComponent<HingeJoint>();
    Rigidbody* body = spring.GetComponent<Rigidbody>();
    if (!joint || !body) return;  // a template without its joint or body: the chain stops there
    joint->SetConnectedBody(previous);
    m_Joints.emplace_back(joint);
    PlaceUpperBody(*body);
}

bool JointsRearrangement::RemoveSpring() {
    if (m_MinSprings >= GetSpringsCount()) return false;
    // The first segment always stays (and an empty chain has nothing to give).
    if (m_Joints.size() <= 1) return false;
    HingeJoint* top = m_Joints.back().Get();
    m_Joints.pop_back();
    if (top) Object::Destroy(&top->GetSceneObject());
    if (Rigidbody* below = BodyOf(m_Joints.back())) PlaceUpperBody(*below);
    return true;
}

void JointsRearrangement::BendSprings(float targetAngle) {
    const float a = Mathf::Clamp(targetAngle, m_MinBendAngle, m_MaxBendAngle);
    WriteLimits(a * BendFactor(), 0.0f);
}

void JointsRearrangement::BendSprings(float minAngle, float maxAngle) {
    const float f = BendFactor();
    WriteLimits(Mathf::Clamp(minAngle, m_MinBendAngle, m_MaxBendAngle) * f,
                Mathf::Clamp(maxAngle, m_MinBendAngle, m_MaxBendAngle) * f);
}

void JointsRearrangement::ResetJoints() { WriteLimits(0.0f, 0.0f); }

void JointsRearrangement::GameOverArrangement() {
    Transform* mesh = m_UpperbodyMesh.Get();
    if (!mesh) return;
    TransformTweens::LocalRotate(*mesh, Vector3(90.0f, 0.0f, 0.0f), 1.0f, RotateMode::Fast);
    TransformTweens::LocalMove(*mesh, Vector3(0.3f, -1.5f, -0.58f), 1.0f, false);
}

int JointsRearrangement::GetSpringsCount() const { return static_cast<int>(GetSceneObject().ChildCount()); }

void JointsRearrangement::Initialize(int InitSpringCount) {
    for (int i = 0; i < InitSpringCount; ++i) AddSpring();
    m_InitSpringCount = InitSpringCount;
}

void JointsRearrangement::CarryWithCharacter() {
    CarryBody(m_RootJoint.Get(), nullptr);
    // Every child, so a segment removed this frame (gone at its end) moves with the chain too. They
    // all hang under this object, whose placement the carry leaves alone: it is worked out once.
    const SceneObject& self = GetSceneObject();
    if (self.ChildCount() > 0) {
        const ParentPlacement placement(GetTransform());
        for (size_t i = 0; i < self.ChildCount(); ++i) CarryBody(self.GetChild(i).GetComponent<Rigidbody>(), &placement);
    }
    if (HingeJoint* upper = m_UpperBodyPart.Get()) CarryBody(upper->GetComponent<Rigidbody>(), nullptr);
}

void JointsRearrangement::WriteLimits(float min, float max) {
    JointLimitsData limits;
    limits.m_Min = min;
    limits.m_Max = max;
    for (const auto& ref : m_Joints)
        if (HingeJoint* joint = ref.Get()) joint->SetLimits(joint->GetUseLimits(), limits);
}

float JointsRearrangement::BendFactor() const {
    return m_BendMultiplier.Evaluate(static_cast<float>(GetSpringsCount()));
}

void JointsRearrangement::PlaceUpperBody(Rigidbody& below) {
    HingeJoint* upper = m_UpperBodyPart.Get();
    if (!upper) return;
    const Vector3 position = EndOf(below);
    const Quaternion rotation = below.GetTransform().GetRotation();
    // Through its body, so the physics pose moves now and the joint is made from the new pose.
    if (Rigidbody* body = upper->GetComponent<Rigidbody>()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
    } else {
        upper->GetTransform().SetPositionAndRotation(position, rotation);
    }
    upper->SetConnectedBody(&below);
}

}  // namespace Tovik::Sarvo::PlayerControlling
