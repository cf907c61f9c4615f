/*
 * Converts between an object and JSON text by way of its registered fields, turning load errors
 * into a false return and a message.
 */
#include "engine/storage/FieldsJson.h"

#include "engine/assets/JsonFile.h"

namespace Engine {

std::string WriteFieldsJson(const TypeInfo& type, const void* object) {
    WriteContext context;  // references are written as null: stored data is plain
    return WriteStructFields(type, object, context).dump();
}

bool ReadFieldsJson(const TypeInfo& type, void* object, std::string_view text, std::string& error) {
    try {
        Json j = ParseJson(std::string(text), "stored data");
        ReadJsonGuarded("stored data", [&] {
            ReadContext context("stored data");
            context.SetIgnoreUnknownFields(true);
            if (!j.is_object()) context.Fail("expected a JSON object of fields");
            // The loop follows the text's members, not the type's fields, so a field missing from
            // the text is never touched.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (const FieldInfo* field = type.FindField(it.key())) field->read(object, it.value(), context);
        });
        return true;
    } catch (const LoadError& e) {
        // Only a LoadError becomes a false return; another exception would reach the caller.
        error = e.what();
        return false;
    }
}

}  // namespace Engine
