/*
 * Moves an integer between its run-time holder and a stored settings entry, with loaded values
 * going through SetValue.
 */
#include "framework/resources/IntResource.h"

#include "engine/storage/StoredSettings.h"

namespace Tovik::Framework::PrimaryResourceSystem {

using Engine::StoredSettings;

void IntResource::Initialize() {
    StorableResource::Initialize();
    // Must precede the SetValue below, which announces what the holder returns.
    m_Value.Initialize();
    SetValue(GetValue());
}

void IntResource::Save() {
    std::string key = KeyForSave();
    // Only the live value is written; saving announces nothing.
    if (!key.empty()) StoredSettings::Current().SetInt(key, GetValue());
}

void IntResource::Load() {
    std::string key = KeyForLoad();
    if (key.empty()) return;
    StoredSettings& settings = StoredSettings::Current();
    // An entry of another kind reads as the current value.
    if (settings.HasKey(key)) SetValue(settings.GetInt(key, GetValue()));
}

}  // namespace Tovik::Framework::PrimaryResourceSystem
