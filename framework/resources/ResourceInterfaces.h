#pragma once
// The contracts of resources and of data kept in stored settings.
//
// IResource          Initialize(): make the resource ready (run when its asset is enabled).
// IStorageData       StorageId(): the stored-settings key the data persists under.
// IStorableResource  a resource that persists: IsStored(), Save(), Load().
// ICustomStorable    data persisted as JSON text (ResourceLoader::SaveStorable / LoadStorable):
//                    GetStorageData() gives the object to write or to read into, SetStorageData()
//                    takes it back after a successful read.
// StorageObject      a view of such an object: its registered type and its address. The object
//                    stays owned by the storable; a view is valid while the storable lives and
//                    does not change it otherwise.
//
// The interfaces are virtual bases, so a class may reach one through several of the others.
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <typeinfo>

namespace Tovik::Framework::ResourceCore {

class IResource {
public:
    virtual ~IResource() = default;
    virtual void Initialize() = 0;
};

class IStorageData {
public:
    virtual ~IStorageData() = default;
    virtual std::string StorageId() const = 0;
};

class IStorableResource : public virtual IResource, public virtual IStorageData {
public:
    virtual bool IsStored() const = 0;
    virtual void Save() = 0;
    virtual void Load() = 0;
};

class StorageObject {
public:
    // The empty view.
    StorageObject() = default;
    // A struct that declares RegisterFields.
    template <Engine::RegisteredStruct T>
    static StorageObject Of(T& value) {
        return StorageObject(&Engine::StructType<T>(), &value);
    }
    // An engine object, by its registered type.
    static StorageObject Of(Engine::Object& object) { return StorageObject(&object.GetType(), &object); }

    bool IsEmpty() const { return m_Address == nullptr; }
    const Engine::TypeInfo* Type() const { return m_Type; }
    void* Address() const { return m_Address; }
    // The object as T when the view was made of a T struct; null otherwise.
    template <class T>
    T* As() const {
        return m_Type != nullptr && m_Type->cppType == typeid(T) ? static_cast<T*>(m_Address) : nullptr;
    }

private:
    StorageObject(const Engine::TypeInfo* type, void* address) : m_Type(type), m_Address(address) {}
    const Engine::TypeInfo* m_Type = nullptr;
    void* m_Address = nullptr;
};

class ICustomStorable : public virtual IStorageData {
public:
    virtual void SetStorageData(const StorageObject& data) = 0;
    virtual StorageObject GetStorageData() = 0;
};

}  // namespace Tovik::Framework::ResourceCore
