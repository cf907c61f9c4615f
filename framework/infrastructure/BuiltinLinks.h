#pragma once
// The ready-made link pairs. Each component link stores its object (except TransformLink, which
// links its own transform) and, as its last field, `m_Asset`, the matching asset link.
// Pairs for cameras, mesh renderers, 2D bodies, sliders and text labels join these as those engine
// types arrive.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/infrastructure/ObjectLinks.h"

namespace Tovik::Framework::ComponentAssetLinking::Builtins {

class BehaviourAssetLink final : public DataAssetLink<Engine::Component> {};
class SceneObjectAssetLink final : public DataAssetLink<Engine::SceneObject> {};
class TransformAssetLink final : public DataAssetLink<Engine::Transform> {};

// Any component that can be switched on and off.
class BehaviourLink final : public FieldComponentLink<Engine::Component, BehaviourAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<BehaviourLink>& f) { AddLinkFields(f, "m_Object"); }
};

class SceneObjectLink final : public FieldComponentLink<Engine::SceneObject, SceneObjectAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<SceneObjectLink>& f) { AddLinkFields(f, "m_Object"); }
};

class TransformFieldLink final : public FieldComponentLink<Engine::Transform, TransformAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<TransformFieldLink>& f) { AddLinkFields(f, "m_TransformObject"); }
};

// Links the transform of its own scene object.
class TransformLink final : public ComponentLink<Engine::Transform> {
public:
    Engine::Transform* LinkedObject() const override { return &GetTransform(); }
    DataAssetLink<Engine::Transform>* LinkedDataAsset() const override { return m_Asset.Get(); }
    static void RegisterFields(Engine::FieldList<TransformLink>& f) { f.Add("m_Asset", &TransformLink::m_Asset); }

private:
    Engine::Ref<TransformAssetLink> m_Asset;
};

void RegisterBuiltinLinkTypes();

}  // namespace Tovik::Framework::ComponentAssetLinking::Builtins
