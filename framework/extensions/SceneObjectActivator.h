#pragma once
// Switching scene objects and components on and off through wired actions.
//
// The five activation operations, on a target scene object (each does nothing without one):
// Activate / Deactivate set it active / inactive; ChangeActivation(flag) sets it to the flag;
// ToggleSelfActivation sets it to the opposite of its own flag; ToggleHierarchyActivation sets its
// own flag to the opposite of whether it is active in the hierarchy (so an object inactive only
// because a parent is becomes self-active, and one active in the hierarchy becomes inactive).
//
// - SceneObjectActivator (component) acts on its own scene object.
// - SceneObjectActivatorField (component) acts on m_AttachedSceneObject (may be empty).
// - SceneObjectActivatorArg (data asset) acts on the scene object of the component it is given, so
//   it can listen to any event that passes a component.
// Actions of all three: 0 Activate, 1 Deactivate, 2 ChangeActivation(bool), 3 ToggleSelfActivation,
// 4 ToggleHierarchyActivation (the asset's each with the component first). Destruction callbacks
// run when a component is destroyed, and when the asset is disabled or destroyed.
//
// BehaviourEnabler (component, an IActivatable of namespace Tovik::Framework): IsActivated is
// m_Behaviour's enabled flag. Actions: 0 Activate(bool) (sets the flag), 1 Activate() (enables),
// 2 Deactivate() (disables). Without a behaviour it is not activated and the actions do nothing.
#include "framework/extensions/ActionHolder.h"
#include "framework/timers/IActivatable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

namespace Activation {
void Activate(Engine::SceneObject* target);
void Deactivate(Engine::SceneObject* target);
void ChangeActivation(Engine::SceneObject* target, bool isActive);
void ToggleSelfActivation(Engine::SceneObject* target);
void ToggleHierarchyActivation(Engine::SceneObject* target);
}  // namespace Activation

class SceneObjectActivator : public ActionHolderComponent {
public:
    void Activate() { Activation::Activate(&GetSceneObject()); }
    void Deactivate() { Activation::Deactivate(&GetSceneObject()); }
    void ChangeActivation(bool isActive) { Activation::ChangeActivation(&GetSceneObject(), isActive); }
    void ToggleSelfActivation() { Activation::ToggleSelfActivation(&GetSceneObject()); }
    void ToggleHierarchyActivation() { Activation::ToggleHierarchyActivation(&GetSceneObject()); }

    void AddActions(ActionList list) override;
};

class SceneObjectActivatorField : public ActionHolderComponent {
public:
    void Activate() { Activation::Activate(m_AttachedSceneObject.Get()); }
    void Deactivate() { Activation::Deactivate(m_AttachedSceneObject.Get()); }
    void ChangeActivation(bool isActive) { Activation::ChangeActivation(m_AttachedSceneObject.Get(), isActive); }
    void ToggleSelfActivation() { Activation::ToggleSelfActivation(m_AttachedSceneObject.Get()); }
    void ToggleHierarchyActivation() { Activation::ToggleHierarchyActivation(m_AttachedSceneObject.Get()); }

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::SceneObject> m_AttachedSceneObject;  // may be empty

    static void RegisterFields(Engine::FieldList<SceneObjectActivatorField>& f) {
        f.Add("m_AttachedSceneObject", &SceneObjectActivatorField::m_AttachedSceneObject);
    }
};

class SceneObjectActivatorArg : public ActionHolderAsset {
public:
    SceneObjectActivatorArg() : ActionHolderAsset(true) {}

    void Activate(Engine::Component* target) { Activation::Activate(ObjectOf(target)); }
    void Deactivate(Engine::Component* target) { Activation::Deactivate(ObjectOf(target)); }
    void ChangeActivation(Engine::Component* target, bool isActive) {
        Activation::ChangeActivation(ObjectOf(target), isActive);
    }
    void ToggleSelfActivation(Engine::Component* target) { Activation::ToggleSelfActivation(ObjectOf(target)); }
    void ToggleHierarchyActivation(Engine::Component* target) {
        Activation::ToggleHierarchyActivation(ObjectOf(target));
    }

    void AddActions(ActionList list) override;

private:
    static Engine::SceneObject* ObjectOf(Engine::Component* target) {
        return target != nullptr ? &target->GetSceneObject() : nullptr;
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions

namespace Tovik::Framework {

class BehaviourEnabler : public GenericEventSystem::Extensions::ActionHolderComponent, public IActivatable {
public:
    bool IsActivated() const override;
    void Activate(bool isActivated) override;
    void Activate() { Activate(true); }
    void Deactivate() { Activate(false); }

    void AddActions(GenericEventSystem::ActionList list) override;

    Engine::Ref<Engine::Component> m_Behaviour;

    static void RegisterFields(Engine::FieldList<BehaviourEnabler>& f) {
        f.Add("m_Behaviour", &BehaviourEnabler::m_Behaviour);
    }
};

}  // namespace Tovik::Framework
