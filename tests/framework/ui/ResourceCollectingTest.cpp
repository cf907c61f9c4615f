// Resource collecting and the counting meter, from real scene, template and asset files in a
// temporary folder: a HUD canvas with the coin meter, the collector asset with its flier and
// fliers' parent templates. Frames are stepped on the virtual clock (1/60 s).
#include "framework/ui/MultilineText.h"
#include "framework/ui/NumberFormat.h"
#include "framework/ui/ResourceCollectingEvents.h"
#include "framework/ui/ResourceCollector.h"
#include "framework/ui/ResourceMeter.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/TweenWorldSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform.h"
#include "framework/resources/IntResource.h"
#include "testing/AllocationCounter.h"
#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Tovik::Framework::NumberFormat;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Framework::TextUtility::MultilineText;
namespace RC = Tovik::Framework::UI::ResourceCollecting;

// One flier stands for 10 coins, and the flier counts expected in the tests follow from that: a
// gain of 30 makes three. The start delays go up to 0.5 s. The paths have to match the files the
// fixture writes.
const char* const kCollector = R"({"type": "Tovik.Framework.UI.ResourceCollecting.ResourceCollector", "fields": {
  "m_FlyingResources": [{"m_Resource": {"asset": "resources/Coins"}, "m_Flier": {"template": "templates/Flier"},
                         "m_CollectUnit": 10, "m_Meter": {"asset": "resources/CoinMeter"}}],
  "m_MaxFlyDelay": 0.5,
  "m_FliersParentTemplate": {"template": "templates/Fliers"}}})";

// A HUD canvas with the meter (its icon linked for the fliers, its label counting) and a
// listener that keeps the collector loaded with the scene.
std::string HudScene(const std::string& canvasName) {
    // The raw string is closed and reopened around the canvas name, the one difference between the
    // two levels, so a test can tell which scene's canvas was found. The link on CoinIcon ties its
    // transform to the CoinMeter asset, which the collector names as the target. The block's image
    // starts disabled.
    return R"({"objects": [
  {"name": ")" + canvasName + R"(", "components": [{"type": "Engine.UITransform"}, {"type": "Engine.Canvas"}], "children": [
    {"name": "CoinIcon", "position": [300, 500, 0], "components": [{"type": "Engine.UITransform"},
      {"type": "Tovik.Framework.ComponentAssetLinking.Builtins.TransformLink", "fields": {"m_Asset": {"asset": "resources/CoinMeter"}}}]},
    {"name": "CoinText", "components": [{"type": "Engine.UITransform"}, {"type": "Engine.UIText", "id": "label"},
      {"type": "Tovik.Framework.UI.ResourceCollecting.ResourceMeter", "fields": {
        "m_Resource": {"asset": "resources/Coins"}, "m_Collector": {"asset": "resources/Collector"}, "m_Text": {"ref": "label"}}}]},
    {"name": "Block", "components": [{"type": "Engine.UITransform"}, {"type": "Engine.UIImage", "id": "block", "enabled": false},
      {"type": "Tovik.Framework.UI.ResourceCollecting.ResourceCollectorBlock", "fields": {
        "m_ResourceCollector": {"asset": "resources/Collector"}, "m_Block": {"ref": "block"}}}]}]}
]})";
}

// The total before the gain and the size of the gain, as the collector passes them to its
// listeners.
struct Arrival {
    int initial, amount;
};

// Listens to a collector's events and notes each call (and, in `order`, which event it was).
struct Recorder {
    // Tests may add their own entries here, as ArrivalsAddUp does from the caller's callbacks, so
    // that both kinds of call appear in one sequence.
    std::vector<std::string> order;
    std::vector<Arrival> first, any, last;
    int starts = 0;
    // Runs inside the arrival event, after the arrival is noted, so it sees the world exactly as
    // it is at that moment. May be left empty.
    std::function<void()> onAny;
    void Start(IntResource*) { ++starts; }
    void First(IntResource*, int i, int d) { first.push_back({i, d}), order.push_back("event-first"); }
    void Any(IntResource*, int i, int d) {
        any.push_back({i, d}), order.push_back("event-any");
        if (onAny) onAny();
    }
    void Last(IntResource*, int i, int d) { last.push_back({i, d}), order.push_back("event-last"); }
    void Listen(RC::ResourceCollector& c) {
        c.OnStartCollecting.AddListener(SARVO_METHOD(this, Recorder::Start));
        c.OnReachFirstFlier.AddListener(SARVO_METHOD(this, Recorder::First));
        c.OnReachAnyFlier.AddListener(SARVO_METHOD(this, Recorder::Any));
        c.OnReachLastFlier.AddListener(SARVO_METHOD(this, Recorder::Last));
    }
};

