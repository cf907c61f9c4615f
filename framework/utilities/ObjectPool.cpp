/*
 * Copies the scene object behind a pool's template, keeping its world placement on request.
 */
#include "framework/utilities/ObjectPool.h"

namespace Tovik::Framework::Collections::Detail {

Engine::SceneObject& CopySceneObject(const Engine::SceneObject& original, bool worldTransformStays) {
    if (!worldTransformStays) return Engine::Instantiate(original);
    const Engine::Transform& from = original.GetTransform();
    Engine::SceneObject& copy = Engine::Instantiate(original, from.GetPosition(), from.GetRotation());
    // The copy has no parent, so scale 3 under a parent scaled 2 must become local 6.
    copy.GetTransform().SetLocalScale(from.GetLossyScale());
    return copy;
}

}  // namespace Tovik::Framework::Collections::Detail
