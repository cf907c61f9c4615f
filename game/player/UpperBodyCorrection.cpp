/*
 * Copies the holder's position to the chest bone every late frame, and does nothing while either
 * reference is empty.
 */
#include "game/player/UpperBodyCorrection.h"

namespace Tovik::Sarvo::PlayerControlling {

void UpperBodyCorrection::OnLateFrame() {
    Engine::Transform* bone = m_ChestBone.Get();
    const Engine::Transform* holder = m_ChestBoneHolder.Get();
    if (bone && holder) bone->SetPosition(holder->GetPosition());
}

}  // namespace Tovik::Sarvo::PlayerControlling
