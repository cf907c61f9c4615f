#pragma once
// SpawnAction: copies a template scene object without pooling, at a point of the xy plane or at
// the action's own world position, with the template's rotation and no parent. A missing template
// is logged and nothing is made.
//
// Actions (AddActions order): 0 SpawnObject(Vector2), 1 SpawnObject(). Destruction callbacks run
// when destroyed.
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"

namespace Tovik::Framework::Spawning {

class SpawnAction : public Engine::Component, public GenericEventSystem::IMultipleEventHandler {
public:
    void SpawnObject(Engine::Vector2 position);
    void SpawnObject();

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

    Engine::Ref<Engine::SceneObject> m_Spawnee;

    static void RegisterFields(Engine::FieldList<SpawnAction>& f) { f.Add("m_Spawnee", &SpawnAction::m_Spawnee); }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::SceneObject* SpawnAt(const Engine::Vector3& position);
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::Spawning
