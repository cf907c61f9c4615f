#pragma once
// The destruction-callback part that every extension holding actions shares: a component or data
// asset that keeps its IMultipleEventHandler callbacks and calls them with itself when it ends (a
// component when it is destroyed; a data asset when it is disabled, and, with EndsOnDestroy, also
// when it is destroyed).
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class ActionHolderComponent : public Engine::Component, public IMultipleEventHandler {
public:
    void AddOnDestroy(const DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

    DestroyCallbackList m_OnDestroy;
};

class ActionHolderAsset : public Engine::DataAsset, public IMultipleEventHandler {
public:
    void AddOnDestroy(const DestroyCallback& callback) override { m_OnDestoy.Add(callback); }
    void RemoveOnDestroy(const DestroyCallback& callback) override { m_OnDestoy.Remove(callback); }

protected:
    explicit ActionHolderAsset(bool endsOnDestroy) : m_EndsOnDestroy(endsOnDestroy) {}
    void OnDisable() override { m_OnDestoy.Invoke(this); }
    void OnDestroy() override {
        if (m_EndsOnDestroy) m_OnDestoy.Invoke(this);
    }

    DestroyCallbackList m_OnDestoy;

private:
    bool m_EndsOnDestroy;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
