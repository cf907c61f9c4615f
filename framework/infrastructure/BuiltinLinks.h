/*
 * Pairs a data asset with a component for each linked engine type, so that an object in a scene
 * can be tied to an asset. The asset classes add nothing to DataAssetLink but a type of their own.
 * Most component classes only choose the template arguments and the name of their object field;
 * the base template does the linking. TransformLink is the exception and supplies its object and
 * asset itself.
 */
#pragma once
// The ready-made link pairs. Each component link stores its object (except TransformLink, which
// links its own transform) and, as its last field, `m_Asset`, the matching asset link.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2DComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "framework/infrastructure/ObjectLinks.h"

namespace Tovik::Framework::ComponentAssetLinking::Builtins {

// Each is a separate class, not an alias, so that it can be registered under its own name.
class BehaviourAssetLink final : public DataAssetLink<Engine::Component> {};
class SceneObjectAssetLink final : public DataAssetLink<Engine::SceneObject> {};
class TransformAssetLink final : public DataAssetLink<Engine::Transform> {};
class CameraAssetLink final : public DataAssetLink<Engine::Camera> {};
class MeshRendererAssetLink final : public DataAssetLink<Engine::MeshRenderer> {};
class Rigidbody2DAssetLink final : public DataAssetLink<Engine::Rigidbody2D> {};
class SliderAssetLink final : public DataAssetLink<Engine::UISlider> {};
class TextAssetLink final : public DataAssetLink<Engine::UIText> {};

// Any component that can be switched on and off.
class BehaviourLink final : public FieldComponentLink<Engine::Component, BehaviourAssetLink> {
public:
    // The string is the name the object field is registered under, so it must stay as stored
    // scenes have it. It differs between the link classes.
    static void RegisterFields(Engine::FieldList<BehaviourLink>& f) { AddLinkFields(f, "m_Object"); }
};

// Links the scene object itself, not one of its components.
class SceneObjectLink final : public FieldComponentLink<Engine::SceneObject, SceneObjectAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<SceneObjectLink>& f) { AddLinkFields(f, "m_Object"); }
};

// Links a transform chosen in a field, which may belong to another scene object; TransformLink
// below takes no choice.
class TransformFieldLink final : public FieldComponentLink<Engine::Transform, TransformAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<TransformFieldLink>& f) { AddLinkFields(f, "m_TransformObject"); }
};

class CameraLink final : public FieldComponentLink<Engine::Camera, CameraAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<CameraLink>& f) { AddLinkFields(f, "m_Camera"); }
};

// The second template argument fixes the asset type, so a renderer link can't be given, say, a
// camera's asset.
class MeshRendererLink final : public FieldComponentLink<Engine::MeshRenderer, MeshRendererAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<MeshRendererLink>& f) { AddLinkFields(f, "m_Renderer"); }
};

class Rigidbody2DLink final : public FieldComponentLink<Engine::Rigidbody2D, Rigidbody2DAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<Rigidbody2DLink>& f) { AddLinkFields(f, "m_Rigidbody"); }
};

// A UI slider; its field keeps the name m_Rigidbody, as stored scenes have it.
class SliderLink final : public FieldComponentLink<Engine::UISlider, SliderAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<SliderLink>& f) { AddLinkFields(f, "m_Rigidbody"); }
};

class TextLink final : public FieldComponentLink<Engine::UIText, TextAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<TextLink>& f) { AddLinkFields(f, "m_Text"); }
};

// Links the transform of its own scene object.
class TransformLink final : public ComponentLink<Engine::Transform> {
public:
    // GetTransform returns a reference, so the linked object is never null here.
    Engine::Transform* LinkedObject() const override { return &GetTransform(); }
    // Returns the asset as its DataAssetLink base, the form the ComponentLink interface asks for.
    DataAssetLink<Engine::Transform>* LinkedDataAsset() const override { return m_Asset.Get(); }
    // Registers no object field, since the object is found from the component itself.
    static void RegisterFields(Engine::FieldList<TransformLink>& f) { f.Add("m_Asset", &TransformLink::m_Asset); }

private:
    // Private and without a setter; the registered field is how it gets its value.
    Engine::Ref<TransformAssetLink> m_Asset;
};

// Registers both halves of every pair above, and the core types they build on.
void RegisterBuiltinLinkTypes();

}  // namespace Tovik::Framework::ComponentAssetLinking::Builtins