class ResourceCollectingTest : public ::testing::Test {
protected:
    // The members are already built when this body runs. Types and files have to be ready before
    // the first Load, not before the world exists.
    ResourceCollectingTest() {
        RegisterCoreTypes();
        RC::RegisterResourceCollectingTypes();
        StoredSettings::SetCurrent(&settings);
        Write("resources/Coins.asset.json", R"({"type": "Tovik.Framework.PrimaryResourceSystem.IntResource"})");
        Write("resources/CoinMeter.asset.json", R"({"type": "Tovik.Framework.ComponentAssetLinking.Builtins.TransformAssetLink"})");
        Write("resources/Collector.asset.json", kCollector);
        // These two durations and the collector's largest delay are repeated as numbers in
        // kFlightFrames; change them together, or the tests stop before the last flier lands.
        Write("templates/Flier.template.json", R"({"name": "Flier", "components": [{"type": "Engine.UITransform"},
          {"type": "Tovik.Framework.UI.ResourceCollecting.FlyingResource", "fields": {"m_ScaleDuration": 0.25, "m_MoveDuration": 0.5}}]})");
        Write("templates/Fliers.template.json", R"({"name": "Fliers", "components": [{"type": "Engine.UITransform"}]})");
        Write("scenes/Level01.scene.json", HudScene("Hud01"));
        Write("scenes/Level02.scene.json", HudScene("Hud02"));
        Write("scenes/Empty.scene.json", R"({"objects": [{"name": "Nothing", "components": []}]})");
    }
    // The body runs before the members are destroyed, so the current settings are cleared while
    // the object is still alive. The time scale is shared by the whole process and one test sets
    // it to 0.
    ~ResourceCollectingTest() override {
        Time::SetTimeScale(1);
        StoredSettings::SetCurrent(nullptr);
    }

    // Makes missing folders first, since a file stream does not. The temporary stream closes the
    // file at the end of the statement, and an existing file is overwritten.
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path full = std::filesystem::path(folder.Path()) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    // Loads a scene and looks the two assets up again. It returns void because the ASSERT macros
    // contain a plain return.
    void Load(const std::string& scene) {
        ASSERT_TRUE(scenes.LoadSceneNow(scene));
        collector = dynamic_cast<RC::ResourceCollector*>(world.Assets().Find("resources/Collector"));
        coins = dynamic_cast<IntResource*>(world.Assets().Find("resources/Coins"));
        ASSERT_NE(collector, nullptr);
        // Kept over scenes that do not refer to it, as a game's collectibles would keep it.
        collector->SetKeepLoaded(true);
        coins->SetKeepLoaded(true);
        ASSERT_NE(coins, nullptr);
    }
    // Compares the whole name, so the fliers' parent, named "Fliers", is not counted.
    size_t FlierCount() {
        size_t count = 0;
        world.ForEachSceneObject([&](SceneObject& o) { count += o.GetName() == "Flier" ? 1 : 0; });
        return count;
    }
    std::string MeterText() {
        SceneObject* text = world.Find("CoinText");
        // A missing meter gives a text that no number formats to, so a comparison fails with a
        // readable message instead of a null access.
        return text ? text->GetComponent<UIText>()->GetText() : std::string("(no meter)");
    }
    // Longest flight: the largest start delay, the grow-in and the flight, with a frame to spare.
    static constexpr int kFlightFrames = static_cast<int>((0.5 + 0.25 + 0.5) * 60) + 2;

    // The order of these members matters. The settings and the store take their paths from the
    // folder, and the store, scenes and tweens hold on to the world. Destruction runs the other
    // way round, so whatever uses the folder or the world is gone before it.
    Testing::TempFolder folder{"sarvo-collect"};
    StoredSettings settings{folder.Path() + "/settings.db"};
    LogCapture log;
    World world;
    AssetStore store{world, folder.Path()};
    SceneManager scenes{world, store};
    TweenWorldSystem tweens{world};
    // Not owned here. Both are null until Load has run.
    RC::ResourceCollector* collector = nullptr;
    IntResource* coins = nullptr;
};


