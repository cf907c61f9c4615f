/*
 * Moves a flag between its run-time holder and an integer entry in the stored settings, and offers
 * both fixed values as actions.
 */
#include "framework/resources/BoolResource.h"

#include "engine/storage/StoredSettings.h"

namespace Tovik::Framework::PrimaryResourceSystem {

namespace GES = GenericEventSystem;
using Engine::StoredSettings;

void BoolResource::Initialize() {
    StorableResource::Initialize();
    m_Value.Initialize();
    // Needs the holder ready, since it reads the value back to announce it.
    SetValue(GetValue());
}

void BoolResource::Save() {
    std::string key = KeyForSave();
    if (!key.empty()) StoredSettings::Current().SetInt(key, GetValue() ? 1 : 0);
}

void BoolResource::Load() {
    std::string key = KeyForLoad();
    if (key.empty()) return;
    StoredSettings& settings = StoredSettings::Current();
    // With no entry the current value stays and nothing is announced.
    if (settings.HasKey(key)) SetValue(settings.GetInt(key, GetValue() ? 1 : 0) != 0);
}

void BoolResource::AddActions(GES::ActionList list) {
    ValueResource<bool>::AddActions(list);
    // The base adds its actions first, which puts these two at 3 and 4.
    list.Add(GES::MakeAction(SARVO_METHOD(this, BoolResource::SetTrue)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, BoolResource::SetFalse)));
}

}  // namespace Tovik::Framework::PrimaryResourceSystem
