// Spawning on the virtual clock: the weighted choice's distribution over many draws with a fixed
// seed (a table of chance lists and selectors), its empty and null cases; a spawner's choice of
// template and position and its pools; the staging spawner's timed stages and loops, its controls
// and their actions, a real scene file, and frames that allocate nothing; SpawnAction's copies;
// timed items that drift and return to their pools.
#include "framework/events/ActionCallUtility.h"
#include "framework/spawning/Selectors.h"
#include "framework/spawning/SpawnAction.h"
#include "framework/spawning/Spawner.h"
#include "framework/spawning/SpawningTypes.h"
#include "framework/spawning/TimedPoolable.h"
#include "framework/spawning/WeightedChanceRandom.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenWorldSystem.h"

#include "testing/AllocationCounter.h"
#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace GES = Tovik::Framework::GenericEventSystem;
namespace SP = Tovik::Framework::Spawning;
using Tovik::Framework::RandomUtilities::WeightedChanceRandom;

// The least an item needs to be spawned: it adds nothing to PoolableComponent, so what the tests
// observe is the behaviour of that base and of the spawners.
class Fan final : public SP::PoolableComponent<Fan> {};
using FanSpawner = SP::StagingSpawner<Fan>;

// ---- the weighted choice -------------------------------------------------------------------------

// A selector outside any scene, kept for the whole run.
SP::WeightedIndexSelector& Selector(std::vector<float> weights, float defaultChance) {
    auto* selector = new SP::WeightedIndexSelector();
    selector->m_ChanceWeights = std::move(weights);
    // Used for indices past the end of the weights: {1, 1} with a default of 2, asked for four
    // indices, draws among 1, 1, 2, 2, so the last two win a third each.
    selector->m_DefaultChance = defaultChance;
    return *selector;
}

struct ShareCase {
    const char* name;
    std::function<int()> draw;   // one choice
    std::vector<double> shares;  // expected share of each index
};
// GoogleTest finds this overload by argument lookup and prints the case by its name in messages;
// the struct holds a std::function, which has no readable form of its own.
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class WeightedShareTest : public ::testing::TestWithParam<ShareCase> {};

// 40000 draws: one standard deviation of a share is at most 0.0025, so 0.012 is almost five.
TEST_P(WeightedShareTest, EachIndexWinsItsShareOfManyDrawsWithinOnePercentAndAFifth) {
    const ShareCase& c = GetParam();
    // Seeds the sequence shared by the whole program, so the outcome depends neither on the run
    // nor on which tests ran before.
    Engine::Random::InitState(20261225);
    constexpr int kDraws = 40000;
    std::vector<int> wins(c.shares.size(), 0);
    for (int i = 0; i < kDraws; ++i) {
        const int index = c.draw();
        // Both bounds are fatal checks because the index is used to write into wins right after;
        // the -1 that means "no choice" would otherwise address memory outside the vector.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(wins.size()));
        ++wins[static_cast<size_t>(index)];
    }
    for (size_t i = 0; i < wins.size(); ++i) {
        // The tolerance below would let a chance of zero win up to 480 of the 40000 draws, so an
        // index that must not win is held to exactly none.
        if (c.shares[i] == 0) {
            EXPECT_EQ(wins[i], 0) << "index " << i << " has no chance";
        }
        EXPECT_NEAR(static_cast<double>(wins[i]) / kDraws, c.shares[i], 0.012) << "index " << i;
    }
}

const std::vector<float> kZeroTwoZeroOne = {0, 2, 0, 1};
const std::vector<float> kTail = {5, -1, 1, 3};