struct DivideCase {
    int amount, fliers;
};

class ArrivalsAddUp : public ResourceCollectingTest, public ::testing::WithParamInterface<DivideCase> {};

TEST_P(ArrivalsAddUp, EachArrivalReportsItsShareAndTheSharesMakeTheGain) {
    const DivideCase c = GetParam();
    Load("scenes/Level01");
    Recorder events;
    events.Listen(*collector);
    std::vector<std::string>& order = events.order;
    // The arguments are the resource, its total before the gain, and the gain. The three callbacks
    // write into the recorder's list, next to the entries of the collector's own events.
    collector->Collect(
        coins, 100, c.amount, [&](IntResource*, int, int) { order.push_back("caller-first"); },
        [&](IntResource*, int, int) { order.push_back("caller-any"); }, [&](IntResource*, int, int) { order.push_back("caller-last"); });
    // The fliers exist as soon as Collect returns, before any frame has run.
    EXPECT_EQ(FlierCount(), static_cast<size_t>(c.fliers));
    // The longest flight is 0.5 + 0.25 + 0.5 = 1.25 s, or 75 frames at 60 per second; with two to
    // spare this runs 77.
    world.RunFrames(kFlightFrames);

    // A flier is destroyed at the end of the frame it arrives in, so one more frame is run before
    // they are counted.
    world.RunFrames(1);
    EXPECT_EQ(FlierCount(), 0u) << "fliers destroy themselves on arrival";
    const std::vector<Arrival>& any = events.any;
    ASSERT_EQ(any.size(), static_cast<size_t>(c.fliers));
    int sum = 0;
    for (size_t k = 0; k < any.size(); ++k) {
        // Each arrival reports the total just before its own share. A gain of 25 on top of 100
        // arrives as 100 + 10, 110 + 10 and 120 + 5.
        EXPECT_EQ(any[k].initial, 100 + static_cast<int>(k) * 10) << "arrival " << k;
        sum += any[k].amount;
    }
    // The last flier carries the remainder: 101 is ten shares of 10 and one of 1, and a gain of 7
    // is a single share of 7.
    EXPECT_EQ(sum, c.amount);
    ASSERT_EQ(events.first.size(), 1u);
    ASSERT_EQ(events.last.size(), 1u);
    // The first and last events describe the whole collection, with its starting total and full
    // gain, not the share of the flier that set them off.
    EXPECT_EQ(events.first[0].initial, 100);
    EXPECT_EQ(events.first[0].amount, c.amount);
    EXPECT_EQ(events.last[0].initial, 100);
    EXPECT_EQ(events.last[0].amount, c.amount);
    EXPECT_EQ(events.starts, 1);
    // Makes the fixed indices below valid. A single flier gives six entries, since its arrival is
    // first, any and last at once. At each stage the caller's callback runs before the event.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "caller-first");
    EXPECT_EQ(order[1], "event-first");
    EXPECT_EQ(order[2], "caller-any");
    EXPECT_EQ(order[3], "event-any");
    EXPECT_EQ(order[order.size() - 2], "caller-last");
    EXPECT_EQ(order.back(), "event-last");
}

// The number of fliers is the gain divided by 10, rounded up.
INSTANTIATE_TEST_SUITE_P(Gains, ArrivalsAddUp,
                         ::testing::Values(DivideCase{25, 3}, DivideCase{30, 3}, DivideCase{10, 1}, DivideCase{7, 1},
                                           DivideCase{1, 1}, DivideCase{101, 11}));

