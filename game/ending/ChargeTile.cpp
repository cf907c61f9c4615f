/*
 * Filters the zone's reports down to passes made bent back, and raises the tile's own event before
 * the asset event that the ending manager counts.
 */
#include "game/ending/ChargeTile.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Sarvo::Ending {

void ChargeTile::CheckPlayerBending(Engine::Collider*, PlayerControlling::PlayerController* player) {
    if (!player || !player->IsBendingBack()) return;
    OnEnterBended.Invoke();
    if (auto* charged = m_OnEnterBended.Get()) charged->FireEvent();
}

void ChargeTile::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, ChargeTile::CheckPlayerBending)));
}

}  // namespace Tovik::Sarvo::Ending
