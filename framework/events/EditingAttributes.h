#pragma once
// Editing aids: descriptions of stored fields that editing tools read. They change nothing at
// run time; a type lists them as constexpr tables beside its stored fields.
//
// - EditorModifiableAttribute: a field's fixed identifier and its stored name, so a tool can
//   address a field by either. A type lists its own in `static constexpr ... kEditorModifiable[]`.
// - TypeRestrictorAttribute: limits an object field to objects of one type or interface.
// - AssetPopupAttribute: offers a choice among data assets of one type, optionally an empty one.
#include "engine/core/Object.h"

#include <span>
#include <string_view>
#include <typeinfo>

namespace Tovik::Framework::Attributes {

struct EditorModifiableAttribute {
    int FieldID;
    std::string_view FieldName;

    // The entry of T's table with this identifier or name, or null.
    template <class T>
    static constexpr const EditorModifiableAttribute* FindById(int id) {
        for (const EditorModifiableAttribute& a : std::span(T::kEditorModifiable))
            if (a.FieldID == id) return &a;
        return nullptr;
    }
    template <class T>
    static constexpr const EditorModifiableAttribute* FindByName(std::string_view name) {
        for (const EditorModifiableAttribute& a : std::span(T::kEditorModifiable))
            if (a.FieldName == name) return &a;
        return nullptr;
    }
};

struct TypeRestrictorAttribute {
    const std::type_info* Type;
    // True when the object is of the type (a tool's test before it stores a reference).
    bool (*Accepts)(const Engine::Object* object);

    template <class T>
    static constexpr TypeRestrictorAttribute Of() {
        return {&typeid(T), [](const Engine::Object* object) { return dynamic_cast<const T*>(object) != nullptr; }};
    }
};

struct AssetPopupAttribute {
    const std::type_info* Type;
    bool IncludeEmpty;

    template <class T>
    static constexpr AssetPopupAttribute Of(bool includeEmpty = false) {
        return {&typeid(T), includeEmpty};
    }
};

}  // namespace Tovik::Framework::Attributes
