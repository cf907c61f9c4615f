#pragma once
// Runs a tween manager in a world's frame: after the routines of each frame (the world's system
// order), on the world's scaled and unscaled frame times. While it lives, the Tweens facade uses
// its manager.
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class TweenWorldSystem final : public IWorldSystem {
public:
    // Tweens update after routines (frame phase); systems of a lower order run before.
    static constexpr int Order = 100;

    explicit TweenWorldSystem(World& world);
    ~TweenWorldSystem() override;
    TweenWorldSystem(const TweenWorldSystem&) = delete;
    TweenWorldSystem& operator=(const TweenWorldSystem&) = delete;

    TweenManager& Manager() { return m_Manager; }
    void OnFrame() override;

private:
    World& m_World;
    TweenManager m_Manager;
};

}  // namespace Engine
