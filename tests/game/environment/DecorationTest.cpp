// The backdrop and the spectators, with their real templates on the virtual clock: the hills fill
// the view and the sun keeps its place in it while the camera runs and drifts sideways; spectators
// come in stages from their pools, go back after their time and come out again, cheer on a bar's
// pass event, and the frames between spawns allocate nothing; the seeded selector's choices keep to
// their weights and leave the engine's random sequence alone; in Level01 the autopilot's first
// pass makes the crowd cheer, and nothing of the decoration has a body.
#include "../autoplay/Level01Run.h"

#include "framework/assetevents/AssetEvent.h"
#include "framework/repeating/Repeaters.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/environment/Decoration.h"
#include "game/flow/GameTypes.h"

#include "engine/app/Application.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenAnimation.h"

#include "testing/AllocationCounter.h"
#include "testing/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace Env = Tovik::Sarvo::Environment;
namespace Rep = Tovik::Framework::AreaRepeating2D;
using Env::Spectator;

// The game's assets with one more scene: a plain camera (moved by the test) and the two templates,
// instanced as the level setup instances them.
class DecorationScene {
public:
    DecorationScene() : m_Assets("sarvo-decoration") {
        namespace fs = std::filesystem;
        const fs::path real = SARVO_SOURCE_DIR "/assets";
        for (const auto& entry : fs::directory_iterator(real))
            fs::create_directory_symlink(entry.path(), fs::path(m_Assets.Path()) / entry.path().filename());
        fs::create_directories(m_Assets.Path() + "/test");
        std::ofstream(m_Assets.Path() + "/test/Decoration.scene.json") << R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4.6, -7.5],
   "rotation": {"euler": [24, -14, 0]},
   "components": [{"type": "Engine.Camera", "fields": {"m_FieldOfView": 58, "m_Near": 0.3, "m_Far": 160}}]},
  {"template": "templates/backdrop/Backdrop"},
  {"template": "templates/backdrop/Spectators"}
]})";
    }
    std::string Path() const { return m_Assets.Path(); }

private:
    Testing::TempFolder m_Assets;
};

template <class T>
std::vector<T*> All(Engine::World& world) {
    std::vector<T*> found;
    world.ForEachSceneObject([&](Engine::SceneObject& o) {
        for (Engine::Component* c : o.GetComponents())
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    });
    return found;
}

Engine::SceneObject* Child(Engine::SceneObject& o, const char* path) {
    Engine::Transform* t = o.GetTransform().Find(path);
    return t ? &t->GetSceneObject() : nullptr;
}

// Whether a tile row spans what the camera sees at its depth, from its foot to the tiles' top,
// with the reason when not.
std::string Uncovered(Rep::TileRepeater2D& repeater, const Engine::Camera& camera) {
    const auto& tiles = repeater.Tiles();
    if (tiles.empty()) return "no tiles";
    const Engine::Vector3 first = tiles.front()->Position(), last = tiles.back()->Position();
    const float left = first.x - tiles.front()->Width() / 2, right = last.x + tiles.back()->Width() / 2;
    for (float y : {first.y, first.y + tiles.front()->Height()}) {
        const float from = camera.WorldToViewportPoint(Engine::Vector3(left, y, first.z)).x;
        const float to = camera.WorldToViewportPoint(Engine::Vector3(right, y, first.z)).x;
        if (from > 0 || to < 1)
            return fmt::format("{} tiles from x {} to {} span the view from {} to {} at y {}", tiles.size(), left,
                               right, from, to, y);
    }
    return "";
}

