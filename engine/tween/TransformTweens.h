#pragma once
// TransformTweens: the tweens of a Transform (move, rotate, scale, punch, shake, path) made on the
// current manager (Tweens::Manager()). Each returned tween has the transform as its target (for
// TweenManager::KillTarget and friends) and is linked to it: once the transform's scene object is
// gone, the tween is killed at its next update without touching it.
//
//     TransformTweens::LocalRotate(mesh, Vector3(90, 0, 0), 1.0f);           // the short way
//     TransformTweens::ShakePosition(camera, 1.0f, Vector3(3, 3, 3), 10, 90)  // fades out
//         .SetEase(Ease::OutQuad).SetRecyclable();
//
// Spaces: Move*, Rotate*, Path act in world space; Local* in the parent's space. Punch and shake
// act on the local position, local Euler angles and local scale (the values a shake returns
// exactly to). Rotations by Euler angles travel as RotateMode says; *Quaternion forms slerp.
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

#include <span>

namespace Engine {

struct TransformTweens {
    // ---- position ------------------------------------------------------------------------------
    static Tween& Move(Transform& transform, const Vector3& end, float duration, bool snapping = false);
    static Tween& MoveX(Transform& transform, float end, float duration, bool snapping = false);
    static Tween& MoveY(Transform& transform, float end, float duration, bool snapping = false);
    static Tween& MoveZ(Transform& transform, float end, float duration, bool snapping = false);
    static Tween& LocalMove(Transform& transform, const Vector3& end, float duration, bool snapping = false);
    static Tween& LocalMoveX(Transform& transform, float end, float duration, bool snapping = false);
    static Tween& LocalMoveY(Transform& transform, float end, float duration, bool snapping = false);
    static Tween& LocalMoveZ(Transform& transform, float end, float duration, bool snapping = false);

    // ---- rotation ------------------------------------------------------------------------------
    static Tween& Rotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween& RotateQuaternion(Transform& transform, const Quaternion& end, float duration);
    static Tween& LocalRotate(Transform& transform, const Vector3& endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static Tween& LocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration);

    // ---- scale ---------------------------------------------------------------------------------
    static Tween& Scale(Transform& transform, const Vector3& end, float duration);
    static Tween& Scale(Transform& transform, float uniform, float duration);
    static Tween& ScaleX(Transform& transform, float end, float duration);
    static Tween& ScaleY(Transform& transform, float end, float duration);
    static Tween& ScaleZ(Transform& transform, float end, float duration);

    // ---- punch (see TweenManager::Punch) --------------------------------------------------------
    static Tween& PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f, bool snapping = false);
    static Tween& PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
    static Tween& PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

    // ---- shake (see TweenManager::Shake) --------------------------------------------------------
    static Tween& ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                                float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween& ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                                float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween& ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);

    // ---- paths (see TweenManager::Path): from the current position through the waypoints -------
    static Tween& Path(Transform& transform, std::span<const Vector3> waypoints, float duration,
                       PathType type = PathType::Linear, bool closed = false, int resolution = 10);
    static Tween& LocalPath(Transform& transform, std::span<const Vector3> waypoints, float duration,
                            PathType type = PathType::Linear, bool closed = false, int resolution = 10);
};

}  // namespace Engine
