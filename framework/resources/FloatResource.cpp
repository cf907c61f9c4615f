/*
 * Moves a float between its run-time holder and a stored settings entry, with loaded values going
 * through SetValue.
 */
#include "framework/resources/FloatResource.h"

#include "engine/storage/StoredSettings.h"

namespace Tovik::Framework::PrimaryResourceSystem {

using Engine::StoredSettings;

void FloatResource::Initialize() {
    StorableResource::Initialize();
    m_Value.Initialize();
    // Sets the value to itself, which announces the starting value.
    SetValue(GetValue());
}

void FloatResource::Save() {
    std::string key = KeyForSave();
    if (!key.empty()) StoredSettings::Current().SetFloat(key, GetValue());
}

void FloatResource::Load() {
    std::string key = KeyForLoad();
    if (key.empty()) return;
    StoredSettings& settings = StoredSettings::Current();
    // A missing entry leaves the value as it is, unannounced.
    if (settings.HasKey(key)) SetValue(settings.GetFloat(key, GetValue()));
}

}  // namespace Tovik::Framework::PrimaryResourceSystem
