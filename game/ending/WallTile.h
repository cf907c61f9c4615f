#pragma once
// WallTile: one scored tile of the row the character pushes the boss through at the end of a
// level. Its label shows the multiplier ("x1.5") from the tile's first frame; reaching the tile
// (SetScore, wired to the tile's zone) reports the multiplier and fades the label out. SetScore
// may run again: it reports again and fades from whatever alpha the label has.
//
// Actions: 0 SetScore().
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "framework/assetevents/FloatEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"

#include <string>

namespace Tovik::Sarvo::Ending {

namespace Events = Tovik::Framework::GenericEventSystem;

class WallTile final : public Engine::Component, public Events::IMultipleEventHandler {
public:
    // The tile's volume; its depth along the run is the tile's length.
    Engine::BoxCollider* Zone() const { return m_Zone.Get(); }
    void SetScore();

    // "x" and the multiplier as a general number: 2 gives "x2", 1.5 gives "x1.5".
    static std::string ScoreLabel(float coefficient);

    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<WallTile>& f) {
        f.Add("m_ScoreCoefficient", &WallTile::m_ScoreCoefficient)
            .Add("m_OnSetScore", &WallTile::m_OnSetScore)
            .Add("m_Zone", &WallTile::m_Zone)
            .Add("m_ScoreText", &WallTile::m_ScoreText)
            .Add("m_ScoreFadeDuration", &WallTile::m_ScoreFadeDuration)
            .Add("m_ScoreFadeEase", &WallTile::m_ScoreFadeEase);
    }

protected:
    void OnStart() override;
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    float m_ScoreCoefficient = 1;
    Engine::Ref<Framework::AssetEvents::Primary::FloatEvent> m_OnSetScore;  // may be empty
    Engine::Ref<Engine::BoxCollider> m_Zone;
    Engine::Ref<Engine::TextLabel3D> m_ScoreText;
    float m_ScoreFadeDuration = 0.7f;
    Engine::Ease m_ScoreFadeEase = Engine::Ease::OutQuad;

    Engine::TweenHandle m_Fade;
    Events::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Sarvo::Ending
