#pragma once
// Thrown when an action is attached to or detached from an event that cannot take it (more
// parameters than the event has arguments, or parameter types that do not fit).
#include "engine/core/Exceptions.h"

#include <exception>
#include <string>

namespace Tovik::Framework::GenericEventSystem {

class ActionNotSupportedException : public Engine::EngineException {
public:
    static constexpr const char* kDefaultMessage =
        "BaseAction type is not supported to be added to or removed from the BaseEvent type";

    ActionNotSupportedException() : Engine::EngineException(kDefaultMessage) {}
    explicit ActionNotSupportedException(const std::string& message) : Engine::EngineException(message) {}
    ActionNotSupportedException(const std::string& message, std::exception_ptr inner)
        : Engine::EngineException(message), m_InnerException(std::move(inner)) {}

    // The exception this one wraps, or null.
    const std::exception_ptr& InnerException() const { return m_InnerException; }

private:
    std::exception_ptr m_InnerException;
};

}  // namespace Tovik::Framework::GenericEventSystem
