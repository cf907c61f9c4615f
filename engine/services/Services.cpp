/*
 * Hands out the current implementation of each service from one table of pointers, g_Current, and
 * fills an empty slot with a shared null object. The setters only swap a pointer, so one service
 * can be replaced while the others stay as they are. The null object is built the first time an
 * accessor finds its slot empty or Reset runs.
 */
#include "engine/services/Services.h"

#include "engine/services/LocalServices.h"

namespace Engine {

namespace {

class DropSink final : public IServiceEventSink {
public:
    void Write(const ServiceEvent&) override {}
};

// The null implementation: the local services with their events dropped. Made on first use and
// never destroyed, so that it outlives every static that might still call it at exit.
LocalServices& Null() {
    static DropSink* sink = new DropSink();
    // Built after the sink, which it takes by reference. Its clock stands still at 0.
    static LocalServices* services = new LocalServices(*sink, [] { return 0.0; });
    return *services;
}

struct Current {
    IAnalyticsService* analytics = nullptr;
    IInstallAttribution* attribution = nullptr;
    ISocialAppEvents* social = nullptr;
    IAdMediation* ads = nullptr;
    ICrossPromotion* crossPromo = nullptr;
};
Current g_Current;

}  // namespace

IAnalyticsService& Services::Analytics() {
    return g_Current.analytics ? *g_Current.analytics : Null().Analytics();
}
IInstallAttribution& Services::Attribution() {
    return g_Current.attribution ? *g_Current.attribution : Null().Attribution();
}
ISocialAppEvents& Services::SocialAppEvents() {
    return g_Current.social ? *g_Current.social : Null().SocialAppEvents();
}
IAdMediation& Services::AdMediation() { return g_Current.ads ? *g_Current.ads : Null().AdMediation(); }
ICrossPromotion& Services::CrossPromotion() {
    return g_Current.crossPromo ? *g_Current.crossPromo : Null().CrossPromotion();
}

void Services::SetAnalytics(IAnalyticsService* service) { g_Current.analytics = service; }
void Services::SetAttribution(IInstallAttribution* service) { g_Current.attribution = service; }
void Services::SetSocialAppEvents(ISocialAppEvents* service) { g_Current.social = service; }
void Services::SetAdMediation(IAdMediation* service) { g_Current.ads = service; }
void Services::SetCrossPromotion(ICrossPromotion* service) { g_Current.crossPromo = service; }

void Services::Reset() {
    // Only the pointers are dropped: implementations that were set are neither told nor destroyed.
    g_Current = {};
    Null().ResetState();
}

}  // namespace Engine
