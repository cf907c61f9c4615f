#pragma once
// OneTimeListEvent: a parameterless asset event that also plays a list of one-time actions after
// its listeners, each at most once.
//
// - AddOneTimeAction(action, makeEventPersistent): a null action is ignored; otherwise the list is
//   made if absent and the action appended; with makeEventPersistent the asset is marked to stay
//   loaded while nothing refers to it (the engine's keep-loaded mark).
// - FireEvent(): raises the event, then, when the list exists, walks it from the last entry down
//   to the first, removing each entry before calling its DoAction(): newest first, once each. An
//   action added during the walk lands behind it and waits for the next firing. After the walk the
//   keep-loaded mark is cleared.
// - Initialize() (each enable): drops the listeners and the list, and clears the keep-loaded mark.
#include "framework/assetevents/AssetEvent.h"

#include <memory>
#include <optional>
#include <vector>

namespace Tovik::Framework::AssetEvents {

class OneTimeListEvent : public AssetEvent<> {
public:
    class OneTimeAction {
    public:
        virtual ~OneTimeAction() = default;
        virtual void DoAction() = 0;
    };

    void AddOneTimeAction(std::shared_ptr<OneTimeAction> action, bool makeEventPersistent);
    void FireEvent() override;
    void Initialize() override;

    // Actions waiting for the next firing (0 while the list is absent).
    size_t OneTimeActionCount() const { return m_OneTimeActions ? m_OneTimeActions->size() : 0; }

private:
    void PlayOneTimeActions();

    // Absent until the first action is added.
    std::optional<std::vector<std::shared_ptr<OneTimeAction>>> m_OneTimeActions;
};

}  // namespace Tovik::Framework::AssetEvents
