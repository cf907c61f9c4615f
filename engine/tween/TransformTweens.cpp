/*
 * Makes tweens that drive one property of a Transform through a getter and a setter lambda. Each
 * function picks the property and a maker on the current manager, then passes the new tween
 * through Bind, which gives it its target and link. The lambdas hold a plain Transform pointer and
 * do not keep the object alive, so the link is what ends the tween in time; a new kind of tween
 * here must go through Bind too. Single-axis forms share AxisTween, and forms taking one float for
 * all axes forward to the Vector3 overload.
 */
#include "engine/tween/TransformTweens.h"

namespace Engine {

namespace {

// Target and link: every transform tween dies with its transform.
Tween& Bind(Tween& tween, Transform& transform) {
    // The target lets the manager find the tween by its transform, while the link ties its
    // lifetime to it; neither replaces the other. Returning the tween lets callers chain further
    // settings.
    return tween.SetTarget(&transform).SetLink(Ref<Transform>(transform));
}

// Asked afresh on each call, so a tween belongs to whichever manager is current when it is made.
TweenManager& M() { return Tweens::Manager(); }

// One axis of a Vector3 property, as a float tween.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(const Vector3&), int Axis>
Tween& AxisTween(Transform& transform, float end, float duration) {
    // The lambdas outlive this call, so they capture this pointer by value. The property and the
    // axis are template arguments and need no capture.
    Transform* t = &transform;
    return Bind(M().To([t] { return (t->*Get)()[Axis]; },
                       [t](float v) {
                           // The whole vector is read again at each write, so changes made to the
                           // other two axes meanwhile survive. With (1, 2, 3), Axis 0 and v = 5 it
                           // writes (5, 2, 3). This lets tweens on different axes of one transform
                           // run together.
                           Vector3 p = (t->*Get)();
                           p[Axis] = v;
                           (t->*Set)(p);
                       },
                       end, duration),
                transform);
}

}  // namespace

// ---- position -----------------------------------------------------------------------------------

Tween& TransformTweens::Move(Transform& transform, const Vector3& end, float duration, bool snapping) {
    Transform* t = &transform;
    // `end` is an absolute position, not an offset; the getter supplies the start. All three axes
    // are written, so a single-axis tween running on the same position would compete with this
    // one, and the later write wins.
    return Bind(M().To([t] { return t->GetPosition(); }, [t](const Vector3& v) { t->SetPosition(v); }, end, duration),
                transform)
        .SetSnapping(snapping);
}
Tween& TransformTweens::MoveX(Transform& transform, float end, float duration, bool snapping) {
    // The axis numbers 0, 1 and 2 stand for x, y and z in each of these groups. The getter and
    // setter must name the same space, or every write would mix world and local coordinates.
    return AxisTween<&Transform::GetPosition, &Transform::SetPosition, 0>(transform, end, duration).SetSnapping(snapping);
}
Tween& TransformTweens::MoveY(Transform& transform, float end, float duration, bool snapping) {
    return AxisTween<&Transform::GetPosition, &Transform::SetPosition, 1>(transform, end, duration).SetSnapping(snapping);
}
Tween& TransformTweens::MoveZ(Transform& transform, float end, float duration, bool snapping) {
    return AxisTween<&Transform::GetPosition, &Transform::SetPosition, 2>(transform, end, duration).SetSnapping(snapping);
}

Tween& TransformTweens::LocalMove(Transform& transform, const Vector3& end, float duration, bool snapping) {
    Transform* t = &transform;
    // The goal is relative to the parent, so a parent that moves meanwhile carries both the
    // transform and its goal along.
    return Bind(M().To([t] { return t->GetLocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, end,
                       duration),
                transform)
        .SetSnapping(snapping);
}
Tween& TransformTweens::LocalMoveX(Transform& transform, float end, float duration, bool snapping) {
    // Works like MoveX, but the two untouched axes are read back in the parent's space, so the
    // parent's own motion does not enter the written value.
    return AxisTween<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 0>(transform, end, duration)
        .SetSnapping(snapping);
}
Tween& TransformTweens::LocalMoveY(Transform& transform, float end, float duration, bool snapping) {
    return AxisTween<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 1>(transform, end, duration)
        .SetSnapping(snapping);
}
Tween& TransformTweens::LocalMoveZ(Transform& transform, float end, float duration, bool snapping) {
    return AxisTween<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 2>(transform, end, duration)
        .SetSnapping(snapping);
}

// ---- rotation -----------------------------------------------------------------------------------

Tween& TransformTweens::Rotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode) {
    Transform* t = &transform;
    // The end goes in as angles with the mode, not as a quaternion, because a quaternion cannot
    // tell a turn of 360 degrees from none; the mode could then no longer choose the way round.
    return Bind(M().ToEuler([t] { return t->GetRotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, endEuler,
                            duration, mode),
                transform);
}
Tween& TransformTweens::RotateQuaternion(Transform& transform, const Quaternion& end, float duration) {
    Transform* t = &transform;
    // Here the end is only an orientation: a quaternion built from 370 degrees about an axis ends
    // the same as one built from 10, without an extra turn.
    return Bind(M().To([t] { return t->GetRotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, end, duration),
                transform);
}
Tween& TransformTweens::LocalRotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode) {
    Transform* t = &transform;
    // Same as Rotate, with angles measured against the parent. Getter and setter are both local,
    // so a turning parent does not disturb the tween.
    return Bind(M().ToEuler([t] { return t->GetLocalRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); },
                            endEuler, duration, mode),
                transform);
}
Tween& TransformTweens::LocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration) {
    Transform* t = &transform;
    return Bind(M().To([t] { return t->GetLocalRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); }, end,
                       duration),
                transform);
}

