#pragma once
// BoolResource: a persisted flag (one-time events, settings). Stored settings hold it as an integer
// entry, 1 for true and 0 for false; any non-zero integer reads back as true.
// Actions: 0 Save(), 1 Load(), 2 SetValue(bool), 3 SetTrue(), 4 SetFalse().
#include "framework/resources/RuntimeDistinguishable.h"
#include "framework/resources/ValueResource.h"

namespace Tovik::Framework::PrimaryResourceSystem {

class BoolResource : public ValueResource<bool> {
public:
    bool GetValue() const override { return m_Value.Value(); }
    // SetValue(true) / SetValue(false): they announce also when the value does not change.
    void SetTrue() { SetValue(true); }
    void SetFalse() { SetValue(false); }

    void Initialize() override;
    void Save() override;
    void Load() override;
    void AddActions(GenericEventSystem::ActionList list) override;

    static void RegisterFields(Engine::FieldList<BoolResource>& f) { f.Add("m_Value", &BoolResource::m_Value); }

protected:
    void SetValueInternal(bool value) override { m_Value.SetValue(value); }

    RuntimeValueDistinguishing::DistinguishableBool m_Value;
};

}  // namespace Tovik::Framework::PrimaryResourceSystem
