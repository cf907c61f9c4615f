#pragma once
// The engine's small exception hierarchy. Exceptions are thrown only where a caller must not go on
// (bad arguments to an API, an operation that is not allowed now); content errors are logged instead.
#include <stdexcept>
#include <string>

namespace Engine {

class EngineException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidCastException : public EngineException {
public:
    using EngineException::EngineException;
};

class ArgumentNullException : public EngineException {
public:
    explicit ArgumentNullException(const std::string& parameter)
        : EngineException("Value cannot be null. Parameter name: " + parameter) {}
    ArgumentNullException(const std::string& parameter, const std::string& message)
        : EngineException(message + " Parameter name: " + parameter) {}
};

class ArgumentOutOfRangeException : public EngineException {
public:
    explicit ArgumentOutOfRangeException(const std::string& parameter)
        : EngineException("Specified argument was out of the range of valid values. Parameter name: " + parameter) {}
    ArgumentOutOfRangeException(const std::string& parameter, const std::string& message)
        : EngineException(message + " Parameter name: " + parameter) {}
};

class InvalidOperationException : public EngineException {
public:
    using EngineException::EngineException;
};

class IndexOutOfRangeException : public EngineException {
public:
    IndexOutOfRangeException() : EngineException("Index was outside the bounds of the array.") {}
    using EngineException::EngineException;
};

class NotImplementedException : public EngineException {
public:
    NotImplementedException() : EngineException("The method or operation is not implemented.") {}
    using EngineException::EngineException;
};

}  // namespace Engine
