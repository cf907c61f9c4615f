// A loose brick's impact sound on real Bullet: heard on the first contact, then at most once per
// cooldown however often the brick bounces; a brick of a standing (kinematic) wall is silent.
#include "game/environment/BrickObject.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/presentation/AudioSourcePool.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Tovik::Framework::Audio::AudioSourcePool;
using Tovik::Framework::Audio::RandomAudioAction;
using Tovik::Sarvo::Environment::BrickObject;

// Answers the reference look-ups of one field read from a prepared list: the first look-up gets
// targets[0], the second targets[1], whatever the JSON says. The position is not reset, so each
// read takes a new instance, and asking for more references than were given throws from at().
struct BrickRefer : ReadContext {
    std::vector<Object*> targets;
    size_t next = 0;
    explicit BrickRefer(std::vector<Object*> t) : ReadContext("test"), targets(std::move(t)) {}
    Object* ResolveReference(const Json&) override { return targets.at(next++); }
};

// Writes a private reference field through the type's reflected reader. The "x" only gives the
// JSON the shape of a reference, since BrickRefer ignores it. The field name must be registered
// before this is called.
void SetRef(Object& o, const char* field, Object* target) {
    BrickRefer refer({target});
    o.GetType().FindField(field)->read(&o, Json{{"ref", "x"}}, refer);
}

// The floor throws back up whatever lands on it, so a brick bounces again and again.
class Bouncer final : public Component {
public:
    // With gravity near 9.8, a launch at 2 comes down after about 2 * 2 / 9.8 = 0.41 s, so some
    // impacts fall inside a cooldown of 0.5 s.
    float speed = 2;

protected:
    void OnContactEnter(const Contact& contact) override {
        // The velocity is replaced, not added to, so every bounce leaves equally fast however hard
        // the landing was.
        if (contact.otherRigidbody) contact.otherRigidbody->SetVelocity(Vector3(0, speed, 0));
    }
};

// Notes the game time of every contact its object has and whether it was heard (a sound began
// with it: the brick's own handler runs first).
class ContactLog final : public Component {
public:
    // Must be set before the first contact, because calling an empty std::function throws.
    std::function<size_t()> sounds;
    std::vector<float> times;
    // A subset of times, taken from the same clock, so the test can match entries with exact
    // equality.
    std::vector<float> heard;

protected:
    void OnContactEnter(const Contact&) override {
        times.push_back(Time::Elapsed());
        // A rise since the previous contact means this one was heard: counts of 1, 1, 2 over three
        // contacts mark the first and the third.
        const size_t now = sounds();
        if (now > m_Sounds) heard.push_back(Time::Elapsed());
        m_Sounds = now;
    }

private:
    size_t m_Sounds = 0;
};

class BrickObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        Tovik::Sarvo::Environment::RegisterBrickTypes();
        // The pool makes a new source for every sound while the earlier ones still play, so its
        // sources count the sounds.
        SceneObject& host = world.CreateSceneObject("Audio Source Pool");
        // The host stays inactive until m_Template is set, so the pool does not come alive without
        // its template.
        host.SetActive(false);
        SceneObject& prototype = host.CreateChild("Source Template");
        prototype.SetActive(false);
        prototype.AddComponent<AudioSource>().SetPlayOnStart(false);
        auto& pool = host.AddComponent<AudioSourcePool>();
        SetRef(pool, "m_Template", prototype.GetComponent<AudioSource>());
        host.SetActive(true);
        // Ten seconds of mono sound at 8000 samples a second, long enough to keep sources busy so
        // that they are not reused and the count stays true.
        std::vector<float> samples(8000 * 10, 0.1f);
        clip = &AudioClip::Create(world, "Impact", samples, 1, 8000);

        SceneObject& floor = world.CreateSceneObject("Floor");
        // Half the height of 1 below zero, which puts the floor's top at y = 0.
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vector3(20, 1, 20));
        bouncer = &floor.AddComponent<Bouncer>();
    }

    // Builds a brick and, on an object of its own, the audio action it plays. Both objects are
    // wired while inactive and activated last, so their components start with the fields filled
    // in.
    BrickObject& Brick(const char* name, Vector3 at, bool kinematic, float cooldown) {
        SceneObject& sounds = world.CreateSceneObject(std::string(name) + " Sounds");
        sounds.SetActive(false);
        auto& action = sounds.AddComponent<RandomAudioAction>();
        BrickRefer refer({clip});
        // One array element means one look-up, and a random choice among one clip is predictable.
        action.GetType().FindField("m_Clips")->read(&action, Json::array({Json{{"ref", "impact"}}}), refer);
        sounds.SetActive(true);

        SceneObject& brick = world.CreateSceneObject(name);
        brick.SetActive(false);
        brick.GetTransform().SetPosition(at);
        brick.AddComponent<Rigidbody>().SetKinematic(kinematic);
        brick.AddComponent<BoxCollider>().SetSize(Vector3(0.4f, 0.2f, 0.2f));
        auto& component = brick.AddComponent<BrickObject>();
        SetRef(component, "m_AudioAction", &action);
        // The cooldown is a plain number with no reference to resolve, so the base context is
        // enough.
        ReadContext context("test");
        component.GetType().FindField("m_CooldownTime")->read(&component, cooldown, context);
        brick.SetActive(true);
        return component;
    }

    size_t Sounds() {
        std::vector<AudioSource*> sources;
        // The true includes inactive objects. The template is inactive and must be found for the
        // subtraction below to hold: with no sound yet, 1 - 1 = 0.
        AudioSourcePool::Instance()->GetSceneObject().GetComponentsInChildren(sources, true);
        return sources.size() - 1;  // less the template
    }

    // Declared before the systems that are built on it, and so destroyed after them.
    World world;
    PhysicsSystem physics{world};
    AudioSystem audio{world, AudioSystemOptions{false, 64, 256}};
    AudioClip* clip = nullptr;
    Bouncer* bouncer = nullptr;
};