// With a list, a single integer is the count from index 0, while two integers are the start and
// then the count. The result is an index into the whole list, not an offset from the start: kTail
// from 1 with a count of 10 is clipped to indices 1 to 3, the -1 there counts as nothing, and 1
// and 3 share a total of 4, which gives 0.25 to index 2 and 0.75 to index 3.
INSTANTIATE_TEST_SUITE_P(
    Draws, WeightedShareTest,
    ::testing::Values(
        ShareCase{"ZeroAndNegativeChancesNeverWin",
                  [] { return WeightedChanceRandom::GetRandomIndex(std::span<const float>(kZeroTwoZeroOne)); },
                  {0, 2.0 / 3, 0, 1.0 / 3}},
        ShareCase{"AStartAndACountPastTheEndAreClipped",
                  [] { return WeightedChanceRandom::GetRandomIndex(std::span<const float>(kTail), 1, 10); },
                  {0, 0, 0.25, 0.75}},
        ShareCase{"ACountLeavesTheRestOut",
                  [] { return WeightedChanceRandom::GetRandomIndex(std::span<const float>(kTail), 3); },
                  {5.0 / 6, 0, 1.0 / 6, 0}},
        ShareCase{"AChanceFunction",
                  [] { return WeightedChanceRandom::GetRandomIndex([](int i) { return float(i); }, 1, 3); },
                  {0, 1.0 / 6, 2.0 / 6, 3.0 / 6}},
        ShareCase{"ASelectorAskedForMoreThanItsWeightsGivesTheRestTheDefault",
                  [] {
                      // Static, so one selector is built at the first draw and serves the
                      // remaining 39999; a plain reference would create a new one on every draw.
                      static SP::WeightedIndexSelector& selector = Selector({1, 1}, 2);
                      return selector.GetIndex(4);
                  },
                  {1.0 / 6, 1.0 / 6, 1.0 / 3, 1.0 / 3}},
        ShareCase{"ASelectorWithEnoughWeightsUsesTheFirstOnes",
                  [] {
                      // Asked for two indices, the selector must ignore both the 100 and the
                      // default of 50: 1 and 3 alone give a quarter and three quarters.
                      static SP::WeightedIndexSelector& selector = Selector({1, 3, 100}, 50);
                      return selector.GetIndex(2);
                  },
                  {0.25, 0.75}},
        ShareCase{"UniformIndices",
                  [] {
                      static SP::RandomIndexSelector selector;
                      return selector.GetIndex(4);
                  },
                  {0.25, 0.25, 0.25, 0.25}}),
    Testing::ByName());

TEST(WeightedChanceRandomTest, NoCandidateOrNoPositiveChanceGivesMinusOneAndAMissingFunctionThrows) {
    const std::vector<float> none = {0, -2, 0};
    EXPECT_EQ(WeightedChanceRandom::GetRandomIndex(std::span<const float>(none)), -1);
    // A range can be empty in two ways: a count of zero, here and with the chance function below,
    // and a start equal to the size of the list, as with 4 on the next line. Both end in -1
    // although positive chances exist.
    EXPECT_EQ(WeightedChanceRandom::GetRandomIndex(std::span<const float>(kZeroTwoZeroOne), 0), -1);
    EXPECT_EQ(WeightedChanceRandom::GetRandomIndex(std::span<const float>(kZeroTwoZeroOne), 4, 3), -1);
    EXPECT_EQ(WeightedChanceRandom::GetRandomIndex([](int) { return 1.0f; }, 5, 0), -1);
    try {
        // A default-constructed function is empty. The count of 3 leaves candidates to ask about,
        // so the call cannot end early as an empty range. An exception of another type passes the
        // catch below and fails the test as well.
        WeightedChanceRandom::GetRandomIndex(WeightedChanceRandom::ChanceFunction(), 0, 3);
        FAIL() << "a missing chance function was accepted";
    } catch (const Engine::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "The get chance delegate is null! Parameter name: getChance");
    }
}

// ---- spawners ------------------------------------------------------------------------------------

class SpawningTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The names registered here are the ones the
    // scene and template files below give as "type", so a change to either must be made in both
    // places.
    static void SetUpTestSuite() {
        SP::RegisterSpawningTypes();
        Engine::TypeRegistry::Register<Fan, Engine::Component>("Tests.Spawning.Fan");
        SP::RegisterSpawners<Fan>("Tests.Spawning.FanSpawner", "Tests.Spawning.FanStagingSpawner");
    }

    // A template: an inactive object with a Fan, turned by `yaw` degrees.
    Fan& Template(const std::string& name, float yaw = 0) {
        Engine::SceneObject& object = world.CreateSceneObject(name);
        object.GetTransform().SetRotation(Engine::Quaternion::Euler(0, yaw, 0));
        Fan& fan = object.AddComponent<Fan>();
        // Inactive, so the template itself takes no part in the scene. The spawner has to activate
        // the copies it lends, which the tests check through IsActiveInHierarchy.
        object.SetActive(false);
        return fan;
    }
    Engine::Transform& Point(const std::string& name, const Engine::Vector3& at) {
        Engine::SceneObject& object = world.CreateSceneObject(name);
        object.GetTransform().SetPosition(at);
        return object.GetTransform();
    }
    // A spawner set up before it is created (its pools are built then).
    FanSpawner& Spawner(const std::vector<Fan*>& templates, const std::vector<Engine::Transform*>& points,
                        const std::vector<SP::SpawnStage>& stages = {}, int loops = 1) {
        // The object is inactive while the component is added and filled, and SetActive(true) at
        // the end is what lets the pools be built. A field set after that call comes too late for
        // them. m_PoolSize keeps its default here; loops of -1 repeat the stages without end.
        Engine::SceneObject& object = world.CreateSceneObject("Spawner");
        object.SetActive(false);
        // A place none of the test points use, so an item found at x = -5 shows that the spawner
        // fell back to its own position.
        object.GetTransform().SetPosition(Engine::Vector3(-5, 0, 0));
        auto& spawner = object.AddComponent<FanSpawner>();
        for (Fan* t : templates) spawner.m_Spawnables.emplace_back(t);
        for (Engine::Transform* p : points) spawner.m_Positions.emplace_back(p);
        spawner.m_Stages = stages;
        spawner.m_StageLoops = loops;
        object.SetActive(true);
        return spawner;
    }
    // Joins the three events to the notes, so one string shows both which events came and in what
    // order. The listeners hold a pointer to the fixture, which owns the world and so outlives the
    // spawners in it.
    void Record(FanSpawner& spawner) {
        spawner.OnSpawn.AddListener(SARVO_METHOD(this, SpawningTest::Spawned));
        spawner.OnCompleteEachLoop.AddListener(SARVO_METHOD(this, SpawningTest::EachLoop));
        spawner.OnCompleteLoops.AddListener(SARVO_METHOD(this, SpawningTest::AllLoops));
    }
    void Spawned(Fan* fan) {
        spawned.push_back(fan);
        Note("spawn");
    }
    void EachLoop() { Note("loop"); }
    void AllLoops() { Note("done"); }
    // Each note names its frame: "spawn@3" is the frame that ends at 3 s or the first one after.
    void Note(const char* what) { notes += fmt::format("{}{}#{}", notes.empty() ? "" : " ", what, Frames(Now())); }
    // The notes expected for events due at the given times: each on the first frame that reaches
    // its time (a sequence started before the first frame plays from that frame).
    static std::string Due(const std::vector<std::pair<const char*, double>>& events) {
        std::string out;
        for (const auto& [what, time] : events)
            out += fmt::format("{}{}#{}", out.empty() ? "" : " ", what, std::max<long>(1, Frames(time)));
        return out;
    }
    // Rounds up, since an event can show only on the first frame that reaches its time: 1 s is
    // 36.57 steps and gives 37, 3 s is 109.71 steps and gives 110. The clock's own time is a whole
    // number of steps and, with kStep exact in binary, maps back to that number.
    static long Frames(double time) { return static_cast<long>(std::ceil(time / kStep)); }
    double Now() const { return world.GetClock().unscaledTime; }
    // Stops at the frame end nearest to the given time, within half a step on either side: 1.5 s
    // is 54.86 steps, so 55 frames run and the clock stands at about 1.504. The argument is a time
    // on the clock, not a duration, so successive calls add up no error, and a time already
    // reached runs no frame.
    void RunUntil(double seconds) {
        while (Now() + kStep / 2 < seconds) world.Frame(kStep);
    }
    static SP::SpawnStage Stage(float idle, int spawnable = 0, int position = 0) {
        SP::SpawnStage stage;
        stage.m_IdleTime = idle;
        stage.m_SpawnInfo.m_Spawnable = spawnable;
        stage.m_SpawnInfo.m_Position = position;
        return stage;
    }

    // Exact in binary, and no whole or half second falls on a frame's end.
    static constexpr double kStep = 7.0 / 256;
    // The order of these members matters: they are destroyed in reverse, so the tween system goes
    // before the world it was built on, and the log capture outlives both.
    Engine::LogCapture log;
    Engine::World world;
    Engine::TweenWorldSystem tweens{world};
    std::vector<Fan*> spawned;
    std::string notes;
};

// A stage spawns first and then idles, so the first loop spawns at 0 and 1 s and ends at 3 s. At
// that moment the spawn that opens the second loop is noted before the report of the first loop.
// The last loop has no successor, so 6 s brings its report and then the end, with no spawn.
TEST_F(SpawningTest, TwoStagesLoopedTwiceSpawnAtTheirTimesAndReportEachLoopAndTheEnd) {
    Fan& fan = Template("Fan");
    FanSpawner& spawner = Spawner({&fan}, {}, {Stage(1), Stage(2)}, 2);
    Record(spawner);
    spawner.RestartSpawning();
    // Two seconds past the end, so a further spawn or report would show up in the notes.
    RunUntil(8);
    EXPECT_EQ(notes, Due({{"spawn", 0}, {"spawn", 1}, {"spawn", 3}, {"loop", 3}, {"spawn", 4}, {"loop", 6}, {"done", 6}}));
    EXPECT_EQ(spawned.size(), 4u);
    EXPECT_FALSE(spawner.StageSequence().IsActive()) << "killed after its loops";
}

