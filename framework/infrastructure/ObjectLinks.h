#pragma once
// Links from shared data assets to scene objects.
//
// A data asset cannot hold a scene object across scene loads, so a pair of types does it:
// a ComponentLink<T> in the scene registers its object with a DataAssetLink<T> (a data asset)
// when the component link is created and unregisters it when it is destroyed; everyone else
// references the asset and reads LinkedObject() when they need the object. An object that has been
// destroyed reads as no object, also while the asset still holds it. Enabling and disabling the
// component link does not link or unlink.
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Tovik::Framework::ComponentAssetLinking {

template <class T>
class IObjectLink {
public:
    virtual ~IObjectLink() = default;
    // The linked object, or null.
    virtual T* LinkedObject() const = 0;
};

// The text of the error for a second component link; {0} the asset, {1} the object linked,
// {2} and {3} the asset's type name, {4} the refused object.
inline constexpr const char* AlreadyLinkedMessage =
    "{0} already has {1} linked: another component is already linked to this data asset. Check the other "
    "components with a field of type {2}, or choose another {3} asset for {4}.";

template <class T>
class DataAssetLink : public Engine::DataAsset, public IObjectLink<T> {
public:
    T* LinkedObject() const override { return m_LinkedComponent.Get(); }

    void Link(T* component) {
        if (IsNull(component)) return;
        if (IsNull(m_LinkedComponent.Get())) {
            m_LinkedComponent = component;
            OnLinkComponent(component);
            return;
        }
        Engine::Log::Error(fmt::format(fmt::runtime(AlreadyLinkedMessage), ToString(), m_LinkedComponent->ToString(),
                                       TypeFullName(), TypeFullName(), component->ToString()),
                           this);
    }

    void Unlink(T* component) {
        if (IsNull(component) || IsNull(m_LinkedComponent.Get()) || m_LinkedComponent.Get() != component) return;
        m_LinkedComponent.Reset();
        OnUnlinkComponent(component);
    }

    // No object, or an engine object that is already gone (a Ref that no longer resolves).
    static bool IsNull(const T* object) { return object == nullptr || Engine::Ref<T>(const_cast<T*>(object)).IsEmpty(); }

protected:
    virtual void OnLinkComponent(T* component) {}
    virtual void OnUnlinkComponent(T* component) {}

private:
    Engine::Ref<T> m_LinkedComponent;  // run-time state only: never stored with the asset
};

template <class T>
class ComponentLink : public Engine::Component, public IObjectLink<T> {
public:
    virtual DataAssetLink<T>* LinkedDataAsset() const = 0;

protected:
    void OnCreate() override {
        if (DataAssetLink<T>* asset = LinkedDataAsset()) asset->Link(this->LinkedObject());
    }
    void OnDestroy() override {
        if (DataAssetLink<T>* asset = LinkedDataAsset()) asset->Unlink(this->LinkedObject());
    }
};

// A component link whose object is a stored field and whose asset is the last stored field
// `m_Asset`, as every ready-made pair has it.
template <class T, class AssetT>
class FieldComponentLink : public ComponentLink<T> {
public:
    T* LinkedObject() const override { return m_Object.Get(); }
    DataAssetLink<T>* LinkedDataAsset() const override { return m_Asset.Get(); }

protected:
    template <class D>
    static void AddLinkFields(Engine::FieldList<D>& f, const char* objectField) {
        f.Add(objectField, &FieldComponentLink::m_Object).Add("m_Asset", &FieldComponentLink::m_Asset);
    }
    Engine::Ref<T> m_Object;
    Engine::Ref<AssetT> m_Asset;
};

}  // namespace Tovik::Framework::ComponentAssetLinking
