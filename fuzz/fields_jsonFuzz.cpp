// Fuzz target: stored-settings JSON (engine/storage FieldsJson) read into a fresh object. The first
// line names the type (any registered type that can be made, so that every kind of field the game
// stores is read); the rest is the text. A text that reads whole must read the same again from what
// the object then writes.
#include "FuzzAssets.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/storage/FieldsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Fuzz::RegisterTypes(), true);
    static Engine::World world;
    (void)registered;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) return 0;
    const Engine::TypeInfo* found = Engine::TypeRegistry::Find(input.substr(0, lineEnd));
    if (!found || found->IsAbstract() || found->kind == Engine::TypeKind::SceneObject) return 0;
    const Engine::TypeInfo& type = *found;
    const std::string_view text = input.substr(lineEnd + 1);
    world.MakeCurrent();

    std::unique_ptr<Engine::Object> object = type.createObject();
    std::string error;
    if (!Engine::ReadFieldsJson(type, object.get(), text, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = Engine::WriteFieldsJson(type, object.get());
    std::unique_ptr<Engine::Object> copy = type.createObject();
    if (!Engine::ReadFieldsJson(type, copy.get(), written, error)) std::abort();
    if (Engine::WriteFieldsJson(type, copy.get()) != written) std::abort();
    return 0;
}
