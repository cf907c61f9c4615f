#pragma once
// Services: the current implementation of each outside service (OutsideServices.h), reachable
// from anywhere: Services::Analytics().DesignEvent("AppLaunch", 3).
//
// Until one is set (and after it is cleared with nullptr), each accessor returns a built-in null
// implementation, so callers never check: it sends nothing anywhere, keeps the initialised flags it
// is given, has no ads ready (a show calls back false), answers true to the GDPR questions, and
// runs completion callbacks at once. Implementations set here are not owned; remove them before
// they go (LocalServices and its kinds do that themselves).
//
// Ask the accessor at each use rather than keeping the reference: another implementation may be
// set in between. Main thread only.
#include "engine/services/OutsideServices.h"

namespace Engine {

class Services {
public:
    static IAnalyticsService& Analytics();
    static IInstallAttribution& Attribution();
    static ISocialAppEvents& SocialAppEvents();
    static IAdMediation& AdMediation();
    static ICrossPromotion& CrossPromotion();

    // nullptr puts back the null implementation.
    static void SetAnalytics(IAnalyticsService* service);
    static void SetAttribution(IInstallAttribution* service);
    static void SetSocialAppEvents(ISocialAppEvents* service);
    static void SetAdMediation(IAdMediation* service);
    static void SetCrossPromotion(ICrossPromotion* service);

    // Every service back to the null implementation, whose flags start anew (tests).
    static void Reset();
};

}  // namespace Engine