TEST_F(BrickObjectTest, ABouncingBrickPlaysOnItsFirstImpactThenAtMostOncePerCooldown) {
    const float cooldown = 0.5f;
    // The brick is 0.2 high, so its underside starts 0.5 above the floor and the first contact
    // comes from a real fall.
    BrickObject& brick = Brick("Brick", Vector3(0, 0.6f, 0), false, cooldown);
    // Added after BrickObject, whose handler has to run first for the log to see a sound begun by
    // the same contact.
    auto& contacts = brick.GetSceneObject().AddComponent<ContactLog>();
    contacts.sounds = [this] { return Sounds(); };
    world.RunFrames(180);
    const std::vector<float>& played = contacts.heard;
    // Also fails if one contact starts two sounds, since the log notes that contact once.
    EXPECT_EQ(Sounds(), played.size()) << "a sound began without an impact";
    ASSERT_GE(contacts.times.size(), 5u) << "the brick should bounce several times";
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), contacts.times.front());  // the first impact is heard
    EXPECT_LT(played.size(), contacts.times.size());
    // The small allowance covers float rounding in the subtraction.
    for (size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i] - played[i - 1], cooldown - 1e-4f) << i;
    // Every impact is heard unless one was heard less than a cooldown before it.
    size_t next = 0;
    // Walks the impacts with next pointing at the first heard one not yet matched. With impacts at
    // 0.3, 0.7 and 1.1, the first is heard, the second comes 0.4 later and may be silent, and the
    // third, 0.8 after the first, must be heard.
    for (float t : contacts.times) {
        if (next < played.size() && played[next] == t) {
            ++next;
            continue;
        }
        // Protects played[next - 1] below: a silent impact before any heard one has no cooldown to
        // excuse it.
        ASSERT_GT(next, 0u);
        EXPECT_LT(t - played[next - 1], cooldown) << "an impact at " << t << " went unheard";
    }
    EXPECT_EQ(next, played.size());
}

TEST_F(BrickObjectTest, ABrickOfAStandingWallIsSilentWhenSomethingHitsIt) {
    // The floor must not throw the box about if it slides off the brick.
    bouncer->speed = 0;
    // At y = 0.1 the brick, 0.2 high, rests exactly on the floor.
    BrickObject& brick = Brick("Wall Brick", Vector3(0, 0.1f, 0), true, 0.1f);
    auto& contacts = brick.GetSceneObject().AddComponent<ContactLog>();
    contacts.sounds = [this] { return Sounds(); };
    SceneObject& box = world.CreateSceneObject("Falling Box");
    box.GetTransform().SetPosition(Vector3(0, 1, 0));
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 0.3f, 0.3f));
    world.RunFrames(60);
    // Proves that the hit reached the brick, so the silence is not just a missed contact.
    EXPECT_FALSE(contacts.times.empty());
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(BrickObjectTest, TheGamesBrickSoundsPlayOneOfTheThreeImpacts) {
    AssetStore store(world, SARVO_SOURCE_DIR "/assets");
    SceneObject* prototype = store.LoadTemplate("templates/track/BrickSounds");
    ASSERT_NE(prototype, nullptr);
    auto* sounds = Instantiate(*prototype).GetComponent<RandomAudioAction>();
    ASSERT_NE(sounds, nullptr);
    std::set<std::string> heard;
    // If the three clips are drawn evenly and independently, 30 plays miss one of them about 3 *
    // (2/3)^30 of the time, roughly 1 in 60000.
    for (int i = 0; i < 30; ++i) {
        sounds->PlayRandom();
        std::vector<AudioSource*> sources;
        AudioSourcePool::Instance()->GetSceneObject().GetComponentsInChildren(sources, true);
        // Names are gathered after every play, because a source that is reused later would no
        // longer show its earlier clip. Sources without a clip are skipped.
        for (AudioSource* s : sources)
            if (s->GetClip() && s->GetClip() != clip) heard.insert(s->GetClip()->GetName());
        world.RunFrames(30);
    }
    // Set equality fails on a missing impact as well as on an unexpected extra clip.
    EXPECT_EQ(heard, (std::set<std::string>{"BrickImpact1", "BrickImpact2", "BrickImpact3"}));
}

}  // namespace
