/*
 * Keeps an ordered list of analytics receivers and repeats each incoming event on every live one.
 * The constructor lists the built-in receiver, and Initialize may append one found in the scene
 * before starting them all, so an event sent earlier reaches only what is listed by then. Entries
 * are plain pointers; for components, a Ref beside the pointer tells whether it may still be used.
 */
#include "publisher/internal/AnalyticsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/Services.h"

#include <algorithm>

namespace Brontel::Internal::Analytics {

// The dispatcher owns this receiver, so it is added without an owner component and its entry stays
// live as long as the dispatcher does.
AnalyticsManager::AnalyticsManager() : m_ServiceManager(std::make_unique<AnalyticsServiceManager>()) {
    Add(*m_ServiceManager);
}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Add(IAnalyticsManager& manager, Engine::Component* owner) {
    // The flag is stored apart from the Ref because an empty Ref alone could mean either "not a
    // component" or "component gone". Only the second makes Live return null.
    _analyticsManagers.push_back({&manager, owner != nullptr, owner});
}

// A snapshot of raw pointers, checked for life only at this moment. Use it at once and do not keep
// it across frames.
std::vector<IAnalyticsManager*> AnalyticsManager::Managers() const {
    std::vector<IAnalyticsManager*> out;
    for (const Entry& entry : _analyticsManagers)
        if (IAnalyticsManager* m = entry.Live()) out.push_back(m);
    return out;
}

// Each entry is resolved at its turn: a service component that has gone is passed over.
template <class F>
void AnalyticsManager::ForEach(F call) const {
    // Going by index and rereading the size keeps the loop valid if a receiver appends to the list
    // during its call; the new entry is then reached in the same pass.
    for (size_t i = 0; i < _analyticsManagers.size(); ++i)
        if (IAnalyticsManager* m = _analyticsManagers[i].Live()) call(*m);
}

void AnalyticsManager::Initialize() {
    if (Engine::World* world = Engine::World::TryCurrent())
        if (Engine::SceneObject* attribution = world->Find(AttributionObjectName))
            if (auto* manager = attribution->GetComponent<IAnalyticsManager>()) {
                // Without this check a second Initialize would list the same receiver again, and
                // it would get each event twice.
                const bool listed = std::any_of(_analyticsManagers.begin(), _analyticsManagers.end(),
                                                [&](const Entry& e) { return e.manager == manager; });
                // The interface itself is not tied to components, so the cast finds the owner
                // whose disappearance retires the entry.
                if (!listed) Add(*manager, dynamic_cast<Engine::Component*>(manager));
            }
    ForEach([](IAnalyticsManager& m) { m.Initialize(); });
    ForEach([](IAnalyticsManager& m) { m.ApplicationInstalled(); });
    ForEach([](IAnalyticsManager& m) { m.ApplicationSession(); });

    Engine::ISocialAppEvents& social = Engine::Services::SocialAppEvents();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The callback captures nothing and fetches the service anew, so it does not depend on the
    // dispatcher still existing when the start completes.
    social.Initialize([] {
        Engine::ISocialAppEvents& started = Engine::Services::SocialAppEvents();
        if (started.IsInitialized())
            started.ActivateApp();
        else
            Engine::Log::Warning(SocialStartFailedMessage);
    });
}

// The text is passed on as a view, as in the other events here. It must stay valid until this
// returns, and a receiver that wants it later has to copy it.
void AnalyticsManager::InterstitialShowed(std::string_view impressionData) {
    ForEach([&](IAnalyticsManager& m) { m.InterstitialShowed(impressionData); });
}
void AnalyticsManager::RewardVideoValidated(std::string_view impressionData) {
    ForEach([&](IAnalyticsManager& m) { m.RewardVideoValidated(impressionData); });
}
void AnalyticsManager::BannerLoaded(std::string_view impressionData) {
    ForEach([&](IAnalyticsManager& m) { m.BannerLoaded(impressionData); });
}
// Initialize already sends this and the session event, so a further call repeats them.
// AnalyticsServiceManager ignores a repeated install but counts another session.
void AnalyticsManager::ApplicationInstalled() {
    ForEach([](IAnalyticsManager& m) { m.ApplicationInstalled(); });
}
void AnalyticsManager::ApplicationSession() {
    ForEach([](IAnalyticsManager& m) { m.ApplicationSession(); });
}
void AnalyticsManager::SendAttResult(std::string_view eventName) {
    ForEach([&](IAnalyticsManager& m) { m.SendAttResult(eventName); });
}
void AnalyticsManager::LevelStarted(std::string_view levelName) {
    ForEach([&](IAnalyticsManager& m) { m.LevelStarted(levelName); });
}
void AnalyticsManager::LevelPassed(std::string_view levelName, int score) {
    ForEach([&](IAnalyticsManager& m) { m.LevelPassed(levelName, score); });
}
void AnalyticsManager::LevelFailed(std::string_view levelName, int score) {
    ForEach([&](IAnalyticsManager& m) { m.LevelFailed(levelName, score); });
}
void AnalyticsManager::CustomEvent(std::string_view eventName) {
    ForEach([&](IAnalyticsManager& m) { m.CustomEvent(eventName); });
}
void AnalyticsManager::CustomEvent(std::string_view eventName, float eventValue) {
    ForEach([&](IAnalyticsManager& m) { m.CustomEvent(eventName, eventValue); });
}

}  // namespace Brontel::Internal::Analytics
