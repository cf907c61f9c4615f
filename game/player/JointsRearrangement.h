#pragma once
// JointsRearrangement: the character's spring spine. A chain of spring segments stands on the root
// body; each segment is a copy of m_SpringTemplate joined to the one below by its hinge joint, and
// the upper body (m_UpperBodyPart) always sits on the top segment, joined to it. Bending writes the
// same angle limits to every hinge of the chain at once; the segments' own hinge springs then fold
// the chain up to those limits.
//
// The spring count is the number of child scene objects of this component's scene object: every
// segment is made as such a child and nothing else may be one. A removed segment is destroyed at
// the end of the frame, so until then the count still includes it while Joints() no longer does.
//
// Scene set-up: the template is a scene object with a Rigidbody, a HingeJoint (limits switched on)
// and a child named "End" at the top of the segment; the root body's scene object has an "End"
// child too. Hinge angles follow the physics layer's sign: with the hinge axis along the
// character's right, a negative angle tips the segment back.
//
// The physics layer solves a chain of joints exactly every step, so every joint holds its limits
// whatever the spring count (the game's error correction of 0.3 keeps a release from snapping past
// straight).
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Tovik::Sarvo::PlayerControlling {

class JointsRearrangement final : public Engine::Component {
public:
    // Adds one segment on top of the chain and moves the upper body onto it; refused silently when
    // the count is m_MaxSprings or more.
    void AddSpring();
    // Takes the top segment away (destroyed at the end of the frame) and puts the upper body back on
    // the segment below. False, changing nothing, when the count is at most m_MinSprings or only the
    // first segment is left.
    bool RemoveSpring();
    // One-sided bend: limits [clamp(targetAngle) × f, 0] on every joint, with f = m_BendMultiplier
    // at the spring count. Negative angles bend back, 0 straightens.
    void BendSprings(float targetAngle);
    // Bend with both limits: [clamp(minAngle) × f, clamp(maxAngle) × f].
    void BendSprings(float minAngle, float maxAngle);
    // Limits [0, 0] on every joint.
    void ResetJoints();
    // Tips the visible upper body forward and down over 1 second (two tweens).
    void GameOverArrangement();
    int GetSpringsCount() const;
    // Adds that many segments (AddSpring each, so the maximum holds) and records the number.
    void Initialize(int InitSpringCount);
    // Called right after every move of the character: the move carried the root, the segments and
    // the upper body (all under the character's transform), and this puts each body's physics pose
    // where its transform now is, all of them at once. The physics then sees the chain's base stand
    // still and works only the bending on it. Moved as a kinematic body instead, the root would give
    // its hinge the run's speed on top of the carry and the chain would end every step ahead of the
    // hips (by half a metre at a run); and a joint made in the next step from poses of which only
    // some were carried would keep that difference as a gap.
    void CarryWithCharacter();

    int MinSprings() const { return m_MinSprings; }
    int MaxSprings() const { return m_MaxSprings; }
    // The hinge joints of the segments, bottom first.
    const std::vector<Engine::Ref<Engine::HingeJoint>>& Joints() const { return m_Joints; }
    // The count Initialize was last given (0 before).
    int InitialSpringCount() const { return m_InitSpringCount; }

    static void RegisterFields(Engine::FieldList<JointsRearrangement>& f) {
        f.Add("m_RootJoint", &JointsRearrangement::m_RootJoint)
            .Add("m_UpperBodyPart", &JointsRearrangement::m_UpperBodyPart)
            .Add("m_SpringTemplate", &JointsRearrangement::m_SpringTemplate)
            .Add("m_BendMultiplier", &JointsRearrangement::m_BendMultiplier)
            .Add("m_UpperbodyMesh", &JointsRearrangement::m_UpperbodyMesh)
            .Add("m_MinBendAngle", &JointsRearrangement::m_MinBendAngle)
            .Add("m_MaxBendAngle", &JointsRearrangement::m_MaxBendAngle)
            .Add("m_MinSprings", &JointsRearrangement::m_MinSprings)
            .Add("m_MaxSprings", &JointsRearrangement::m_MaxSprings);
    }

private:
    // Writes limits [min, max] (other limit fields 0) to every joint, keeping each joint's
    // use-limits switch as the template set it.
    void WriteLimits(float min, float max);
    float BendFactor() const;
    // Puts the upper body at `below`'s "End" with its rotation and joins it to `below`.
    void PlaceUpperBody(Engine::Rigidbody& below);

    Engine::Ref<Engine::Rigidbody> m_RootJoint;
    Engine::Ref<Engine::HingeJoint> m_UpperBodyPart;
    Engine::Ref<Engine::SceneObject> m_SpringTemplate;
    Engine::AnimationCurve m_BendMultiplier;
    Engine::Ref<Engine::Transform> m_UpperbodyMesh;
    float m_MinBendAngle = -90;
    float m_MaxBendAngle = 90;
    int m_MinSprings = 1;
    int m_MaxSprings = 20;

    std::vector<Engine::Ref<Engine::HingeJoint>> m_Joints;
    int m_InitSpringCount = 0;
};

}  // namespace Tovik::Sarvo::PlayerControlling