class DecorationTest : public ::testing::Test {
protected:
    // Starts the scene; `Play` then runs it.
    void Start() {
        m_App = std::make_unique<Engine::Application>(Level01Run::Options(1L << 30, m_Data, "test/Decoration", m_Scene.Path()));
        ASSERT_TRUE(m_App->Start());
        m_Camera = Engine::Camera::MainOf(&World());
        ASSERT_NE(m_Camera, nullptr);
        auto spawners = All<Env::SpectatorStagingSpawner>(World());
        ASSERT_EQ(spawners.size(), 1u);
        m_Spawner = spawners[0];
        m_Spawner->OnSpawn.AddListener(SARVO_METHOD(this, DecorationTest::Spawned));
    }
    // Runs `frames` frames; before each the camera runs along the track at speed(frame) and
    // drifts sideways by drift(frame) a second; `check(frame)` after each returns what is wrong
    // (empty: nothing), and the first wrong thing ends the run and fails the test.
    void Play(long frames, const std::function<Engine::Vector2(long)>& motion,
              const std::function<std::string(long)>& check) {
        long frame = 0;
        std::string wrong;
        m_App->BeforeFrame = [&] {
            const Engine::Vector2 m = motion(frame);
            Engine::Transform& t = m_Camera->GetTransform();
            t.SetPosition(t.GetPosition() + Engine::Vector3(m.y, 0, m.x) * (1.0f / 60));
        };
        m_App->AfterFrame = [&] {
            ++frame;
            wrong = check(frame);
            if (!wrong.empty() || frame >= frames) m_App->RequestStop();
        };
        m_App->Run();
        EXPECT_EQ(wrong, "") << "at frame " << frame << ", " << World().GetClock().time << " s";
    }
    Engine::World& World() { return m_App->GetWorld(); }
    // Each spawn stands at its stage's point, off the track, ahead of the camera.
    void Spawned(Spectator* s) {
        m_Spawned.push_back(s);
        const int point = m_Spawner->m_Stages[static_cast<size_t>(m_Spawner->CurrentStage())].m_SpawnInfo.m_Position;
        const Engine::Vector3 at = s->GetTransform().GetPosition(), where = m_Spawner->Positions()[point];
        if (m_SpawnWrong.empty() && (Engine::Vector3::Distance(at, where) > 1e-4f || std::abs(at.x) < 3.5f ||
                                     at.z < m_Camera->GetTransform().GetPosition().z + 30))
            m_SpawnWrong = fmt::format("spawn {} at ({}, {}, {}), its point at ({}, {}, {})", m_Spawned.size(), at.x,
                                       at.y, at.z, where.x, where.y, where.z);
    }
    std::vector<Spectator*> Active() {
        std::vector<Spectator*> out;
        for (Spectator* s : All<Spectator>(World()))
            if (s->GetSceneObject().IsActiveInHierarchy()) out.push_back(s);
        return out;
    }
    Tovik::Framework::AssetEvents::AssetEvent<>* BarPassed() {
        return m_App->Assets().Load<Tovik::Framework::AssetEvents::AssetEvent<>>("events/BarPassed");
    }

    DecorationScene m_Scene;
    Testing::TempFolder m_Data{"sarvo-decoration-data"};
    std::unique_ptr<Engine::Application> m_App;
    Engine::Camera* m_Camera = nullptr;
    Env::SpectatorStagingSpawner* m_Spawner = nullptr;
    std::vector<Spectator*> m_Spawned;
    std::string m_SpawnWrong;
};

