#pragma once
// FloatResource: a persisted 32-bit float (volumes, fractions). Stored settings hold it as a float
// entry under its key. Actions: 0 Save(), 1 Load(), 2 SetValue(float).
#include "framework/resources/RuntimeDistinguishable.h"
#include "framework/resources/ValueResource.h"

namespace Tovik::Framework::PrimaryResourceSystem {

class FloatResource : public ValueResource<float> {
public:
    float GetValue() const override { return m_Value.Value(); }
    void Initialize() override;
    void Save() override;
    void Load() override;

    static void RegisterFields(Engine::FieldList<FloatResource>& f) { f.Add("m_Value", &FloatResource::m_Value); }

protected:
    void SetValueInternal(float value) override { m_Value.SetValue(value); }

    RuntimeValueDistinguishing::DistinguishableFloat m_Value;
};

}  // namespace Tovik::Framework::PrimaryResourceSystem