TEST_F(ResourceCollectingTest, NothingIsCollectedWithoutAGainAFlyInfoOrACanvas) {
    Load("scenes/Level01");
    Recorder events;
    events.Listen(*collector);
    // This resource has no entry in the collector's m_FlyingResources, so a positive gain of it
    // starts nothing.
    IntResource& other = world.Assets().Create<IntResource>("Gems");
    collector->Collect(coins, 100, 0);
    collector->Collect(coins, 100, -5);
    collector->Collect(&other, 0, 50);
    world.RunFrames(kFlightFrames);
    EXPECT_EQ(events.starts, 0);
    EXPECT_TRUE(events.order.empty());

    // This scene has no canvas to hold the fliers. The collector survives the change because Load
    // keeps it loaded, and the same recorder is still listening.
    Load("scenes/Empty");
    EXPECT_EQ(collector->FlyinResourcesParent(), nullptr);
    collector->Collect(coins, 100, 30);
    world.RunFrames(kFlightFrames);
    EXPECT_EQ(events.starts, 0);
    EXPECT_TRUE(events.order.empty());
    EXPECT_EQ(FlierCount(), 0u);
}

TEST_F(ResourceCollectingTest, FliersRunOnRealTimeAndReachTheMeterWhileTheGameIsPaused) {
    Load("scenes/Level01");
    const Vector3 meter = world.Find("CoinIcon")->GetTransform().GetPosition();
    int onTheMeter = 0, arrivals = 0;
    Recorder events;
    events.Listen(*collector);
    events.onAny = [&] {
        // The arriving flier goes at the end of the frame: it is still there, on the meter.
        ++arrivals;
        bool found = false;
        world.ForEachSceneObject([&](SceneObject& o) {
            const Vector3 d = o.GetTransform().GetPosition() - meter;
            // The three distances are added up, so a flier has to be within a thousandth of a unit
            // of the icon over all axes together.
            found = found || (o.GetName() == "Flier" && std::abs(d.x) + std::abs(d.y) + std::abs(d.z) < 1e-3f);
        });
        onTheMeter += found ? 1 : 0;
    };
    // With game time stopped, the delays, the grow-in and the flight can finish only if they run
    // on unscaled time.
    Time::SetTimeScale(0);
    collector->Collect(coins, 0, 40);
    world.RunFrames(kFlightFrames);
    EXPECT_EQ(events.last.size(), 1u);
    EXPECT_EQ(arrivals, 4);
    // Equal to the number of arrivals, so at each one a flier was found on the icon: none arrived
    // early or had already been destroyed.
    EXPECT_EQ(onTheMeter, 4);
    world.RunFrames(1);
    EXPECT_EQ(FlierCount(), 0u);
    EXPECT_EQ(Time::Elapsed(), 0.0f) << "game time stood still";
}

TEST_F(ResourceCollectingTest, TheCollectorFindsTheNewCanvasAfterEverySceneLoad) {
    Load("scenes/Level01");
    UITransform* first = collector->FlyinResourcesParent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSceneObject().GetParent()->GetName(), "Hud01");
    // The first parent belongs to the scene being replaced, so its pointer is not used after this
    // load.
    Load("scenes/Level02");
    UITransform* second = collector->FlyinResourcesParent();
    ASSERT_NE(second, nullptr);
    const SceneObject& hud = *second->GetSceneObject().GetParent();
    EXPECT_EQ(hud.GetName(), "Hud02");
    EXPECT_EQ(second->GetSceneObject().GetSiblingIndex(), hud.ChildCount() - 1) << "drawn over the canvas's other children";
    // Anchors from (0, 0) to (1, 1) tie the parent to the full area of the canvas, whatever its
    // size.
    EXPECT_EQ(second->GetAnchorMin(), Vector2(0, 0));
    EXPECT_EQ(second->GetAnchorMax(), Vector2(1, 1));

    Recorder events;
    events.Listen(*collector);
    collector->Collect(coins, 0, 20);
    EXPECT_EQ(FlierCount(), 2u);
    world.RunFrames(kFlightFrames);
    EXPECT_EQ(events.last.size(), 1u);
    EXPECT_EQ(events.any.size(), 2u);
}

TEST_F(ResourceCollectingTest, TheBlockIsShownFromTheStartOfACollectionToItsLastArrival) {
    Load("scenes/Level01");
    UIGraphic* block = world.Find("Block")->GetComponent<UIGraphic>();
    EXPECT_FALSE(block->IsEnabled());
    collector->Collect(coins, 0, 30);
    // No frame has run since Collect, so the block is shown by the call itself and covers the
    // start delay too.
    EXPECT_TRUE(block->IsEnabled());
    world.RunFrames(kFlightFrames);
    EXPECT_FALSE(block->IsEnabled());
}

