#pragma once
// The JSON writer and reader of an object's stored fields, for data kept in stored settings.
//
// Writing gives one JSON object of the stored fields by name, in compact form (no spaces or line
// breaks). Reading overwrites only the members present in the text and leaves the others as they
// were; members the type does not have are ignored (data written by another version of the game).
// A malformed text or a member of the wrong kind fails with a message; what was read before the
// failure stays read.
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>

namespace Engine {

std::string WriteFieldsJson(const TypeInfo& type, const void* object);
// True when the whole text was read; otherwise `error` says what was wrong.
bool ReadFieldsJson(const TypeInfo& type, void* object, std::string_view text, std::string& error);

// An engine object's fields, by its registered type.
inline std::string ToFieldsJson(const Object& object) { return WriteFieldsJson(object.GetType(), &object); }
inline bool FromFieldsJson(Object& object, std::string_view text, std::string& error) {
    return ReadFieldsJson(object.GetType(), &object, text, error);
}
// A plain struct that declares RegisterFields.
template <RegisteredStruct T>
std::string ToFieldsJson(const T& value) {
    return WriteFieldsJson(StructType<T>(), &value);
}
template <RegisteredStruct T>
bool FromFieldsJson(T& value, std::string_view text, std::string& error) {
    return ReadFieldsJson(StructType<T>(), &value, text, error);
}

}  // namespace Engine
