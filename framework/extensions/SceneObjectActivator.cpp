/*
 * Switches scene objects and components on and off for wired actions. The three activators each
 * find their own target and pass it to the Activation functions, which hold the null checks, so
 * the methods need none. One template lists the actions for all three, while BehaviourEnabler
 * works on a component's enabled flag and lists its own.
 */
#include "framework/extensions/SceneObjectActivator.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

namespace Activation {

void Activate(Engine::SceneObject* target) { ChangeActivation(target, true); }
void Deactivate(Engine::SceneObject* target) { ChangeActivation(target, false); }

void ChangeActivation(Engine::SceneObject* target, bool isActive) {
    if (target != nullptr) target->SetActive(isActive);
}

void ToggleSelfActivation(Engine::SceneObject* target) {
    if (target != nullptr) target->SetActive(!target->IsActiveSelf());
}

void ToggleHierarchyActivation(Engine::SceneObject* target) {
    // With an own flag of true under an inactive parent, this sets true and changes nothing, while
    // ToggleSelfActivation would set false.
    if (target != nullptr) target->SetActive(!target->IsActiveInHierarchy());
}

}  // namespace Activation

namespace {

// The five operations in their action order; the three activators name them alike.
template <class Holder>
void AddActivationActions(Holder* holder, ActionList list) {
    // The order gives the action numbers in the header, so a new action belongs at the end. The
    // asset's methods take a component first; as a template, this uses each holder's own
    // signatures.
    list.Add(MakeAction(SARVO_METHOD(holder, Holder::Activate)));
    list.Add(MakeAction(SARVO_METHOD(holder, Holder::Deactivate)));
    list.Add(MakeAction(SARVO_METHOD(holder, Holder::ChangeActivation)));
    list.Add(MakeAction(SARVO_METHOD(holder, Holder::ToggleSelfActivation)));
    list.Add(MakeAction(SARVO_METHOD(holder, Holder::ToggleHierarchyActivation)));
}

}  // namespace

void SceneObjectActivator::AddActions(ActionList list) { AddActivationActions(this, list); }
void SceneObjectActivatorField::AddActions(ActionList list) { AddActivationActions(this, list); }
void SceneObjectActivatorArg::AddActions(ActionList list) { AddActivationActions(this, list); }

}  // namespace Tovik::Framework::GenericEventSystem::Extensions

namespace Tovik::Framework {

bool BehaviourEnabler::IsActivated() const {
    const Engine::Component* behaviour = m_Behaviour.Get();
    return behaviour != nullptr && behaviour->IsEnabled();
}

void BehaviourEnabler::Activate(bool isActivated) {
    // The parameterless Activate and Deactivate both come through here, so this one null check
    // covers all three.
    if (Engine::Component* behaviour = m_Behaviour.Get()) behaviour->SetEnabled(isActivated);
}

void BehaviourEnabler::AddActions(GenericEventSystem::ActionList list) {
    using Self = BehaviourEnabler;
    // Activate is overloaded: each action names its form.
    list.Add(GenericEventSystem::MakeAction(this, static_cast<void (Self::*)(bool)>(&Self::Activate), "Activate"));
    // The two forms share the name "Activate", so their place in the list and their parameters
    // tell them apart.
    list.Add(GenericEventSystem::MakeAction(this, static_cast<void (Self::*)()>(&Self::Activate), "Activate"));
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, Self::Deactivate)));
}

}  // namespace Tovik::Framework
