/*
 * Fits a capsule between two points by moving, turning and resizing it in each physics step.
 * OnCreate has to run first, as StretchCollider works on the capsule and body found there and does
 * nothing if either is absent.
 */
#include "game/player/BendingCollider.h"

#include "game/player/VectorUtilities.h"

#include "engine/math/Mathf.h"

namespace Tovik::Sarvo::PlayerControlling {

using namespace Engine;

void BendingCollider::OnCreate() {
    m_Collider = GetComponent<CapsuleCollider>();
    m_Body = GetComponent<Rigidbody>();
    if (Rigidbody* body = m_Body.Get()) body->SetKinematic(true);
}

void BendingCollider::StretchCollider() {
    const Transform* start = m_StartPoint.Get();
    const Transform* end = m_EndPoint.Get();
    Rigidbody* body = m_Body.Get();
    CapsuleCollider* capsule = m_Collider.Get();
    if (!start || !end || !body || !capsule) return;  // a scene set-up error

    const Vector3 from = start->GetPosition();
    const Vector3 to = end->GetPosition();
    body->SetPosition((from + to) * 0.5f);

    const Vector3 d = to - from;
    Vector3 look = d;
    Vector3 upHint;
    float length;
    if (Vector3::Angle(d, Vector3::Up()) <= Mathf::Epsilon) {
        // Straight up: the look direction gives no plane, so the hint comes from this object.
        const Vector3 up = GetTransform().Up();
        look = Vector3::Up();
        // With y dropped the hint is horizontal, so it cannot run along the vertical look
        // direction, which would leave the roll undefined.
        upHint = Vector3(up.x, 0.0f, up.z);
        length = 1.0f;
    } else {
        upHint = Framework::VectorUtilities::GetUpwardPrependicular(d);
        length = d.Magnitude();
    }
    body->SetRotation(Quaternion::LookRotation(look, upHint));
    // The object's scale is divided out of the height: a length of 3 at scale 2 is stored as 1.5.
    capsule->SetHeight(length / GetTransform().GetLossyScale().y);
}

}  // namespace Tovik::Sarvo::PlayerControlling