// ---- scale --------------------------------------------------------------------------------------

Tween& TransformTweens::Scale(Transform& transform, const Vector3& end, float duration) {
    Transform* t = &transform;
    // Scale is tweened in local space only, so the scale of the parents still multiplies the
    // visible result.
    return Bind(M().To([t] { return t->GetLocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, end, duration),
                transform);
}
Tween& TransformTweens::Scale(Transform& transform, float uniform, float duration) {
    // Building a Vector3 selects the other overload; passing the float on would call this one
    // again without end. A uniform of 2 becomes (2, 2, 2), which also evens out a scale that
    // differed between axes.
    return Scale(transform, Vector3(uniform, uniform, uniform), duration);
}
Tween& TransformTweens::ScaleX(Transform& transform, float end, float duration) {
    // Only x is replaced, so this can run beside ScaleY and ScaleZ, but not beside Scale, which
    // writes x as well.
    return AxisTween<&Transform::GetLocalScale, &Transform::SetLocalScale, 0>(transform, end, duration);
}
Tween& TransformTweens::ScaleY(Transform& transform, float end, float duration) {
    return AxisTween<&Transform::GetLocalScale, &Transform::SetLocalScale, 1>(transform, end, duration);
}
Tween& TransformTweens::ScaleZ(Transform& transform, float end, float duration) {
    return AxisTween<&Transform::GetLocalScale, &Transform::SetLocalScale, 2>(transform, end, duration);
}

// ---- punch --------------------------------------------------------------------------------------

Tween& TransformTweens::PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                                      float elasticity, bool snapping) {
    Transform* t = &transform;
    // Acting on the local position lets a punched child stay attached to a moving parent.
    return Bind(M().Punch([t] { return t->GetLocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
                          punch, duration, vibrato, elasticity),
                transform)
        .SetSnapping(snapping);
}
Tween& TransformTweens::PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato,
                                      float elasticity) {
    Transform* t = &transform;
    // Punch is given Vector3 values here, so the rotation goes through local Euler angles, and
    // `punch` is in degrees about each axis rather than a direction.
    return Bind(M().Punch([t] { return t->GetLocalEulerAngles(); }, [t](const Vector3& v) { t->SetLocalEulerAngles(v); },
                          punch, duration, vibrato, elasticity),
                transform);
}
Tween& TransformTweens::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                                   float elasticity) {
    Transform* t = &transform;
    return Bind(M().Punch([t] { return t->GetLocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, punch,
                          duration, vibrato, elasticity),
                transform);
}

// ---- shake --------------------------------------------------------------------------------------

Tween& TransformTweens::ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                      float randomness, bool snapping, bool fadeOut) {
    Transform* t = &transform;
    // Shake takes the duration before the strength, the reverse of Punch above. The two flags part
    // ways: fadeOut goes into the shake itself, while snapping is set on the finished tween.
    return Bind(M().Shake([t] { return t->GetLocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
                          duration, strength, vibrato, randomness, fadeOut),
                transform)
        .SetSnapping(snapping);
}
Tween& TransformTweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                                      float randomness, bool snapping, bool fadeOut) {
    // Every argument is passed on explicitly because the vector overload has defaults of its own:
    // leaving out fadeOut would compile and quietly turn the fade on.
    return ShakePosition(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                         fadeOut);
}
Tween& TransformTweens::ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                      float randomness, bool fadeOut) {
    Transform* t = &transform;
    // Uses Euler angles as PunchRotation does, so strength is in degrees and can differ per axis;
    // (0, 0, 10) shakes about z only.
    return Bind(M().Shake([t] { return t->GetLocalEulerAngles(); }, [t](const Vector3& v) { t->SetLocalEulerAngles(v); },
                          duration, strength, vibrato, randomness, fadeOut),
                transform);
}
Tween& TransformTweens::ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                                      float randomness, bool fadeOut) {
    // There is no snapping parameter in the rotation forms, so the argument list is one shorter
    // than for ShakePosition.
    return ShakeRotation(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween& TransformTweens::ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                   float randomness, bool fadeOut) {
    Transform* t = &transform;
    return Bind(M().Shake([t] { return t->GetLocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, duration,
                          strength, vibrato, randomness, fadeOut),
                transform);
}
Tween& TransformTweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return ShakeScale(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

// ---- paths --------------------------------------------------------------------------------------

Tween& TransformTweens::Path(Transform& transform, std::span<const Vector3> waypoints, float duration, PathType type,
                             bool closed, int resolution) {
    Transform* t = &transform;
    // The route starts at the current position. From the origin through (1, 0, 0) and (1, 0, 2) a
    // linear path is 1 + 2 = 3 units long, so with a linear ease and a duration of 3 seconds the
    // first waypoint is reached after 1 second.
    return Bind(M().Path([t] { return t->GetPosition(); }, [t](const Vector3& v) { t->SetPosition(v); }, waypoints,
                         duration, type, closed, resolution),
                transform);
}
Tween& TransformTweens::LocalPath(Transform& transform, std::span<const Vector3> waypoints, float duration,
                                  PathType type, bool closed, int resolution) {
    Transform* t = &transform;
    // The waypoints are read in the parent's space, so moving or turning the parent carries the
    // whole route with it; with Path the route stays fixed in the world.
    return Bind(M().Path([t] { return t->GetLocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
                         waypoints, duration, type, closed, resolution),
                transform);
}

}  // namespace Engine
