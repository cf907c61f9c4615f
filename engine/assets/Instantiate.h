#pragma once
// Copying scene objects: a template prototype or a live object is copied with all its components and
// fields, and references inside the copied tree point to the copies (references outside it stay as
// they are).
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>

namespace Engine {

// Makes a copy of `original` placed at a world position and rotation under `parent` (or at the root
// of the active scene); the copy comes alive there.
SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);
// The same, keeping the original's local placement, under `parent` or at the root.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// The copy alone, detached and inert (the loaders place it themselves).
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

}  // namespace Engine
