#include "game/environment/Collectible.h"

#include "engine/core/SceneObject.h"
#include "framework/events/CustomAction.h"
#include "game/haptics/VibrationController.h"

namespace Tovik::Sarvo::Environment {

void Collectible::Collect() {
    if (m_IsCollected) return;
    m_IsCollected = true;
    if (auto* resource = m_Resource.Get()) {
        if (auto* collector = m_ResourceCollector.Get()) collector->Collect(resource, resource->GetValue(), m_Value);
        // The value grows at once and is kept: the flying coins only show the gain.
        resource->SetValue(resource->GetValue() + m_Value);
        resource->Save();
    }
    if (m_DestroyAfterTouch) Remove();
    if (m_DoVibrate) VibrationController::CollectItems();
}

void Collectible::Remove() {
    Engine::AnimationComponent* animation = m_CollectAnimation.Get();
    if (!animation) {
        Engine::Object::Destroy(&GetSceneObject());
        return;
    }
    // A tween that completed and was killed is built again so the pick-up still plays its exit.
    if (!animation->GetTweenObject()) animation->CreateTween();
    Engine::Tween* tween = animation->GetTweenObject();
    if (!tween) {
        Engine::Object::Destroy(&GetSceneObject());
        return;
    }
    if (tween->IsPlaying()) return;
    Engine::Ref<Engine::SceneObject> self(&GetSceneObject());
    tween->OnComplete([self] {
        if (Engine::SceneObject* object = self.Get()) Engine::Object::Destroy(object);
    });
    tween->Restart(true);
}

void Collectible::AddActions(Tovik::Framework::GenericEventSystem::ActionList list) {
    list.Add(Tovik::Framework::GenericEventSystem::MakeAction(SARVO_METHOD(this, Collectible::Collect)));
}

void RegisterCollectibleTypes() {
    Engine::TypeRegistry::Register<Collectible, Engine::Component>("Tovik.Sarvo.Environment.Collectible");
}

}  // namespace Tovik::Sarvo::Environment
