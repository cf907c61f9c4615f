/*
 * Answers for the outside services with small inner classes that read and set flags and turn
 * actions into ServiceEvents. A call changes its flags first, then goes through Send, which stamps
 * the time and hands the event to the sink, and last through Deliver, which runs the caller's
 * callback or queues it. A callback therefore finds the event written and the flags up to date.
 * The inner classes keep a plain reference to the owning LocalServices, so they must not be used
 * after it is gone.
 */
#include "engine/services/LocalServices.h"

#include "engine/services/Services.h"

#include <chrono>
#include <utility>

namespace Engine {

using Json = nlohmann::json;

// ---- names -------------------------------------------------------------------------------------

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "unknown";
}

std::string_view ToString(AdAction action) {
    switch (action) {
        case AdAction::Shown: return "shown";
        case AdAction::Clicked: return "clicked";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
    }
    return "unknown";
}

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::Interstitial: return "interstitial";
        case AdType::RewardedVideo: return "rewarded_video";
        case AdType::Banner: return "banner";
    }
    return "unknown";
}

namespace {

// Each value keeps its own JSON type, since visit assigns the held alternative itself. When a key
// occurs twice the last value wins, and an empty list gives {} rather than null.
Json ToJson(const ServiceParameters& parameters) {
    Json out = Json::object();
    for (const ServiceParameter& p : parameters)
        std::visit([&](const auto& v) { out[p.key] = v; }, p.value);
    return out;
}

}  // namespace

// The three fixed keys win over the fields: a field called "event" is left out instead of
// replacing the event's name. Fields that are not an object are ignored. The dump is compact and
// escapes line breaks inside strings, so the result stays on one line.
std::string ServiceEvent::ToJsonLine() const {
    Json line = Json::object();
    line["time"] = time;
    line["service"] = service;
    line["event"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it.key() != "time" && it.key() != "service" && it.key() != "event") line[it.key()] = it.value();
    // Invalid UTF-8 in a caller's text is replaced rather than refused: the line must be written.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- the services ------------------------------------------------------------------------------

class LocalServices::AnalyticsImpl final : public IAnalyticsService {
public:
    explicit AnalyticsImpl(LocalServices& owner) : m_Owner(owner) {}
    using IAnalyticsService::ProgressionEvent;

    void Initialize() override {
        m_Initialized = true;
        m_Owner.Send("analytics", "initialize");
    }
    bool IsInitialized() const override { return m_Initialized; }
    void ProgressionEvent(ProgressionStatus status, std::string_view level, std::optional<int> score) override {
        Json f = {{"status", ToString(status)}, {"level", level}};
        // The test is for presence, not for zero: a score of 0 is written as "score":0, while no
        // score leaves the key out.
        if (score) f["score"] = *score;
        m_Owner.Send("analytics", "progression", std::move(f));
    }
    void DesignEvent(std::string_view name, std::optional<float> value) override {
        Json f = {{"name", name}};
        // JSON numbers are stored as double, so the float is widened: 0.1f is written as
        // 0.10000000149011612, while 3.0f stays 3.0.
        if (value) f["value"] = *value;
        m_Owner.Send("analytics", "design", std::move(f));
    }
    void AdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) override {
        m_Owner.Send("analytics", "ad",
                     {{"action", ToString(action)}, {"type", ToString(type)}, {"network", network},
                      {"placement", placement}});
    }
    void CustomEvent(std::string_view name, const ServiceParameters& parameters) override {
        // The caller's parameters sit in an object of their own, so one called "name" cannot
        // collide with the event's name.
        m_Owner.Send("analytics", "custom", {{"name", name}, {"params", ToJson(parameters)}});
    }

    bool m_Initialized = false;

private:
    LocalServices& m_Owner;
};

class LocalServices::AttributionImpl final : public IInstallAttribution {
public:
    explicit AttributionImpl(LocalServices& owner) : m_Owner(owner) {}

    void Initialize(std::string_view developerKey, std::string_view appId, IAttributionListener* listener) override {
        // The listener is not owned and may be null. It is kept until the next Initialize or
        // ResetState, so it has to live that long if someone is going to use it.
        m_Owner.m_AttributionListener = listener;
        m_Owner.m_GivenKeys.attributionDeveloperKey = developerKey;
        m_Owner.m_GivenKeys.attributionAppId = appId;
        m_Owner.Send("attribution", "initialize",
                     {{"developerKeySet", !developerKey.empty()}, {"appIdSet", !appId.empty()}});
    }
    void Start() override {
        // Start does not look at whether Initialize was called; the event is sent and the flag set
        // either way.
        m_Started = true;
        m_Owner.Send("attribution", "start");
    }
    bool IsStarted() const override { return m_Started; }
    void LogEvent(std::string_view name, const ServiceParameters& parameters) override {
        m_Owner.Send("attribution", "event", {{"name", name}, {"params", ToJson(parameters)}});
    }

