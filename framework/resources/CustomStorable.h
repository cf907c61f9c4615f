#pragma once
// CustomStorable<TData, THolder>: a storable resource whose data is a structure persisted as JSON
// text (the JSON path of ResourceLoader). TData is a struct that declares RegisterFields; THolder
// is its run-time distinguishable holder (a RuntimeDistinguishable<TData> subclass that declares
// RegisterFields), stored with the asset as m_Data.
//
// Save() and Load() go through ResourceLoader::SaveStorable / LoadStorable. GetStorageData() hands
// out a working copy of Data; a successful read comes back through SetStorageData, which takes it
// as the new Data. A failed read leaves Data as it was.
#include "framework/resources/ResourceLoader.h"
#include "framework/resources/StorableResource.h"

#include <utility>

namespace Tovik::Framework::ResourceCore {

template <Engine::RegisteredStruct TData, class THolder>
class CustomStorable : public StorableResource, public virtual ICustomStorable {
public:
    TData Data() const { return m_Data.Value(); }
    void SetData(TData data) { m_Data.SetValue(std::move(data)); }

    void Initialize() override {
        StorableResource::Initialize();
        m_Data.Initialize();
    }
    void Save() override { PrimaryResourceSystem::ResourceLoader::SaveStorable(*this); }
    void Load() override { PrimaryResourceSystem::ResourceLoader::LoadStorable(*this); }

    StorageObject GetStorageData() override {
        m_Working = Data();
        return StorageObject::Of(m_Working);
    }
    void SetStorageData(const StorageObject& data) override {
        if (const TData* typed = data.As<TData>()) SetData(*typed);
    }

    // Stores m_Data for every subclass; a subclass that stores fields of its own calls this from
    // its RegisterFields.
    template <class D>
    static void RegisterFields(Engine::FieldList<D>& f) {
        f.Add("m_Data", &CustomStorable::m_Data);
    }

protected:
    THolder m_Data;

private:
    TData m_Working{};  // what the JSON path writes from and reads into
};

}  // namespace Tovik::Framework::ResourceCore