TEST_F(SpawningTest, SpawnChoosesTheTemplateAndThePointAndFallsBackToTheFirstTemplateAndItsOwnPlace) {
    Fan& first = Template("First", 90);
    Fan& second = Template("Second", 45);
    Engine::Transform& a = Point("A", Engine::Vector3(1, 2, 3));
    Engine::Transform& b = Point("B", Engine::Vector3(4, 5, 6));
    FanSpawner& spawner = Spawner({&first, &second}, {&a, &b});
    ASSERT_EQ(spawner.SpawnablePools().size(), 2u);
    EXPECT_EQ(spawner.SpawnablePools()[0]->Count(), 1u) << "m_PoolSize items parked at once";
    Record(spawner);

    struct Case {
        int spawnable, position;
        const char* name;
        Engine::Vector3 at;
    };
    // The first two cases are valid index pairs. In the third, 7 and 2 lie past the end of both
    // lists, 2 by just one; in the fourth, both are negative. Either way the result is the first
    // template at the spawner's own place.
    for (const Case& c : {Case{1, 1, "Second", {4, 5, 6}}, Case{0, 0, "First", {1, 2, 3}},
                          Case{7, 2, "First", {-5, 0, 0}}, Case{-1, -1, "First", {-5, 0, 0}}}) {
        SCOPED_TRACE(fmt::format("template {} point {}", c.spawnable, c.position));
        Fan* fan = spawner.Spawn(Stage(0, c.spawnable, c.position).m_SpawnInfo);
        ASSERT_NE(fan, nullptr);
        EXPECT_EQ(spawned.back(), fan) << "OnSpawn(item)";
        EXPECT_EQ(fan->GetSceneObject().GetName(), c.name);
        EXPECT_TRUE(fan->GetSceneObject().IsActiveInHierarchy());
        EXPECT_EQ(fan->GetSceneObject().GetParent(), nullptr) << "lent items leave the spawner";
        EXPECT_LT(Engine::Vector3::Distance(fan->GetTransform().GetPosition(), c.at), 1e-5f);
        // The points are not rotated, so a yaw of 90 or 45 degrees can come from the template
        // alone.
        const float yaw = std::string(c.name) == "First" ? 90.0f : 45.0f;
        EXPECT_NEAR(fan->GetTransform().GetEulerAngles().y, yaw, 1e-3f);
        // Returned within the loop so that the next case can reuse the copy. The last three cases
        // all ask for the first template, whose pool holds a single item, and the checks after the
        // loop rely on that.
        fan->PoolSelf();
        EXPECT_FALSE(fan->GetSceneObject().IsActiveSelf()) << "returned items are deactivated";
        EXPECT_EQ(fan->GetSceneObject().GetParent(), &spawner.GetSceneObject()) << "and parked";
    }
    // The one parked item of the first template came back each time.
    EXPECT_EQ(spawned[1], spawned[2]);
    EXPECT_EQ(spawned[2], spawned[3]);

    // Selectors win over the indices: a weighted one that only ever picks the second of each.
    auto& weights = world.CreateSceneObject("Weights").AddComponent<SP::WeightedPositionSelector>();
    // Two weights for two templates and two points, so the default chance plays no part, and index
    // 0 has no chance at all. One selector can serve both choices because it merely turns a count
    // into an index.
    weights.m_ChanceWeights = {0, 1};
    SP::SpawnInfo info;
    info.m_SpawnableSelector = &weights;
    info.m_UseSpawnableSelector = true;
    info.m_PositionSelector = &weights;
    info.m_UsePositionSelector = true;
    // None of these five goes back, so the second template's pool, which began with one copy, has
    // to supply five at the same time.
    for (int i = 0; i < 5; ++i) {
        Fan* fan = spawner.Spawn(info);
        EXPECT_EQ(fan->GetSceneObject().GetName(), "Second");
        EXPECT_EQ(fan->GetTransform().GetPosition(), b.GetPosition());
    }
    // A selector left unset is not used; one without any positive weight falls back too.
    info.m_SpawnableSelector = nullptr;
    // The flag for using a selector is still set, but with no selector the index decides; 1
    // differs from the fallback to the first template, so the two can be told apart.
    info.m_Spawnable = 1;
    EXPECT_EQ(spawner.Spawn(info)->GetSceneObject().GetName(), "Second");
    weights.m_ChanceWeights = {0, 0};
    info.m_SpawnableSelector = &weights;
    info.m_Spawnable = 0;
    EXPECT_EQ(spawner.Spawn(info)->GetSceneObject().GetName(), "First");
}