TEST_F(DecorationTest, TheHillsFillTheViewWithFewTilesAndTheSunKeepsItsPlaceAsTheCameraRunsAndDrifts) {
    Start();
    const auto rows = All<Rep::TileRepeater2D>(World());
    const auto suns = All<Rep::InfiniteDistanceObject2D>(World());
    ASSERT_GE(rows.size(), 1u) << "a range of hills";
    ASSERT_EQ(suns.size(), 1u);
    const Engine::Transform& sun = suns[0]->GetTransform();
    const Engine::Transform& camera = m_Camera->GetTransform();
    const float startX = camera.GetPosition().x;
    // Still for a moment (a row grows a tile at each end a frame until it spans the view), then
    // forward at a run's speed while drifting, each way, farther than three tiles of the widest row.
    constexpr long kStill = 4;
    auto motion = [](long f) {
        if (f < kStill) return Engine::Vector2(0, 0);
        if (f < 360) return Engine::Vector2(7.5f, 40);
        if (f < 840) return Engine::Vector2(9, -60);
        return Engine::Vector2(12, 0);
    };
    Engine::Vector3 sunInView;
    std::vector<float> depth;
    std::vector<size_t> mostTiles(rows.size(), 0);
    Play(960, motion, [&](long f) -> std::string {
        const Engine::Vector3 inView = m_Camera->WorldToViewportPoint(sun.GetPosition());
        if (f < kStill) return "";
        if (f == kStill) {
            sunInView = inView;
            for (auto* row : rows) depth.push_back(row->CurrentPositionZ() - camera.GetPosition().z);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (std::string why = Uncovered(*rows[i], *m_Camera); !why.empty()) return fmt::format("row {}: {}", i, why);
            mostTiles[i] = std::max(mostTiles[i], rows[i]->Tiles().size());
            if (std::abs(rows[i]->CurrentPositionZ() - camera.GetPosition().z - depth[i]) > 1e-3f)
                return fmt::format("row {} left its distance {}", i, depth[i]);
        }
        if (std::abs(inView.x - sunInView.x) > 1e-4f || std::abs(inView.y - sunInView.y) > 1e-4f)
            return fmt::format("the sun moved in the view from ({}, {}) to ({}, {})", sunInView.x, sunInView.y,
                               inView.x, inView.y);
        return "";
    });
    // In the sky: in the view, above the horizon.
    const Engine::Vector3 ahead = camera.GetRotation() * Engine::Vector3(0, 0, 1);
    const Engine::Vector3 far = camera.GetPosition() + Engine::Vector3(ahead.x, 0, ahead.z).Normalized() * 1000;
    const float horizon = m_Camera->WorldToViewportPoint(far).y;
    EXPECT_GT(sunInView.x, 0);
    EXPECT_LT(sunInView.x, 1);
    EXPECT_GT(sunInView.y, horizon);
    EXPECT_LT(sunInView.y, 1);
    EXPECT_GT(std::abs(camera.GetPosition().x - startX), 20) << "the camera went sideways";
    for (size_t i = 0; i < rows.size(); ++i) {
        const float width = rows[i]->Tiles().front()->Width();
        const float view = rows[i]->RectArea()->GetRect(*rows[i]).width;
        // A row that recycles its tiles holds what covers the view and one more at each end,
        // however far the camera went.
        EXPECT_LE(mostTiles[i], static_cast<size_t>(std::ceil(view / width)) + 2) << "row " << i;
    }
}

