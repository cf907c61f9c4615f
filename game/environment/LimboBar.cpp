/*
 * Holds the behaviour of several small, independent track components. The limbo activator works in
 * two stages, freeing the body at once and pushing it from a routine one physics step later. The
 * others react to a resource's change or move their own transform each frame.
 */
#include "game/environment/LimboBar.h"

#include "engine/core/Exceptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "framework/events/CustomAction.h"

namespace Tovik::Sarvo::Environment {

void LimboFallActivator::ApplyForce() {
    Engine::Rigidbody* body = m_Body.Get();
    if (!body) return;
    body->SetKinematic(false);
    // The push is left to a routine because a body that was kinematic takes an impulse only after
    // a step as a dynamic one.
    StartRoutine(PushAfterStep());
}

Engine::Routine LimboFallActivator::PushAfterStep() {
    co_await Engine::Wait::NextStep();
    // Fetched again because the body may have been destroyed during the wait.
    Engine::Rigidbody* body = m_Body.Get();
    if (!body) co_return;
    Engine::Vector3 at = m_LimboBlock ? m_LimboBlock->GetPosition() : body->GetTransform().GetPosition();
    body->AddForceAtPosition(GetTransform().Forward() * m_Force, at, Engine::ForceMode::Impulse);
}

void LimboFallActivator::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, LimboFallActivator::ApplyForce)));
}

void RegisterLimboBarTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<LimboFallActivator, Engine::Component>("Tovik.Sarvo.Environment.LimboFallActivator");
    TypeRegistry::Register<AnimateOnChange, Engine::Component>("AnimateOnChange");
    TypeRegistry::Register<InstantiateOnEvent, Engine::Component>("InstantiateOnEvent");
    TypeRegistry::Register<ThrowGuyMovement, Engine::Component>("ThrowGuyMovement");
    TypeRegistry::Register<Rotate, Engine::Component>("Rotate");
}

}  // namespace Tovik::Sarvo::Environment

void AnimateOnChange::OnEnable() {
    // Listening lasts only while the component is enabled; OnDisable must name the same object and
    // method to undo this.
    if (auto* r = m_SpringResource.Get()) r->OnChangeValue.AddListener(SARVO_METHOD(this, AnimateOnChange::Pop));
}

void AnimateOnChange::OnDisable() {
    if (auto* r = m_SpringResource.Get()) r->OnChangeValue.RemoveListener(SARVO_METHOD(this, AnimateOnChange::Pop));
}

void AnimateOnChange::Pop(int) {
    Engine::Transform& t = GetTransform();
    // The callback runs 0.1 s later, when this component may be gone, so it holds a reference it
    // can test instead of a bare this.
    Engine::Ref<AnimateOnChange> self(this);
    Engine::TransformTweens::Scale(t, 1.2f, 0.1f).OnComplete([self] {
        if (self) Engine::TransformTweens::Scale(self->GetTransform(), 1.0f, 0.1f);
    });
}

void InstantiateOnEvent::AddEvents(Tovik::Framework::GenericEventSystem::EventList) {
    throw Engine::NotImplementedException();
}

void ThrowGuyMovement::OnFrame() {
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + t.Forward() * (m_ThrowSpeed * Engine::Time::DeltaTime()));
}

// Replaces any value loaded into the registered angle field, so the spin starts from the object's
// own rotation and keeps its x and z.
void Rotate::OnStart() { angle = GetTransform().GetEulerAngles(); }

void Rotate::OnFrame() {
    // 100 degrees a second, a full turn in 3.6 s. The angle is accumulated here and not read back,
    // so a rotation set elsewhere is overwritten on the next frame.
    angle.y += Engine::Time::DeltaTime() * 100.0f;
    GetTransform().SetEulerAngles(angle);
}