TEST_F(ResourceCollectingTest, TheMeterCountsUpAndShowsTheFinalTotalOfQueuedGains) {
    Load("scenes/Level01");
    coins->SetValue(100);
    EXPECT_EQ(MeterText(), "100");
    // Collect comes before the new value is set. It marks the meter as collecting, and that holds
    // the label at 100; the other way round, the idle meter would show 130 at once.
    collector->Collect(coins, 100, 30);
    coins->SetValue(130);
    EXPECT_EQ(MeterText(), "100") << "a change after the start waits for the count-up";
    // Frames until the first arrival, then a second gain while the first one counts.
    int frames = 0;
    Recorder events;
    events.Listen(*collector);
    // The frame limit keeps the loop from running forever if no flier arrives; the assertion after
    // it then reports that.
    while (events.first.empty() && frames < kFlightFrames) {
        world.RunFrames(1);
        ++frames;
    }
    ASSERT_EQ(events.first.size(), 1u);
    world.RunFrames(10);
    collector->Collect(coins, 130, 1025);
    coins->SetValue(1155);
    std::vector<std::string> shown;
    // Six seconds leave room for the rest of the first count-up, the flight of the second gain and
    // its count-up.
    for (int f = 0; f < 6 * 60; ++f) {
        world.RunFrames(1);
        // A text is stored only when it differs from the one before. The final total appearing
        // once in the list therefore means that the label reached it and never left it.
        if (shown.empty() || shown.back() != MeterText()) shown.push_back(MeterText());
    }
    EXPECT_EQ(MeterText(), "1,155");
    EXPECT_GT(shown.size(), 3u) << "the meter counted rather than jumped";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "1,155"), 1) << "and never went back";
}

TEST_F(ResourceCollectingTest, QueuedGainsCountOneAfterAnotherAndOverdueOnesAreAddedAtOnce) {
    Load("scenes/Level01");
    RC::ResourceMeter* meter = world.Find("CoinText")->GetComponent<RC::ResourceMeter>();
    // The flier template's start delays spread over 2 s: each count-up lasts that long.
    ASSERT_FLOAT_EQ(meter->NormalCollectDuration(), 2.0f);
    coins->SetValue(0);
    // The two calls are made by hand, with no fliers, so the test decides the exact time of each
    // gain. Marking comes first, as it does in a real collection.
    meter->CheckToMarkCollecting(coins);
    meter->CheckResourceCollectStart(coins, 0, 100);
    world.RunFrames(30);
    meter->CheckResourceCollectStart(coins, 100, 10);  // waits 1.5 s: counts for the rest
    meter->CheckResourceCollectStart(coins, 110, 20);  // waits 3.5 s: overdue
    world.RunFrames(60);
    // The totals here stay below 1000, where the label is plain digits. std::stoi would stop at
    // the comma of "1,155" and return 1.
    const int halfway = std::stoi(MeterText());
    // 1.5 s have passed since the first gain, so its count-up of 2 s is still under way.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    world.RunFrames(60);  // 2.5 s: the first count-up is over, the second one counts from its end
    const int second = std::stoi(MeterText());
    EXPECT_GT(second, 100);
    EXPECT_LT(second, 110);
    world.RunFrames(60);
    // 3.5 s in, the second count-up is still running and nothing of the overdue 20 has been added.
    EXPECT_LT(std::stoi(MeterText()), 110);
    world.RunFrames(45);
    // 4.25 s in. The resource itself has stayed at 0 all along, so 130 is the sum of the gains 100
    // + 10 + 20 and was not read from it.
    EXPECT_EQ(MeterText(), "130") << "the overdue gain came at once after the second count-up";
    EXPECT_FALSE(meter->IsCollecting());
    coins->SetValue(131);
    EXPECT_EQ(MeterText(), "131") << "idle again, the label follows the resource";
}

TEST_F(ResourceCollectingTest, AnIdleMeterShowsTheResourceThroughTheFormatter) {
    Load("scenes/Level01");
    // The texts are written out, not computed with FormatHuge, so a change in the formatter shows
    // up here as well as one in the meter. No frame runs between setting a value and reading the
    // label.
    const std::pair<int, const char*> cases[] = {{7, "7"},         {999, "999"},       {1000, "1,000"},        {9999, "9,999"},
                                                 {10000, "10K"},   {12345, "12.3K"},   {99960, "100K"},        {123456, "123K"},
                                                 {5678901, "5,678K"}, {45000000, "45M"}, {1200000000, "1,200M"}, {-12345, "-12.3K"}};
    for (const auto& [value, text] : cases) {
        coins->SetValue(value);
        EXPECT_EQ(MeterText(), text) << value;
    }
}

