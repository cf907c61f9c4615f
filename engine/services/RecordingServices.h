#pragma once
// RecordingServices: the outside services of this machine (LocalServices.h) keeping every event in
// memory, for tests. Time is a value the test sets. Install() makes them current; they uninstall
// themselves when they go.
#include "engine/services/LocalServices.h"

#include <string_view>
#include <vector>

namespace Engine {

class RecordingServices final : public LocalServices {
public:
    RecordingServices();
    ~RecordingServices() override;

    const std::vector<ServiceEvent>& Events() const { return m_Sink.events; }
    // The events of one service, in order.
    std::vector<ServiceEvent> EventsOf(std::string_view service) const;
    size_t Count(std::string_view service, std::string_view event) const;
    // The last event, or null.
    const ServiceEvent* Last() const { return m_Sink.events.empty() ? nullptr : &m_Sink.events.back(); }
    void Clear() { m_Sink.events.clear(); }

    // The "time" of the events that follow (seconds).
    void SetTime(double seconds) { m_Time = seconds; }

    // The keys and ids the callers passed (never part of the events).
    using LocalServices::GivenKeys;
    using LocalServices::Keys;

private:
    struct Sink final : IServiceEventSink {
        std::vector<ServiceEvent> events;
        void Write(const ServiceEvent& event) override { events.push_back(event); }
    };

    Sink m_Sink;
    double m_Time = 0;
};

}  // namespace Engine
