// The level's sounds: the music is the persistent music player (loading the level again keeps the
// player that plays and lets its song go on, and the sound layer's singletons stay one each), and
// the moments of a run play their clips on sources lent by the pool.
#include "Level01Run.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "framework/presentation/AudioSourcePool.h"
#include "framework/presentation/MusicChanger.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/flow/GameTypes.h"
#include "game/player/PlayerController.h"
#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Tovik::Framework::Audio::AudioSourcePool;
using Tovik::Framework::Audio::PersistentMusic;

TEST(MusicAcrossLoadsTest, ReloadingLevel01KeepsTheMusicPlayerAndItsPlacePlaying) {
    Testing::TempFolder data("sarvo-music-run");
    Engine::Application app(Level01Run::Options(150, data));
    ASSERT_TRUE(app.Start());

    std::vector<float> block(2 * Engine::AudioSystem::MixRate / 60);
    int64_t playerId = 0, levelPlayerId = 0;
    float before = 0;
    app.AfterFrame = [&] {
        // What a device would pull in a frame, so the song moves on.
        if (auto* audio = Engine::AudioSystem::Of(app.GetWorld())) audio->Mix(block.data(), Engine::AudioSystem::MixRate / 60);
        if (app.FramesRun() != 60) return;
        ASSERT_TRUE(PersistentMusic::IsAlive());
        Engine::AudioSource* player = PersistentMusic::Instance()->MusicPlayer();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->IsPlaying());
        playerId = player->GetInstanceID();
        before = player->GetTime();
        levelPlayerId = app.GetWorld().FindComponent<Tovik::Sarvo::PlayerControlling::PlayerController>()->GetInstanceID();
        ASSERT_TRUE(app.Scenes().LoadScene("levels/Level01"));
    };
    app.Run();

    ASSERT_GT(before, 0.5f);
    auto* controller = app.GetWorld().FindComponent<Tovik::Sarvo::PlayerControlling::PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->GetInstanceID(), levelPlayerId) << "the level was not loaded again";
    ASSERT_TRUE(PersistentMusic::IsAlive());
    Engine::AudioSource* player = PersistentMusic::Instance()->MusicPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetInstanceID(), playerId);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(player->GetTime(), before + 1.0f) << "the song started again";
    std::vector<PersistentMusic*> music;
    std::vector<AudioSourcePool*> pools;
    app.GetWorld().ForEachSceneObject([&](Engine::SceneObject& o) {
        if (auto* m = o.GetComponent<PersistentMusic>()) music.push_back(m);
        if (auto* p = o.GetComponent<AudioSourcePool>()) pools.push_back(p);
    });
    EXPECT_EQ(music.size(), 1u);
    EXPECT_EQ(pools.size(), 1u);
}

struct RunCase {
    const char* name;
    Tovik::Sarvo::Autoplay::Autopilot::Mode mode;
    std::set<std::string> lent;  // clips heard on pooled sources; the brick impacts as "BrickImpact"
};

class RunSoundsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunSoundsTest, ARunPlaysItsMomentsOnPooledSources) {
    const RunCase& c = GetParam();
    Testing::TempFolder data("sarvo-sounds-run");
    // Long enough for the ending to end the level.
    Engine::Application app(Level01Run::Options(2200, data));
    ASSERT_TRUE(app.Start());
    Tovik::Sarvo::Autoplay::Autopilot pilot(app.GetWorld(), c.mode);
    std::set<std::string> lent;
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        std::vector<Engine::AudioSource*> sources;
        if (AudioSourcePool::IsAlive()) AudioSourcePool::Instance()->GetSceneObject().GetComponentsInChildren(sources);
        for (Engine::AudioSource* s : sources) {
            if (!s->IsPlaying() || !s->GetClip()) continue;
            std::string name = s->GetClip()->GetName();
            if (name.starts_with("BrickImpact")) name = "BrickImpact";  // one of three, drawn at random
            lent.insert(name);
        }
    };
    app.Run();
    EXPECT_EQ(lent, c.lent);
}

using Mode = Tovik::Sarvo::Autoplay::Autopilot::Mode;
INSTANTIATE_TEST_SUITE_P(Table, RunSoundsTest,
                         ::testing::Values(RunCase{"CleanRun", Mode::Play,
                                                   {"BrickImpact", "CleanPass", "Fever", "Jump", "LevelEnd"}},
                                           RunCase{"StartOnly", Mode::StartOnly, {"BarHit"}}),
                         Testing::ByName());

}  // namespace