TEST_F(ResourceCollectingTest, SteadyFlyingAllocatesNothingOnceThePoolsAreWarm) {
#if defined(SARVO_UNDER_ASAN)
    GTEST_SKIP() << "under AddressSanitizer the allocator is replaced";
#endif
    Load("scenes/Level01");
    // A larger warm-up grows the engine's lists past what five coins waking together need.
    for (int round = 0; round < 3; ++round) {
        // The two calls put 40 fliers in the air at once, against five in the measured part. Each
        // round lands them before the next begins. No recorder listens in this test, because its
        // vectors would allocate.
        collector->Collect(coins, 0, 200);
        collector->Collect(coins, 200, 200);
        world.RunFrames(kFlightFrames);
    }
    // Creating the five fliers and running their first frame stay outside the measured stretch.
    collector->Collect(coins, 200, 50);
    world.RunFrames(1);
    // Until the first arrival (at 0.75 s at the earliest) the coins wait, grow in and fly.
    const uint64_t before = Bench::AllocationCount();
    // With the frame already run this makes 44 frames, about 0.733 s; the earliest arrival is at
    // 45 frames, so the five fliers are still there afterwards.
    world.RunFrames(43);
    EXPECT_EQ(Bench::AllocationCount() - before, 0u) << "allocations while five coins grew in and flew";
    EXPECT_EQ(FlierCount(), 5u);
    const uint64_t flying = Bench::AllocationCount();
    // The remaining 34 frames cover the arrivals and the removal of the fliers, which must not
    // allocate either.
    world.RunFrames(kFlightFrames - 43);
    EXPECT_EQ(Bench::AllocationCount() - flying, 0u) << "allocations while the coins arrived";
    EXPECT_EQ(FlierCount(), 0u);
}

// The row is the largest number of characters in a line, not counting the space that ends it: "ab
// cd" fits a row of 5 although the result has six characters.
struct WrapCase {
    const char* input;
    int row;
    const char* expected;
};

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, LinesEndWithASpaceAndLongWordsAreCut) {
    const WrapCase c = GetParam();
    EXPECT_EQ(MultilineText::SplitLineToMultiline(c.input, c.row), c.expected);
}

// A word that no longer fits starts a new line, and one longer than the row is cut: "abcdefgh" in
// rows of 3 gives "abc", "def" and "gh". Two spaces in a row are both kept. Empty input stays
// empty and gets no closing space.
INSTANTIATE_TEST_SUITE_P(Cases, WordWrap,
                         ::testing::Values(WrapCase{"", 5, ""}, WrapCase{"ab cd", 5, "ab cd "},
                                           WrapCase{"hello world", 5, "hello \nworld "},
                                           WrapCase{"abcdefgh", 3, "abc \ndef \ngh "}, WrapCase{"a  b", 3, "a  \nb "},
                                           WrapCase{"one two three", 8, "one two \nthree "}));

}  // namespace

namespace {

// Canvases of a scene, each "name mode order" (mode: overlay, camera or world), and the one the
// collector puts its fliers over.
struct CanvasCase {
    const char* name;
    std::vector<std::string> canvases;
    const char* picked;
};

class CanvasRanking : public ResourceCollectingTest, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(CanvasRanking, TheFliersGoOverTheTopScreenCanvas) {
    // The keeper refers to the collector so that it is loaded with a scene that has no HUD. The
    // camera is there for the canvases in camera mode to refer to.
    std::string objects = R"({"name": "Eye", "components": [{"type": "Engine.Camera", "id": "eye"}]},
      {"name": "Keeper", "components": [{"type": "Tovik.Framework.UI.ResourceCollecting.ResourceCollectorBlock",
        "fields": {"m_ResourceCollector": {"asset": "resources/Collector"}}}]})";
    for (const std::string& entry : GetParam().canvases) {
        std::istringstream in(entry);
        std::string name, mode;
        int order = 0;
        in >> name >> mode >> order;
        // Any word other than "overlay" and "camera" counts as world.
        const int renderMode = mode == "overlay" ? 0 : mode == "camera" ? 1 : 2;
        // The leading comma is valid because the list already holds the camera and the keeper.
        objects += R"(, {"name": ")" + name + R"(", "components": [{"type": "Engine.UITransform"}, {"type": "Engine.Canvas",
          "fields": {"m_RenderMode": )" + std::to_string(renderMode) + R"(, "m_SortingOrder": )" + std::to_string(order) +
                   (renderMode == 1 ? R"(, "m_WorldCamera": {"ref": "eye"})" : "") + "}}]}";
    }
    Write("scenes/Canvases.scene.json", R"({"objects": [)" + objects + "]}");
    Load("scenes/Canvases");
    UITransform* parent = collector->FlyinResourcesParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetSceneObject().GetParent()->GetName(), GetParam().picked);
}