// The selector fields accept any engine object, here a scene object and a component, so a wrong
// one can be assigned without complaint. The cast happens inside Spawn, and only for a selector
// whose flag is set.
TEST_F(SpawningTest, ASelectorThatIsNotOneIsAnInvalidCastWhenUsedAndNoTemplatesSpawnNothing) {
    Fan& fan = Template("Fan");
    FanSpawner& spawner = Spawner({&fan}, {});
    SP::SpawnInfo info;
    info.m_UseSpawnableSelector = true;
    info.m_SpawnableSelector = &world.CreateSceneObject("Plain");
    EXPECT_THROW(spawner.Spawn(info), Engine::InvalidCastException);
    // The wrong object stays in the field while its flag is off. The template is now chosen by
    // index, so the next exception has to come from the position selector.
    info.m_UseSpawnableSelector = false;
    info.m_UsePositionSelector = true;
    info.m_PositionSelector = &fan;
    EXPECT_THROW(spawner.Spawn(info), Engine::InvalidCastException);

    FanSpawner& empty = Spawner({}, {}, {Stage(1)});
    // The info still carries the wrong position selector with its flag on, yet the call returns
    // null instead of throwing: with no template to lend, the position is not looked at.
    EXPECT_EQ(empty.Spawn(info), nullptr);
    empty.RestartSpawning();
    EXPECT_FALSE(empty.StageSequence().IsActive()) << "no templates, no sequence";
    FanSpawner& stageless = Spawner({&fan}, {});
    stageless.PlaySpawning();
    EXPECT_FALSE(stageless.StageSequence().IsActive()) << "no stages, no sequence";
}

// Calls the controls by number as wired events do: 0 restarts, 1 stops, 2 plays and 3 pauses.
// Scene files store these numbers, so reordering the registered actions would silently rewire
// them, and this test would fail.
TEST_F(SpawningTest, PauseHoldsTheStagesStopForgetsThemAndTheActionsAreInTheirOrder) {
    Fan& fan = Template("Fan");
    FanSpawner& spawner = Spawner({&fan}, {}, {Stage(1)}, -1);
    Record(spawner);
    using GES::ActionCalling::ActionCallUtility;
    ActionCallUtility::Call(&spawner, 0, true);  // RestartSpawning
    RunUntil(1.5);
    EXPECT_EQ(notes, Due({{"spawn", 0}, {"spawn", 1}, {"loop", 1}}));
    ActionCallUtility::Call(&spawner, 3, true);  // PauseSpawning
    notes.clear();
    // Without the pause, spawns would have come at 2 s and at 3 s.
    RunUntil(4);
    EXPECT_EQ(notes, "") << "paused";
    ActionCallUtility::Call(&spawner, 2, true);  // PlaySpawning: goes on where it stood, half a stage left
    // The pause came at about 1.5 s with the next spawn due at 2 s, so half a second is left and
    // the spawn falls near 4.5 s. The checks at 4.4 and 4.6 s bracket it: a restart would have
    // spawned at once, and a sequence that ran on while paused would keep to whole seconds.
    RunUntil(4.4);
    EXPECT_EQ(notes, "");
    RunUntil(4.6);
    EXPECT_EQ(spawned.size(), 3u);
    ActionCallUtility::Call(&spawner, 1, true);  // StopSpawning
    EXPECT_FALSE(spawner.StageSequence().IsActive());
    notes.clear();
    // Had the sequence merely lost its handle and kept running, spawns near 5.5 and 6.5 s would
    // appear in this stretch.
    RunUntil(7);
    EXPECT_EQ(notes, "");
    ActionCallUtility::Call(&spawner, 2, true);  // PlaySpawning with none: a restart at stage 0
    EXPECT_EQ(spawner.CurrentStage(), 0);
    RunUntil(7.5);
    // The spawn comes with the next frame, not within the call itself, hence the one added. The
    // stage lasts 1 s, so by 7.5 s no second spawn is due.
    EXPECT_EQ(notes, "spawn#" + std::to_string(Frames(7) + 1));
}

TEST_F(SpawningTest, ASpawnerGoneTakesItsStagesWithItAndItsItemsDestroyThemselvesInsteadOfReturning) {
    Fan& fan = Template("Fan");
    FanSpawner& spawner = Spawner({&fan}, {}, {Stage(0.5f)}, -1);
    spawner.RestartSpawning();
    RunUntil(0.25);
    // The handle is copied before the spawner goes, as the sequence can no longer be asked for
    // through the spawner afterwards.
    const Engine::TweenHandle stages = spawner.StageSequence();
    ASSERT_TRUE(stages.IsActive());
    Fan* item = spawner.Spawn({});
    // A reference that tests false once its object is destroyed. The raw item pointer could not
    // tell, and must not be used after the last frame of this test.
    Engine::Ref<Engine::SceneObject> object(&item->GetSceneObject());
    Engine::Object::Destroy(&spawner.GetSceneObject());
    world.Frame(kStep);
    EXPECT_FALSE(stages.IsActive()) << "no stage may run for a spawner that is gone";
    // Long enough for the stages due at 0.5, 1 and 1.5 s, had they survived. The item was lent
    // out, not parked under the spawner, so it must still exist here.
    RunUntil(2);
    ASSERT_TRUE(object);
    item->PoolSelf();
    world.Frame(kStep);
    EXPECT_FALSE(object);
}