TEST_F(DecorationTest, SpectatorsComeInStagesFromThePoolsGoBackAfterTheirTimeAndComeOutAgain) {
    Start();
    const auto& stages = m_Spawner->m_Stages;
    ASSERT_FALSE(stages.empty());
    ASSERT_FALSE(m_Spawner->m_Spawnables.empty());
    const double life = m_Spawner->m_Spawnables[0]->m_LifeTime;
    ASSERT_GT(life, 0);
    constexpr double kSeconds = 30;
    std::vector<double> due;  // each spawn's time after the first, from the stages' idle times
    for (double at = 0; at < kSeconds + 1; at += stages[due.size() % stages.size()].m_IdleTime) due.push_back(at);
    // Spawns due by t (to half a frame: the times fall on frame ends).
    auto dueBy = [&](double t) {
        return static_cast<size_t>(std::upper_bound(due.begin(), due.end(), t) - due.begin());
    };
    double first = -1;
    std::map<std::string, size_t> mostOut;  // of each template at once
    Play(static_cast<long>(kSeconds * 60), [](long) { return Engine::Vector2(7.5f, 0); }, [&](long) -> std::string {
        const double now = World().GetClock().time;
        if (m_Spawned.empty()) return "";
        if (first < 0) first = now;
        // The stage times fall on frame ends, and the first spawn may come a frame into the stages.
        const double t = now - first, half = 1.5 / 60;
        if (m_Spawned.size() < dueBy(t - half) || m_Spawned.size() > dueBy(t + half))
            return fmt::format("{} spawns {} s after the first", m_Spawned.size(), t);
        // Out for their time, then back: those out are the spawns of the last life time.
        const std::vector<Spectator*> active = Active();
        const size_t young = dueBy(t + half) - dueBy(t - life - half), old = dueBy(t - half) - dueBy(t - life + half);
        if (active.size() > young || active.size() < old)
            return fmt::format("{} out {} s after the first spawn, not {} to {}", active.size(), t, old, young);
        std::map<std::string, size_t> out;
        for (Spectator* s : active) {
            ++out[s->GetSceneObject().GetName()];
            const Engine::Vector3 at = s->GetTransform().GetPosition();
            if (std::abs(at.x) < 3.5f) return fmt::format("{} stands on the track at x {}", s->GetSceneObject().GetName(), at.x);
        }
        for (const auto& [name, n] : out) mostOut[name] = std::max(mostOut[name], n);
        return "";
    });
    ASSERT_GE(mostOut.size(), 2u) << "the weighted choice picked more than one template";
    EXPECT_EQ(m_SpawnWrong, "");
    const std::set<Spectator*> seen(m_Spawned.begin(), m_Spawned.end());
    EXPECT_GT(m_Spawned.size(), seen.size()) << "spectators come out again after going back";
    // A pool hands out the spectator it took back last: each template's pool lent no more
    // spectators than were out of it at once.
    size_t most = 0;
    for (const auto& [name, n] : mostOut) most += n;
    EXPECT_EQ(seen.size(), most);
}

// The parts of a spectator's cheer.
struct Cheer {
    explicit Cheer(Spectator& s)
        : body(*Child(s.GetSceneObject(), "Body")),
          up(*Child(s.GetSceneObject(), "Body/Arms Up")),
          down(*Child(s.GetSceneObject(), "Body/Arms Down")) {}
    bool ArmsUp() const { return up.IsActiveSelf() && !down.IsActiveSelf(); }
    bool AtRest() const { return !up.IsActiveSelf() && down.IsActiveSelf() && std::abs(body.GetTransform().GetLocalPosition().y) < 1e-4f; }
    Engine::SceneObject& body;
    Engine::SceneObject& up;
    Engine::SceneObject& down;
};

TEST_F(DecorationTest, ABarPassedMakesTheSpectatorsJumpWithTheirArmsUpForTheCheersTimeAndThenStandAgain) {
    Start();
    auto* passed = BarPassed();
    ASSERT_NE(passed, nullptr);
    constexpr long kAt = 5 * 60;
    std::vector<Spectator*> out;
    std::vector<float> highest;
    long lastCheering = 0;
    double cheerTime = 0;
    Play(kAt + 4 * 60, [](long) { return Engine::Vector2(7.5f, 0); }, [&](long f) -> std::string {
        if (f < kAt) return "";
        if (f == kAt) {
            out = Active();
            if (out.size() < 2) return fmt::format("{} spectators out", out.size());
            for (Spectator* s : out)
                if (!Cheer(*s).AtRest()) return "a spectator cheered before any pass";
            const auto* jump = Cheer(*out[0]).body.GetComponent<Engine::TweenAnimation>();
            if (!jump) return "no jump";
            cheerTime = static_cast<double>(jump->GetDuration()) * jump->GetLoops();
            passed->FireEvent();
            highest.assign(out.size(), 0);
            for (Spectator* s : out)
                if (!Cheer(*s).ArmsUp()) return "a spectator out did not raise its arms";
            return "";
        }
        for (size_t i = 0; i < out.size(); ++i) {
            if (!out[i]->GetSceneObject().IsActiveInHierarchy()) continue;
            highest[i] = std::max(highest[i], Cheer(*out[i]).body.GetTransform().GetLocalPosition().y);
        }
        // Every spectator out, those spawned since too, cheers until the cheer's time is up.
        bool cheering = false;
        for (Spectator* s : Active()) cheering = cheering || !Cheer(*s).AtRest();
        if (cheering) lastCheering = f;
        return "";
    });
    for (size_t i = 0; i < out.size(); ++i) EXPECT_GT(highest[i], 0.2f) << "spectator " << i << " jumped";
    const double cheered = static_cast<double>(lastCheering - kAt + 1) / 60;
    EXPECT_NEAR(cheered, cheerTime, 1.5 / 60) << "the cheer lasts its tween's time, then all stand";
}

