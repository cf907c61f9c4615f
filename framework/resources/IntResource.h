#pragma once
// IntResource: a persisted 32-bit integer (the coin total, the level index, counters). Stored
// settings hold it as an integer entry under its key. Actions: 0 Save(), 1 Load(), 2 SetValue(int).
#include "framework/resources/RuntimeDistinguishable.h"
#include "framework/resources/ValueResource.h"

namespace Tovik::Framework::PrimaryResourceSystem {

class IntResource : public ValueResource<int> {
public:
    int GetValue() const override { return m_Value.Value(); }
    // The StorableResource part, the holder, then the current value announced once.
    void Initialize() override;
    // Writes the value as an integer entry; with an empty key logs an error and writes nothing.
    void Save() override;
    // Reads the entry into SetValue when there is one; with an empty key logs an error.
    void Load() override;

    static void RegisterFields(Engine::FieldList<IntResource>& f) { f.Add("m_Value", &IntResource::m_Value); }

protected:
    void SetValueInternal(int value) override { m_Value.SetValue(value); }

    // Its stored slot is the start value; at run time the same slot holds the live value.
    RuntimeValueDistinguishing::DistinguishableInt m_Value;
};

}  // namespace Tovik::Framework::PrimaryResourceSystem
