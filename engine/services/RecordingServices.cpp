/*
 * Answers a test's questions by scanning the sink's event list from oldest to newest, matching
 * names exactly, case included.
 */
#include "engine/services/RecordingServices.h"

namespace Engine {

RecordingServices::RecordingServices() : LocalServices(m_Sink, [this] { return m_Time; }) {}

// Uninstalls here because m_Sink and m_Time are destroyed before the base class's destructor runs.
RecordingServices::~RecordingServices() { Uninstall(); }

std::vector<ServiceEvent> RecordingServices::EventsOf(std::string_view service) const {
    std::vector<ServiceEvent> out;
    for (const ServiceEvent& e : m_Sink.events)
        if (e.service == service) out.push_back(e);
    return out;
}

size_t RecordingServices::Count(std::string_view service, std::string_view event) const {
    size_t n = 0;
    for (const ServiceEvent& e : m_Sink.events)
        if (e.service == service && e.event == event) ++n;
    return n;
}

}  // namespace Engine
