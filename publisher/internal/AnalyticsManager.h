#pragma once
// AnalyticsManager (internal): the dispatcher that fans every analytics event out to the outside
// services, in list order: the analytics service first (AnalyticsServiceManager, made with the
// dispatcher), then the attribution service (the AttributionManager on the object named
// AttributionObjectName, appended by Initialize when that object exists).
//
// Initialize: finds the attribution object; then Initialize on every service, then
// ApplicationInstalled on every service, then ApplicationSession on every service; then reports an
// app activation to the social app-events service, starting that service first when needed (when
// it fails to start, SocialStartFailedMessage is logged instead).
// Every other operation calls the same operation with the same arguments on every service.
// A service that is a component and has gone is passed over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "publisher/internal/AnalyticsServiceManager.h"
#include "publisher/internal/IAnalyticsManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Brontel::Internal::Analytics {

// The fixed name of the attribution object (SDKSetup makes it, the dispatcher looks it up).
inline constexpr const char* AttributionObjectName = "BrontelAttribution";
inline constexpr const char* SocialStartFailedMessage =
    "Social app events: the service failed to start, the app activation is not reported";

class AnalyticsManager {
public:
    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;
    // Nothing to release: the services outlive the dispatcher's use of them.
    void Dispose() {}

    void Initialize();
    void InterstitialShowed(std::string_view impressionData);
    void RewardVideoValidated(std::string_view impressionData);
    void BannerLoaded(std::string_view impressionData);
    void ApplicationInstalled();
    void ApplicationSession();
    void SendAttResult(std::string_view eventName);
    void LevelStarted(std::string_view levelName);
    void LevelPassed(std::string_view levelName, int score);
    void LevelFailed(std::string_view levelName, int score);
    void CustomEvent(std::string_view eventName);
    void CustomEvent(std::string_view eventName, float eventValue);

    // The services in dispatch order (the ones still there).
    std::vector<IAnalyticsManager*> Managers() const;
    // Appends a service; a component is passed over once it has gone. Not owned.
    void Add(IAnalyticsManager& manager, Engine::Component* owner = nullptr);

private:
    struct Entry {
        IAnalyticsManager* manager = nullptr;
        bool isComponent = false;
        Engine::Ref<Engine::Component> component;
        IAnalyticsManager* Live() const { return !isComponent || component ? manager : nullptr; }
    };
    template <class F>
    void ForEach(F call) const;

    std::unique_ptr<AnalyticsServiceManager> m_ServiceManager;
    std::vector<Entry> _analyticsManagers;
};

}  // namespace Brontel::Internal::Analytics