// The mode decides first: overlay, then camera, then world, so an overlay of order 0 beats a
// camera canvas of order 9. Within overlay or camera the higher order wins, and tied overlays go
// to the later one. Among world canvases the order is ignored: W1 with 0 is picked over W2 with 5.
INSTANTIATE_TEST_SUITE_P(
    Scenes, CanvasRanking,
    ::testing::Values(CanvasCase{"OverlayOverAHigherCamera", {"Cam camera 9", "Over overlay 0"}, "Over"},
                      CanvasCase{"HighestOverlay", {"A overlay 3", "B overlay 1"}, "A"},
                      CanvasCase{"TiedOverlaysToTheLater", {"A overlay 2", "B overlay 2"}, "B"},
                      CanvasCase{"HighestCamera", {"A camera 1", "B camera 4", "C camera 2"}, "B"},
                      CanvasCase{"CameraOverWorld", {"W world 9", "Cam camera 0"}, "Cam"},
                      CanvasCase{"FirstWorldWhenNoScreenCanvas", {"W1 world 0", "W2 world 5"}, "W1"}),
    Testing::ByName());

// What a ResourceCollectingEvents passed on.
struct Heard {
    int starts = 0;
    std::vector<int> first, each, last;
    void Start() { ++starts; }
    void First(int amount) { first.push_back(amount); }
    void Each(int amount) { each.push_back(amount); }
    void Last(int amount) { last.push_back(amount); }
    // Keeps amounts alone, since these events pass on neither the resource nor the total before
    // the gain.
    void Listen(RC::ResourceCollectingEvents& e) {
        e.OnStartCollecting.AddListener(SARVO_METHOD(this, Heard::Start));
        e.OnReachFirstResource.AddListener(SARVO_METHOD(this, Heard::First));
        e.OnReachEachResource.AddListener(SARVO_METHOD(this, Heard::Each));
        e.OnReachLastResource.AddListener(SARVO_METHOD(this, Heard::Last));
    }
};

