// A pick-up adds its value to the persisted resource and saves it at once, taps the haptics once,
// counts only once, and leaves through its own tween when it has one.
#include "game/environment/Collectible.h"
#include "game/environment/Zone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Haptics.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenWorldSystem.h"
#include "framework/resources/ResourceTypes.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Sarvo::Environment::Collectible;

// Serves both as the resource's id and as the settings key, which lets the tests read the saved
// number directly.
constexpr const char* kCoinsKey = "0d6e2b8a-41f7-4c3e-9a15-7be2c4d8f301";

// Sets a field through its reflected reader, for plain values and references alike: any reference
// inside the value resolves to target, which is null unless given.
void SetField(Component& c, const char* field, const Json& value, Object* target = nullptr) {
    struct Refer : ReadContext {
        Object* t;
        explicit Refer(Object* o) : ReadContext("test"), t(o) {}
        Object* ResolveReference(const Json&) override { return t; }
    } refer(target);
    c.GetType().FindField(field)->read(&c, value, refer);
}

class CollectibleTest : public ::testing::Test {
protected:
    // The types are registered before any field is looked up by name, and the settings and haptics
    // are installed before a coin can be collected.
    CollectibleTest() : tweens(world) {
        Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
        Tovik::Sarvo::Environment::RegisterZoneTypes();
        RegisterTweenTypes();
        StoredSettings::SetCurrent(&settings);
        Haptics::SetBackend(&haptics);
        auto resource = std::make_unique<IntResource>();
        resource->SetName("Coins");
        resource->SetKey(Tovik::Framework::ResourceCore::UniqueID(kCoinsKey));
        // The pointer is taken before the move below hands ownership to the world's assets; it
        // stays usable while they hold the resource.
        coins = resource.get();
        world.Assets().Add(std::move(resource), {});
    }
    ~CollectibleTest() override {
        // The destructor body runs before the members are destroyed, so the global pointers are
        // cleared while their targets still exist and none is left dangling for the next test.
        Haptics::SetBackend(nullptr);
        StoredSettings::SetCurrent(nullptr);
    }

    // A coin wired to the resource; `animation` is the JSON of a scale tween on the coin, or null.
    Collectible& MakeCoin(const char* animation, bool destroy = true, bool vibrate = true) {
        SceneObject& o = world.CreateSceneObject("Coin");
        // Inactive until all fields are set, so that a tween that plays by itself does not start
        // half configured.
        o.SetActive(false);
        auto& coin = o.AddComponent<Collectible>();
        SetField(coin, "m_Resource", Json{{"ref", "x"}}, coins);
        SetField(coin, "m_DestroyAfterTouch", destroy);
        SetField(coin, "m_DoVibrate", vibrate);
        if (animation) {
            auto& tween = o.AddComponent<TweenAnimation>();
            const Json fields = Json::parse(animation);
            // Each JSON key is the name of a tween field, so a test states only the fields it
            // cares about.
            for (auto it = fields.begin(); it != fields.end(); ++it) SetField(tween, it.key().c_str(), it.value());
            SetField(coin, "m_CollectAnimation", Json{{"ref", "x"}}, &tween);
        }
        o.SetActive(true);
        object = &o;
        return coin;
    }
    // Counts only vibrations of exactly 50 ms; other recorded haptic calls are left out.
    size_t Taps() const {
        size_t n = 0;
        for (const auto& call : haptics.calls)
            if (call.kind == RecordingHaptics::Kind::Vibrate && call.milliseconds == 50) ++n;
        return n;
    }

    // The folder comes before the settings because their path needs it, and in reverse order the
    // database closes before the folder goes.
    Testing::TempFolder folder{"sarvo-coins"};
    StoredSettings settings{folder.Path() + "/settings.db"};
    RecordingHaptics haptics;
    World world;
    TweenWorldSystem tweens;
    IntResource* coins = nullptr;
    SceneObject* object = nullptr;
};

TEST_F(CollectibleTest, ACoinAddsItsValueSavesAtOnceTapsOnceAndGoes) {
    coins->SetValue(95);
    Collectible& coin = MakeCoin(nullptr);
    // A weak watch on the object: it turns false once the coin is destroyed, whereas the raw
    // pointer would dangle.
    Ref<SceneObject> alive(object);
    coin.Collect();
    // The coin's value is left at its default of 10: 95 + 10 = 105.
    EXPECT_EQ(coins->GetValue(), 105);
    // The fallback of -1 cannot be mistaken for a saved amount.
    EXPECT_EQ(settings.GetInt(kCoinsKey, -1), 105);  // saved before any frame passes
    EXPECT_EQ(Taps(), 1u);
    coin.Collect();  // counted once: no second gain, no second tap
    EXPECT_EQ(coins->GetValue(), 105);
    EXPECT_EQ(Taps(), 1u);
    // Removal is checked after a frame, which is also why the second Collect above still has a
    // live coin to call.
    world.Frame(1.0 / 60);
    EXPECT_FALSE(alive);
}

TEST_F(CollectibleTest, KeptAndSilentPickUpsStillAddTheirValue) {
    // The resource was never set here, so it starts at 0 and ends at 10.
    Collectible& coin = MakeCoin(nullptr, /*destroy=*/false, /*vibrate=*/false);
    Ref<SceneObject> alive(object);
    coin.Collect();
    world.RunFrames(3, 1.0 / 60);
    EXPECT_TRUE(alive);
    EXPECT_EQ(coins->GetValue(), 10);
    EXPECT_EQ(settings.GetInt(kCoinsKey, -1), 10);
    EXPECT_EQ(Taps(), 0u);
}

TEST_F(CollectibleTest, APickUpLeavesThroughItsTweenIncludingTheDelay) {
    // Autoplay is off, so the tween is idle when the coin is collected and Collect is what starts
    // it.
    Collectible& coin = MakeCoin(R"({"m_AnimationType": 4, "m_EndValue": [0, 0, 0], "m_Duration": 0.25,
                                      "m_Delay": 0.1, "m_Ease": 1, "m_AutoPlay": false})");
    Ref<SceneObject> alive(object);
    coin.Collect();
    world.RunFrames(5, 1.0 / 60);  // inside the delay: still whole
    EXPECT_EQ(object->GetTransform().GetLocalScale(), Vector3::One());
    world.RunFrames(9, 1.0 / 60);  // 0.233 s: 0.133 s into the shrink, linear
    ASSERT_TRUE(alive);
    EXPECT_NEAR(object->GetTransform().GetLocalScale().x, 1 - 0.1333f / 0.25f, 0.01f);
    // 24 frames make 0.4 s, past the 0.1 s delay plus the 0.25 s shrink, so the coin must be gone.
    world.RunFrames(10, 1.0 / 60);
    EXPECT_FALSE(alive);
}

TEST_F(CollectibleTest, APickUpWhoseTweenIsAlreadyPlayingStays) {
    // m_AutoPlay is left at its default here, and the frame before Collect gets the tween going on
    // its own.
    Collectible& coin = MakeCoin(R"({"m_AnimationType": 4, "m_EndValue": [0.5, 0.5, 0.5], "m_Duration": 0.2})");
    Ref<SceneObject> alive(object);
    world.Frame(1.0 / 60);
    coin.Collect();
    // Half a second, well past the tween's 0.2 s, so a removal tied to its end would have shown.
    world.RunFrames(30, 1.0 / 60);  // the tween ends without removing the pick-up
    EXPECT_TRUE(alive);
    EXPECT_EQ(coins->GetValue(), 10);
}

}  // namespace