// Returns each spawned fan when the next one comes, so two are out at most.
struct Recycler {
    Fan* out = nullptr;
    void Take(Fan* fan) {
        // OnSpawn fires when the new fan has already left its pool, and only then does the
        // previous one go back. Two spawns in a row from one template therefore need two copies of
        // it, more than the single one its pool starts with.
        if (out) out->PoolSelf();
        out = fan;
    }
};

TEST_F(SpawningTest, SpawningFromWarmPoolsAndTheFramesBetweenSpawnsAllocateNothing) {
    // The weighted choices draw from the engine's sequence: seeded, every run makes the same
    // choices, so no run happens to want more copies of one template at once than its warm pool.
    Engine::Random::InitState(20261225);
    // Names too long to sit inside a string: handing one out again must not copy it.
    Fan& first = Template("A first template with a long name");
    Fan& second = Template("A second template with a long name");
    Engine::Transform& a = Point("A", Engine::Vector3(1, 0, 0));
    Engine::Transform& b = Point("B", Engine::Vector3(2, 0, 0));
    auto& weights = world.CreateSceneObject("Weights").AddComponent<SP::WeightedPositionSelector>();
    // One weight for two entries: index 0 has a chance of 1 and index 1 takes the default of 3, so
    // they win a quarter and three quarters of the draws. Template and point are drawn separately
    // from the same selector.
    weights.m_ChanceWeights = {1};
    weights.m_DefaultChance = 3;
    SP::SpawnStage stage = Stage(0.25f);
    stage.m_SpawnInfo.m_SpawnableSelector = &weights;
    stage.m_SpawnInfo.m_UseSpawnableSelector = true;
    stage.m_SpawnInfo.m_PositionSelector = &weights;
    stage.m_SpawnInfo.m_UsePositionSelector = true;
    FanSpawner& spawner = Spawner({&first, &second}, {&a, &b}, {stage, Stage(0.5f, 1, 1)}, -1);
    // Record is not used here because its list of fans and its formatted notes would allocate
    // themselves. These listeners only move a pointer and raise a number.
    Recycler recycler;
    spawner.OnSpawn.AddListener(SARVO_METHOD(&recycler, Recycler::Take));
    size_t count = 0;
    struct Counter {
        size_t* count;
        void Take(Fan*) { ++*count; }
    } counter{&count};
    spawner.OnSpawn.AddListener(SARVO_METHOD(&counter, Counter::Take));
    spawner.RestartSpawning();
    RunUntil(10);  // every pool and list at its working size
    const size_t before = count;
    // A count of zero proves nothing unless the counting allocator is really linked in, so this is
    // checked before the measurement.
    ASSERT_TRUE(Bench::CountingIsInUse());
    Bench::AllocationScope scope;
    RunUntil(40);
    EXPECT_EQ(scope.Count(), 0u);
    // The loop lasts 0.25 + 0.5 s, so the 30 s hold 40 loops of two spawns. The edges are close:
    // the spawn due at 10 s falls just before the count is taken, and the one due at 40 s just
    // inside the run.
    EXPECT_EQ(count - before, 80u) << "two spawns every 0.75 s";
}