TEST_F(DecorationTest, TheFramesBetweenSpawnsAllocateNothing) {
    Start();
    ASSERT_TRUE(Bench::CountingIsInUse());
    constexpr long kWarm = 20 * 60, kCounted = 20 * 60;
    size_t spawnsBefore = 0, quiet = 0, allocating = 0;
    uint64_t before = 0;
    m_App->BeforeFrame = nullptr;
    auto motion = [&](long f) {
        // Counting starts here, after the camera's move: the frame itself is what is measured.
        spawnsBefore = m_Spawned.size();
        if (f >= kWarm) before = Bench::AllocationCount();
        return Engine::Vector2(7.5f, 0);
    };
    Play(kWarm + kCounted, motion, [&](long f) -> std::string {
        if (f <= kWarm || m_Spawned.size() != spawnsBefore) return "";
        if (Bench::AllocationCount() != before) ++allocating;
        else ++quiet;
        return "";
    });
    EXPECT_EQ(allocating, 0u) << "of " << allocating + quiet << " frames without a spawn";
    EXPECT_GT(quiet, static_cast<size_t>(kCounted / 2));
}

// ---- the seeded weighted choice ------------------------------------------------------------------

struct SeededCase {
    const char* name;
    std::vector<float> weights;
    float defaultChance;
    int count;
    std::vector<double> shares;
};
void PrintTo(const SeededCase& c, std::ostream* os) { *os << c.name; }

class SeededSelectorTest : public ::testing::TestWithParam<SeededCase> {
protected:
    Env::SeededWeightedSelector& Make(uint32_t seed, const SeededCase& c) {
        Engine::SceneObject& o = world.CreateSceneObject("Selector");
        o.SetActive(false);
        auto& selector = o.AddComponent<Env::SeededWeightedSelector>();
        selector.m_Seed = seed;
        selector.m_ChanceWeights = c.weights;
        selector.m_DefaultChance = c.defaultChance;
        o.SetActive(true);
        return selector;
    }
    Engine::World world;
};

// 40000 draws: one standard deviation of a share is at most 0.0025, so 0.012 is almost five.
TEST_P(SeededSelectorTest, SharesKeepToTheWeightsWithinOnePercentAndAFifthAndTheEnginesSequenceIsUntouched) {
    const SeededCase& c = GetParam();
    Engine::Random::InitState(77);
    const uint32_t untouched = [] {
        Engine::Random::InitState(77);
        return Engine::Random::UInt();
    }();
    Engine::Random::InitState(77);
    Env::SeededWeightedSelector& a = Make(1805, c);
    Env::SeededWeightedSelector& same = Make(1805, c);
    Env::SeededWeightedSelector& other = Make(1806, c);
    constexpr int kDraws = 40000;
    std::vector<int> wins(c.shares.size(), 0);
    int differ = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int index = a.GetIndex(c.count);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(wins.size()));
        ++wins[static_cast<size_t>(index)];
        ASSERT_EQ(same.GetIndex(c.count), index) << "one seed, one sequence";
        if (other.GetIndex(c.count) != index) ++differ;
    }
    for (size_t i = 0; i < wins.size(); ++i)
        EXPECT_NEAR(static_cast<double>(wins[i]) / kDraws, c.shares[i], 0.012) << "index " << i;
    EXPECT_GT(differ, kDraws / 10) << "another seed, another sequence";
    EXPECT_EQ(Engine::Random::UInt(), untouched) << "the selectors drew from the engine's generator";
}