    bool m_Started = false;

private:
    LocalServices& m_Owner;
};

class LocalServices::SocialImpl final : public ISocialAppEvents {
public:
    explicit SocialImpl(LocalServices& owner) : m_Owner(owner) {}

    bool IsInitialized() const override { return m_Initialized; }
    void Initialize(std::function<void()> onDone) override {
        // Assigned, not just raised: a second Initialize that is set to fail turns the flag back
        // to false.
        m_Initialized = m_Owner.m_SocialStartSucceeds;
        m_Owner.Send("social", "initialize", {{"succeeded", m_Initialized}});
        // onDone also runs after a failed start and gets no result, so it has to ask
        // IsInitialized() itself.
        if (onDone) m_Owner.Deliver(std::move(onDone));
    }
    void ActivateApp() override { m_Owner.Send("social", "activate_app"); }
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const ServiceParameters& parameters) override {
        Json f = {{"name", name}};
        if (valueToSum) f["value"] = *valueToSum;
        f["params"] = ToJson(parameters);
        m_Owner.Send("social", "app_event", std::move(f));
    }

    bool m_Initialized = false;

private:
    LocalServices& m_Owner;
};

class LocalServices::AdsImpl final : public IAdMediation {
public:
    explicit AdsImpl(LocalServices& owner) : m_Owner(owner) {}

    void Initialize(std::string_view appKey) override {
        m_Initialized = true;
        m_Owner.m_GivenKeys.adsAppKey = appKey;
        m_Owner.Send("ads", "initialize", {{"appKeySet", !appKey.empty()}});
    }
    bool IsInitialized() const override { return m_Initialized; }

    void LoadInterstitial() override { m_Owner.Send("ads", "load_interstitial"); }
    bool IsInterstitialReady() override { return Ready(); }
    void ShowInterstitial(ResultCallback onClosed) override { Show("show_interstitial", "shown", std::move(onClosed)); }

    void LoadRewardedVideo() override { m_Owner.Send("ads", "load_rewarded_video"); }
    bool IsRewardedVideoReady() override { return Ready(); }
    void ShowRewardedVideo(ResultCallback onClosed) override {
        Show("show_rewarded_video", "rewarded", std::move(onClosed));
    }

    void ShowBanner(ResultCallback onShown) override {
        // The answer is taken once and captured, so the event and a deferred callback agree even
        // if SetAdsReady is called in between. Unlike Show, a banner ignores m_AdResult.
        const bool shown = Ready();
        m_Owner.Send("ads", "show_banner", {{"shown", shown}});
        if (onShown) m_Owner.Deliver([cb = std::move(onShown), shown] { cb(shown); });
    }
    void HideBanner() override { m_Owner.Send("ads", "hide_banner"); }
    void ShowTestSuite() override { m_Owner.Send("ads", "show_test_suite"); }

    bool m_Initialized = false;

private:
    bool Ready() const { return m_Initialized && m_Owner.m_AdsReady; }
    // The result needs a ready ad and a true m_AdResult. With ads ready, the mediation initialised
    // and SetAdResult(false), a rewarded video sends {"rewarded":false} and then calls
    // onClosed(false), which is how a video closed without its reward can be played out.
    void Show(std::string_view event, const char* field, ResultCallback onClosed) {
        const bool result = Ready() && m_Owner.m_AdResult;
        m_Owner.Send("ads", event, {{field, result}});
        if (onClosed) m_Owner.Deliver([cb = std::move(onClosed), result] { cb(result); });
    }

    LocalServices& m_Owner;
};

class LocalServices::CrossPromoImpl final : public ICrossPromotion {
public:
    explicit CrossPromoImpl(LocalServices& owner) : m_Owner(owner) {}

    void Initialize(std::function<void()> onDone) override { SendThen("initialize", std::move(onDone)); }
    void ShowInterstitial(std::function<void()> onClosed) override {
        SendThen("show_interstitial", std::move(onClosed));
    }
    void ShowGdpr(std::function<void()> onClosed) override { SendThen("show_gdpr", std::move(onClosed)); }
    bool GetGdprValue() override { return true; }
    bool CheckGdprCountry() override { return true; }
    void RequestSquare() override { m_Owner.Send("crosspromo", "request_square"); }
    void ShowSquare(const Vector2& position, float scale, float rotation) override {
        m_Owner.Send("crosspromo", "show_square",
                     {{"x", position.x}, {"y", position.y}, {"scale", scale}, {"rotation", rotation}});
    }
    void HideSquare() override { m_Owner.Send("crosspromo", "hide_square"); }

private:
    // An empty callback is skipped here because Deliver calls what it gets unchecked, and calling
    // an empty std::function throws.
    void SendThen(std::string_view event, std::function<void()> callback) {
        m_Owner.Send("crosspromo", event);
        if (callback) m_Owner.Deliver(std::move(callback));
    }