TEST_F(SpawningTest, SceneFilesWireTheLoopEventsByPositionAndRefuseASelectorThatIsNotOne) {
    Testing::TempFolder folder("sarvo-spawning");
    for (const char* dir : {"/scenes", "/templates", "/selectors"}) std::filesystem::create_directories(folder.Path() + dir);
    std::ofstream(folder.Path() + "/templates/Fan.template.json")
        << R"({"name": "Fan", "components": [{"type": "Tests.Spawning.Fan"}]})";
    std::ofstream(folder.Path() + "/templates/Flag.template.json") << R"({"name": "Flag"})";
    std::ofstream(folder.Path() + "/selectors/AnyPoint.asset.json")
        << R"({"type": "Tovik.Framework.Spawning.RandomPositionSelector", "fields": {}})";
    // The wiring refers to the events by number: 2 is the end of each loop, 1 the end of all of
    // them. Action 1 of a SpawnAction places its copy where its own object stands, so a flag at
    // height 1 comes from a loop and a flag at height 2 from the end. The paths leave out the
    // folder's root and the file suffixes.
    std::ofstream(folder.Path() + "/scenes/Crowd.scene.json") << R"({"objects": [
      {"name": "Left", "id": "left", "position": [-3, 0, 7]},
      {"name": "Right", "id": "right", "position": [3, 0, 7]},
      {"name": "Crowd", "components": [{"type": "Tests.Spawning.FanStagingSpawner", "id": "crowd", "fields": {
        "m_Spawnables": [{"template": "templates/Fan"}],
        "m_Positions": [{"ref": "left"}, {"ref": "right"}],
        "m_PoolSize": 3,
        "m_Stages": [{"m_SpawnInfo": {"m_PositionSelector": {"asset": "selectors/AnyPoint"}, "m_UsePositionSelector": true},
                      "m_IdleTime": 0.5}],
        "m_StageLoops": 3}}]},
      {"name": "EachLoop", "position": [0, 1, 0], "components": [{"type": "Tovik.Framework.Spawning.SpawnAction",
        "id": "eachLoop", "fields": {"m_Spawnee": {"template": "templates/Flag"}}}]},
      {"name": "AllLoops", "position": [0, 2, 0], "components": [{"type": "Tovik.Framework.Spawning.SpawnAction",
        "id": "allLoops", "fields": {"m_Spawnee": {"template": "templates/Flag"}}}]},
      {"name": "Wiring", "components": [{"type": "Tovik.Framework.GenericEventSystem.WakeeEventRegisteror", "fields": {
        "m_Registers": [
          {"m_Action": {"ref": "eachLoop"}, "m_ActionIndex": 1, "m_Event": {"ref": "crowd"}, "m_EventIndex": 2},
          {"m_Action": {"ref": "allLoops"}, "m_ActionIndex": 1, "m_Event": {"ref": "crowd"}, "m_EventIndex": 1}]}}]}]})";
    // The flag for using the selector is not set here, and the load must still fail: a file is
    // checked as its fields are read, whereas a selector assigned in code is checked when a spawn
    // uses it.
    std::ofstream(folder.Path() + "/scenes/Bad.scene.json") << R"({"objects": [
      {"name": "Plain", "id": "plain"},
      {"name": "Crowd", "components": [{"type": "Tests.Spawning.FanStagingSpawner", "fields": {
        "m_Stages": [{"m_SpawnInfo": {"m_SpawnableSelector": {"ref": "plain"}}}]}}]}]})";
    Engine::AssetStore store(world, folder.Path());
    Engine::SceneManager scenes(world, store);

    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Crowd"));
    auto* crowd = world.FindComponent<FanSpawner>();
    ASSERT_NE(crowd, nullptr);
    std::vector<Fan*> parked;
    // The second argument includes inactive objects; parked items are inactive and would not be
    // found without it.
    crowd->GetSceneObject().GetComponentsInChildren(parked, true);
    EXPECT_EQ(parked.size(), 3u) << "m_PoolSize copies of the template parked under the spawner";
    Record(*crowd);
    crowd->RestartSpawning();
    // Three loops of 0.5 s end at 1.5 s, so both the spawning and the flags are finished. No fan
    // goes back to its pool, and the three parked ones are just enough.
    RunUntil(2);
    ASSERT_EQ(spawned.size(), 3u);
    for (Fan* fan : spawned) {
        EXPECT_EQ(std::abs(fan->GetTransform().GetPosition().x), 3.0f) << "at one of the two points";
        EXPECT_EQ(fan->GetTransform().GetPosition().z, 7.0f);
    }
    std::vector<float> flagHeights;
    for (const auto& root : world.ActiveScene().Roots())
        if (root->GetName() == "Flag") flagHeights.push_back(root->GetTransform().GetPosition().y);
    // Sorted so that the comparison depends on the heights alone and not on the order of the
    // scene's roots.
    std::sort(flagHeights.begin(), flagHeights.end());
    EXPECT_EQ(flagHeights, (std::vector<float>{1, 1, 1, 2})) << "a flag for each loop and one after the last";
    // Checked before the faulty scene is loaded, so the last log entry read below has to stem from
    // that load.
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(scenes.LoadSceneNow("scenes/Bad"));
    // A fatal check, since back() on an empty list is undefined.
    ASSERT_FALSE(log.Entries().empty());
    const std::string& message = log.Entries().back().message;
    EXPECT_NE(message.find("Bad.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("m_SpawnableSelector"), std::string::npos) << message;
    EXPECT_NE(message.find("IIndexSelector"), std::string::npos) << message;
}

TEST_F(SpawningTest, SpawnActionCopiesTheTemplateAtAPointOrAtItsOwnPlaceWithTheTemplatesRotation) {
    Engine::SceneObject& spawnee = world.CreateSceneObject("Spark");
    spawnee.GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, 30));
    // A place no copy may end up at: the rotation is taken from the template, the position is not.
    spawnee.GetTransform().SetPosition(Engine::Vector3(9, 9, 9));
    Engine::SceneObject& holder = world.CreateSceneObject("Holder");
    holder.GetTransform().SetPosition(Engine::Vector3(1, 2, 3));
    auto& action = holder.AddComponent<SP::SpawnAction>();
    action.SpawnObject();  // no template: logged
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("m_Spawnee"), std::string::npos);
    action.m_Spawnee = &spawnee;
    using GES::ActionCalling::ActionCallUtility;
    // Action 0 takes a point in the plane, so its copy lies at z = 0 and not at the holder's depth
    // of 3; action 1 uses the holder's own position.
    ActionCallUtility::Call<Engine::Vector2>(&action, 0, Engine::Vector2(4, 5), true);
    ActionCallUtility::Call(&action, 1, true);
    std::vector<Engine::SceneObject*> copies;
    for (const auto& root : world.ActiveScene().Roots())
        if (root->GetName().starts_with("Spark") && root.get() != &spawnee) copies.push_back(root.get());
    // The template is a root too and was left out above by its address, as its name has the same
    // beginning. Fatal, because both entries are indexed next, in the order the copies were made.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->GetTransform().GetPosition(), Engine::Vector3(4, 5, 0));
    EXPECT_EQ(copies[1]->GetTransform().GetPosition(), Engine::Vector3(1, 2, 3));
    for (Engine::SceneObject* copy : copies) {
        EXPECT_NEAR(copy->GetTransform().GetEulerAngles().z, 30, 1e-3f);
        EXPECT_EQ(copy->GetParent(), nullptr);
    }
}