TEST_F(ResourceCollectingTest, CollectingEventsPassOnTheirOwnResourcesCollectionsOnly) {
    // Written before the load, because the scene below refers to it.
    Write("resources/Gems.asset.json", R"({"type": "Tovik.Framework.PrimaryResourceSystem.IntResource"})");
    Write("scenes/Events.scene.json", R"({"objects": [
  {"name": "Hud", "components": [{"type": "Engine.UITransform"}, {"type": "Engine.Canvas"}], "children": [
    {"name": "CoinIcon", "components": [{"type": "Engine.UITransform"},
      {"type": "Tovik.Framework.ComponentAssetLinking.Builtins.TransformLink", "fields": {"m_Asset": {"asset": "resources/CoinMeter"}}}]}]},
  {"name": "CoinEvents", "components": [{"type": "Tovik.Framework.UI.ResourceCollecting.ResourceCollectingEvents",
    "fields": {"m_ResourceCollector": {"asset": "resources/Collector"}, "m_Resource": {"asset": "resources/Coins"}}}]},
  {"name": "GemEvents", "components": [{"type": "Tovik.Framework.UI.ResourceCollecting.ResourceCollectingEvents",
    "fields": {"m_ResourceCollector": {"asset": "resources/Collector"}, "m_Resource": {"asset": "resources/Gems"}}}]}
]})");
    Load("scenes/Events");
    Heard coinsHeard, gemsHeard;
    // Both components listen to the same collector and differ only in their resource, so silence
    // on the gem side shows the filter at work.
    coinsHeard.Listen(*world.Find("CoinEvents")->GetComponent<RC::ResourceCollectingEvents>());
    gemsHeard.Listen(*world.Find("GemEvents")->GetComponent<RC::ResourceCollectingEvents>());

    collector->Collect(coins, 40, 25);
    EXPECT_EQ(coinsHeard.starts, 1);
    world.RunFrames(kFlightFrames);
    EXPECT_EQ(coinsHeard.first, std::vector<int>({25}));
    // A gain of 25 makes three fliers, which pass on their own shares, while first and last pass
    // on the full 25.
    EXPECT_EQ(coinsHeard.each, std::vector<int>({10, 10, 5}));
    EXPECT_EQ(coinsHeard.last, std::vector<int>({25}));
    EXPECT_EQ(gemsHeard.starts, 0);
    EXPECT_TRUE(gemsHeard.first.empty() && gemsHeard.each.empty() && gemsHeard.last.empty());

    // Disabled, it passes nothing on.
    world.Find("CoinEvents")->SetActive(false);
    // This collection would add one start and one share of 10, so counts still at 1 and 3 show
    // that neither was passed on.
    collector->Collect(coins, 65, 10);
    world.RunFrames(kFlightFrames);
    EXPECT_EQ(coinsHeard.starts, 1);
    EXPECT_EQ(coinsHeard.each.size(), 3u);
}

}  // namespace

namespace {

// Fliers unloaded with their scene take their collection with them: it raises nothing more and
// holds nothing (under the leak checker, a collection that kept itself alive fails this test),
// and the next collection runs whole.
TEST_F(ResourceCollectingTest, ACollectionCutShortByASceneLoadEndsQuietlyAndTheNextRunsWhole) {
    Load("scenes/Level01");
    Recorder events;
    events.Listen(*collector);
    collector->Collect(coins, 0, 30);
    // Ten frames are about 0.17 s, well before the earliest arrival at 0.75 s, so the scene goes
    // while the whole collection is under way.
    world.RunFrames(10);
    Load("scenes/Level02");
    EXPECT_EQ(FlierCount(), 0u) << "the fliers went with the first scene";
    // As long as a full flight would have taken, so that a late event from the lost fliers would
    // have come by now.
    world.RunFrames(kFlightFrames);
    EXPECT_TRUE(events.any.empty());
    EXPECT_TRUE(events.last.empty());

    collector->Collect(coins, 30, 20);
    world.RunFrames(kFlightFrames);
    // The recorder has listened since the first collection, so a single last event, with a
    // starting total of 30, belongs to the second one alone.
    ASSERT_EQ(events.last.size(), 1u);
    EXPECT_EQ(events.last[0].initial, 30);
    EXPECT_EQ(events.any.size(), 2u);
}

}  // namespace

namespace {

// A later pick-up's flier may land first: the label counts up only, to the resource's total.
TEST_F(ResourceCollectingTest, GainsLandingOutOfOrderCountUpToTheTotalAndNoFurther) {
    Load("scenes/Level01");
    RC::ResourceMeter* meter = world.Find("CoinText")->GetComponent<RC::ResourceMeter>();
    // The resource stays at 24 for the whole test, so the final 28 comes from the four gains of 1.
    coins->SetValue(24);
    meter->CheckToMarkCollecting(coins);
    meter->CheckResourceCollectStart(coins, 26, 1);  // the fourth pick-up lands first
    world.RunFrames(5);
    // These gains begin at 24 and 25, below the 27 that the first one counts to. Counting from
    // their own starting totals would pull the label back down.
    meter->CheckResourceCollectStart(coins, 24, 1);  // then the others, while it counts
    meter->CheckResourceCollectStart(coins, 25, 1);
    world.RunFrames(30);
    meter->CheckResourceCollectStart(coins, 27, 1);
    std::vector<int> shown;
    // Eight seconds are enough for four count-ups of 2 s each, one after another.
    for (int f = 0; f < 8 * 60; ++f) {
        world.RunFrames(1);
        const int now = std::stoi(MeterText());
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown.back(), 28);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the label counted down";
    EXPECT_FALSE(meter->IsCollecting());
}

}  // namespace
