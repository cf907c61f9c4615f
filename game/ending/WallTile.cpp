/*
 * Shows a tile's multiplier and, when the tile is reached, sends it out through the asset event
 * before fading the label. m_Fade links successive calls, letting a new fade replace a running
 * one.
 */
#include "game/ending/WallTile.h"

#include "engine/tween/TweenManager.h"
#include "framework/events/CustomAction.h"

#include <fmt/format.h>

namespace Tovik::Sarvo::Ending {

// The value is formatted as a float, in the shortest form that reads back the same, so 1.1f gives
// "x1.1" without trailing digits.
std::string WallTile::ScoreLabel(float coefficient) { return fmt::format("x{}", coefficient); }

void WallTile::OnStart() {
    if (Engine::TextLabel3D* label = m_ScoreText.Get()) label->SetText(ScoreLabel(m_ScoreCoefficient));
}

void WallTile::SetScore() {
    // Reported before the label is checked, so a tile without a label still scores.
    if (auto* score = m_OnSetScore.Get()) score->FireEvent(m_ScoreCoefficient);
    Engine::TextLabel3D* label = m_ScoreText.Get();
    if (!label) return;
    // A second reach fades on from where the first fade has got to, with one tween on the label.
    if (Engine::Tween* running = m_Fade.Get()) running->Kill();
    // The fade's getter and setter hold a plain pointer, so the tween is linked to the label's
    // lifetime through this Ref.
    Engine::Ref<Engine::TextLabel3D> keep(label);
    m_Fade = Engine::Tweens::ToAlpha([label] { return label->GetTweenColor(); },
                                     [label](const Engine::Color& c) { label->SetTweenColor(c); }, 0.0f,
                                     m_ScoreFadeDuration)
                 .SetEase(m_ScoreFadeEase)
                 .SetRecyclable()
                 .SetLink(keep);
}

void WallTile::AddActions(Events::ActionList list) { list.Add(Events::MakeAction(SARVO_METHOD(this, WallTile::SetScore))); }

}  // namespace Tovik::Sarvo::Ending