INSTANTIATE_TEST_SUITE_P(Draws, SeededSelectorTest,
                         ::testing::Values(SeededCase{"TheCrowdsThreeTemplates", {5, 3, 2}, 0, 3, {0.5, 0.3, 0.2}},
                                           SeededCase{"AZeroWeightNeverWins", {0, 1, 3}, 0, 3, {0, 0.25, 0.75}},
                                           SeededCase{"MoreThanItsWeightsTakeTheDefault", {2}, 1, 3,
                                                      {0.5, 0.25, 0.25}}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- in Level01 ------------------------------------------------------------------------------------

TEST(DecorationInLevel01Test, TheAutopilotsFirstPassMakesTheCrowdCheerTheSunStaysAndNothingHasABody) {
    using Tovik::Sarvo::Autoplay::Autopilot;
    using Tovik::Sarvo::Autoplay::RunReport;
    Testing::TempFolder data("sarvo-decoration-level01");
    Engine::Application app(Level01Run::Options(60 * 12, data));
    ASSERT_TRUE(app.Start());
    Engine::World& world = app.GetWorld();
    for (const char* root : {"Backdrop", "Spectators"}) {
        Engine::SceneObject* found = nullptr;
        world.ForEachSceneObject([&](Engine::SceneObject& o) {
            if (o.GetName() == root) found = &o;
        });
        ASSERT_NE(found, nullptr) << root << " is in the level";
        std::vector<Engine::Collider*> colliders;
        std::vector<Engine::Rigidbody*> bodies;
        found->GetComponentsInChildren(colliders, true);
        found->GetComponentsInChildren(bodies, true);
        EXPECT_EQ(colliders.size() + bodies.size(), 0u) << root << " has a body";
    }
    const auto suns = All<Rep::InfiniteDistanceObject2D>(world);
    ASSERT_EQ(suns.size(), 1u);
    Engine::Camera* camera = Engine::Camera::MainOf(&world);
    ASSERT_NE(camera, nullptr);
    RunReport report(world);
    Autopilot pilot(world, Autopilot::Mode::Play);
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    std::vector<Engine::Vector3> sunInView;
    std::string atPass;
    size_t cheered = 0;
    const float startZ = camera->GetTransform().GetPosition().z;
    app.AfterFrame = [&] {
        report.Update();
        sunInView.push_back(camera->WorldToViewportPoint(suns[0]->GetTransform().GetPosition()));
        if (report.Passes() == 1 && atPass.empty()) {
            atPass = "passed";
            for (Spectator* s : All<Spectator>(world))
                if (s->GetSceneObject().IsActiveInHierarchy()) {
                    ++cheered;
                    if (!Cheer(*s).ArmsUp()) atPass = "a spectator did not cheer";
                }
            app.RequestStop();
        }
    };
    app.Run();
    ASSERT_EQ(atPass, "passed");
    EXPECT_GE(cheered, 3u) << "spectators out at the first bar";
    EXPECT_GT(camera->GetTransform().GetPosition().z - startZ, 15) << "the camera ran with the character";
    ASSERT_GT(sunInView.size(), 2u);
    for (size_t f = 2; f < sunInView.size(); ++f) {
        EXPECT_NEAR(sunInView[f].x, sunInView[1].x, 1e-4f) << "frame " << f;
        EXPECT_NEAR(sunInView[f].y, sunInView[1].y, 1e-4f) << "frame " << f;
    }
}

}  // namespace
