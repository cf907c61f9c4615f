#pragma once
// The type registry: every component, data asset and stored struct type registers its full dotted
// name, its base, a factory and its stored fields by name. Scene, template and asset files name
// types and fields by these names; messages print the names.
//
// Registering a type:
//     class PlayerMovement : public Component {
//     public:
//         static void RegisterFields(FieldList<PlayerMovement>& f) {
//             f.Add("m_Gravity", &PlayerMovement::m_Gravity);
//         }
//     private:
//         float m_Gravity = -30;
//     };
//     TypeRegistry::Register<PlayerMovement, Component>("Tovik.Sarvo.Player.PlayerMovement");
//
// Registration is explicit (each library has a RegisterTypes() function called at start-up), so
// nothing depends on static initialisers surviving the linker.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Object;
class ReadContext;
class WriteContext;
class CopyContext;

using Json = nlohmann::json;

// Reads, writes, copies and visits one stored field of an object. One small class per (type,
// member type) pair keeps the registration of a field cheap to compile: a header's RegisterFields
// is compiled into every file that includes it.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void Read(void* object, const Json& value, ReadContext& context) const = 0;
    virtual Json Write(const void* object, WriteContext& context) const = 0;
    virtual void Copy(const void* from, void* to, CopyContext& context) const = 0;
    virtual void VisitRefs(const void* object, const std::function<void(Object*)>& visit) const = 0;
};

struct FieldInfo {
    std::string name;
    std::unique_ptr<const FieldAccess> access;
    // The field can refer to objects (assets, scene objects, components).
    bool hasRefs = false;

    // Reads the field of `object` from `value`; reports errors through the context (which throws).
    void read(void* object, const Json& value, ReadContext& context) const;
    Json write(const void* object, WriteContext& context) const { return access->Write(object, context); }
    // Calls `visit` for every object the field refers to (used by the asset sweep).
    void visitRefs(const void* object, const std::function<void(Object*)>& visit) const {
        if (hasRefs) access->VisitRefs(object, visit);
    }
    // Sets the field of `to` (a copy of `from`, of the same type) to what reading the written
    // field would give, without going through JSON.
    void copy(const void* from, void* to, CopyContext& context) const { access->Copy(from, to, context); }
};

enum class TypeKind { Struct, Object, Component, DataAsset, SceneObject };

struct TypeInfo {
    std::string fullName;   // "Tovik.Framework.PrimaryResourceSystem.IntResource"
    std::string shortName;  // "IntResource"
    TypeKind kind = TypeKind::Struct;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    // Makes a new instance; empty for abstract types. Objects come back as Object.
    std::function<std::unique_ptr<Object>()> createObject;
    std::vector<FieldInfo> fields;  // this type's own fields, in registration order

    bool IsA(const TypeInfo& other) const;
    // Looks up a field here and in the bases.
    const FieldInfo* FindField(std::string_view name) const;
    // Every field, bases first.
    void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
    bool IsAbstract() const { return !createObject; }
};

// Collects a type's fields during registration.
template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : m_Out(out) {}
    // `member` may belong to a base of T (a type can store fields it inherits).
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    FieldList& Add(std::string name, M C::*member);

private:
    std::vector<FieldInfo>& m_Out;
};

class TypeRegistry {
public:
    // Registers T (derived from Base, which is registered already, or void for a root or struct).
    // Registering the same type twice returns the first registration.
    template <class T, class Base = void>
    static TypeInfo& Register(std::string fullName);

    static const TypeInfo* Find(std::string_view fullName);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a live object, or a stand-in made from its C++ name.
    static const TypeInfo& Of(const Object& object);
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
    static TypeInfo* FindMutable(std::type_index type);
};

}  // namespace Engine

#include "engine/core/Serialization.h"

namespace Engine {

namespace Detail {
template <class T, class M, class C>
class MemberField final : public FieldAccess {
public:
    explicit MemberField(M C::*member) : m_Member(member) {}
    void Read(void* object, const Json& value, ReadContext& context) const override {
        Serializer<M>::Read(value, static_cast<T*>(object)->*m_Member, context);
    }
    Json Write(const void* object, WriteContext& context) const override {
        return Serializer<M>::Write(static_cast<const T*>(object)->*m_Member, context);
    }
    void Copy(const void* from, void* to, CopyContext& context) const override {
        Serializer<M>::Copy(static_cast<const T*>(from)->*m_Member, static_cast<T*>(to)->*m_Member, context);
    }
    void VisitRefs(const void* object, const std::function<void(Object*)>& visit) const override {
        if constexpr (Serializer<M>::HasRefs) Serializer<M>::VisitRefs(static_cast<const T*>(object)->*m_Member, visit);
    }

private:
    M C::*m_Member;
};
}  // namespace Detail

template <class T>
template <class M, class C>
    requires std::is_base_of_v<C, T>
FieldList<T>& FieldList<T>::Add(std::string name, M C::*member) {
    FieldInfo& info = m_Out.emplace_back();
    info.name = std::move(name);
    info.access.reset(new Detail::MemberField<T, M, C>(member));
    info.hasRefs = Serializer<M>::HasRefs;
    return *this;
}

namespace Detail {
template <class T>
concept HasRegisterFields = requires(FieldList<T>& f) { T::RegisterFields(f); };
template <class T>
TypeKind KindOf();
}  // namespace Detail

template <class T, class Base>
TypeInfo& TypeRegistry::Register(std::string fullName) {
    if (TypeInfo* existing = FindMutable(std::type_index(typeid(T)))) return *existing;
    auto info = std::make_unique<TypeInfo>();
    info->fullName = fullName;
    auto dot = fullName.rfind('.');
    info->shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    info->cppType = std::type_index(typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "Register<T, Base>: Base must be a base of T");
        info->base = Find<Base>();
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info->kind = Detail::KindOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->createObject = [] { return std::unique_ptr<Object>(new T()); };
        }
    }
    if constexpr (Detail::HasRegisterFields<T>) {
        FieldList<T> list(info->fields);
        T::RegisterFields(list);
    }
    return Insert(std::move(info));
}

}  // namespace Engine