    LocalServices& m_Owner;
};

// ---- LocalServices -----------------------------------------------------------------------------

namespace {
// The steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only differences between two readings mean anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The inner services receive *this while it is still being built, which works because their
// constructors only store the reference. m_Start is set only without a given clock; a given one is
// taken as already counting from the start.
LocalServices::LocalServices(IServiceEventSink& sink, std::function<double()> clock)
    : m_Sink(sink),
      m_Clock(std::move(clock)),
      m_Analytics(std::make_unique<AnalyticsImpl>(*this)),
      m_Attribution(std::make_unique<AttributionImpl>(*this)),
      m_Social(std::make_unique<SocialImpl>(*this)),
      m_Ads(std::make_unique<AdsImpl>(*this)),
      m_CrossPromo(std::make_unique<CrossPromoImpl>(*this)) {
    if (!m_Clock) m_Start = SteadySeconds();
}

// This body runs before the unique_ptr members are destroyed, so Services lets go of the pointers
// while they are still valid.
LocalServices::~LocalServices() { Uninstall(); }

IAnalyticsService& LocalServices::Analytics() { return *m_Analytics; }
IInstallAttribution& LocalServices::Attribution() { return *m_Attribution; }
ISocialAppEvents& LocalServices::SocialAppEvents() { return *m_Social; }
IAdMediation& LocalServices::AdMediation() { return *m_Ads; }
ICrossPromotion& LocalServices::CrossPromotion() { return *m_CrossPromo; }

void LocalServices::Install() {
    Services::SetAnalytics(m_Analytics.get());
    Services::SetAttribution(m_Attribution.get());
    Services::SetSocialAppEvents(m_Social.get());
    Services::SetAdMediation(m_Ads.get());
    Services::SetCrossPromotion(m_CrossPromo.get());
}

// Each service is compared on its own, so one that somebody else has put in place since Install
// stays. That also makes a second call harmless.
void LocalServices::Uninstall() {
    if (&Services::Analytics() == m_Analytics.get()) Services::SetAnalytics(nullptr);
    if (&Services::Attribution() == m_Attribution.get()) Services::SetAttribution(nullptr);
    if (&Services::SocialAppEvents() == m_Social.get()) Services::SetSocialAppEvents(nullptr);
    if (&Services::AdMediation() == m_Ads.get()) Services::SetAdMediation(nullptr);
    if (&Services::CrossPromotion() == m_CrossPromo.get()) Services::SetCrossPromotion(nullptr);
}

void LocalServices::RunPendingCallbacks() {
    // Callbacks may queue more; those run too, in order.
    for (size_t i = 0; i < m_Pending.size(); ++i) {
        // The callback is moved out before it runs because it may add to m_Pending, and growing
        // the vector would move the element being called. With A and B waiting and A deferring C,
        // the order is A, B, C. A callback that calls ResetState empties the queue, which ends the
        // loop.
        std::function<void()> callback = std::move(m_Pending[i]);
        callback();
    }
    m_Pending.clear();
}

// Pending callbacks are dropped without being called, and ads are off afterwards even if they were
// switched on at construction. The clock, its start and the installation are left alone, so event
// times run on.
void LocalServices::ResetState() {
    m_Analytics->m_Initialized = false;
    m_Attribution->m_Started = false;
    m_Social->m_Initialized = false;
    m_Ads->m_Initialized = false;
    m_AdsReady = false;
    m_AdResult = true;
    m_SocialStartSucceeds = true;
    m_DeferCallbacks = false;
    m_Pending.clear();
    m_AttributionListener = nullptr;
    m_GivenKeys = {};
}

// With m_Start at 100.0 and the steady clock at 112.5 this gives 12.5.
double LocalServices::Now() const { return m_Clock ? m_Clock() : SteadySeconds() - m_Start; }

void LocalServices::Send(std::string_view service, std::string_view event, Json fields) {
    ServiceEvent e;
    e.time = Now();
    e.service = service;
    e.event = event;
    e.fields = std::move(fields);
    // The event is a local that ends with this call, so a sink that wants to keep it must copy it.
    m_Sink.Write(e);
}

void LocalServices::Deliver(std::function<void()> callback) {
    // Switching deferral off does not run what is already queued: later callbacks then run at
    // once, ahead of those still waiting for RunPendingCallbacks.
    if (m_DeferCallbacks) m_Pending.push_back(std::move(callback));
    else callback();
}

}  // namespace Engine