// TimedPoolable, through the spawners registered for it: each item drifts while out and returns to
// its own pool when its life time has passed, so a steady stream reuses the same copies.
TEST_F(SpawningTest, TimedItemsDriftAndGoBackToTheirPoolAfterTheirLifeTime) {
    Engine::SceneObject& templ = world.CreateSceneObject("Bubble");
    auto& bubble = templ.AddComponent<SP::TimedPoolable>();
    // With a spawn every 0.5 s, a life of 1.4 s overlaps at most two later spawns: the item from 0
    // s is still out at 1 s and back before 1.5 s. That is why three copies are enough for the
    // stream.
    bubble.m_LifeTime = 1.4f;
    bubble.m_Velocity = Engine::Vector3(0, 2, 0);
    templ.SetActive(false);
    Engine::SceneObject& holder = world.CreateSceneObject("Stream");
    holder.SetActive(false);
    auto& stream = holder.AddComponent<SP::StagingSpawner<SP::TimedPoolable>>();
    stream.m_Spawnables.emplace_back(&bubble);
    // One fewer than the stream needs, so the pool has to make a third copy at 1 s, when the first
    // two are still out.
    stream.m_PoolSize = 2;
    stream.m_Stages = {Stage(0.5f)};
    stream.m_StageLoops = -1;
    // The pools are built here from the fields set above, so the size and the template must be in
    // place by now.
    holder.SetActive(true);
    std::vector<SP::TimedPoolable*> out;
    struct Taker {
        std::vector<SP::TimedPoolable*>* out;
        void Take(SP::TimedPoolable* item) { out->push_back(item); }
    } taker{&out};
    stream.OnSpawn.AddListener(SARVO_METHOD(&taker, Taker::Take));
    stream.RestartSpawning();

    RunUntil(1.2);
    ASSERT_EQ(out.size(), 3u) << "spawns at 0, 0.5 and 1 s";
    for (size_t i = 0; i < out.size(); ++i) {
        // Template and holder both stand at the origin, so the height is the drift alone: speed 2
        // times the age.
        EXPECT_NEAR(out[i]->GetTransform().GetPosition().y, 2 * out[i]->Age(), 1e-4) << "drifts at its velocity";
        // An item comes out on the first frame that reaches its time, and the clock stops on a
        // frame's end, so the ages may differ from the ideal by up to two steps.
        EXPECT_NEAR(out[i]->Age(), Now() - 0.5 * static_cast<double>(i), 2 * kStep) << "its age since it came out";
        EXPECT_TRUE(out[i]->GetSceneObject().IsActiveSelf());
    }
    // After the first item's return but before the spawn at 1.5 s, which may take that same copy
    // out again.
    RunUntil(1.48);
    EXPECT_FALSE(out[0]->GetSceneObject().IsActiveSelf()) << "back in its pool after 1.4 s";
    EXPECT_EQ(&out[0]->GetTransform().GetParent()->GetSceneObject(), &holder) << "parked under the spawner";

    RunUntil(10);
    // The list holds one entry per spawn, with the same copy appearing many times; sorting and
    // dropping repeats leaves the distinct ones. The pointers stay valid because returned items
    // are parked, not destroyed.
    std::vector<SP::TimedPoolable*> copies(out.begin(), out.end());
    std::sort(copies.begin(), copies.end());
    copies.erase(std::unique(copies.begin(), copies.end()), copies.end());
    EXPECT_EQ(copies.size(), 3u) << "at most three out at once, so three copies serve the whole stream";
    // An item goes back on the first frame that passes its life time, so its age can exceed 1.4 s
    // by up to one step.
    for (SP::TimedPoolable* item : copies) EXPECT_LE(item->Age(), 1.4f + kStep);
}

}  // namespace
