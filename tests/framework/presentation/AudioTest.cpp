// The sound layer on the virtual clock: lent sources returned when their sound ends, fades, loops,
// the actions, the music changer and the master volume resource.
#include "framework/presentation/AudioAction.h"
#include "framework/presentation/AudioSourcePool.h"
#include "framework/presentation/AudioTypes.h"
#include "framework/presentation/AudioVolumeResource.h"
#include "framework/presentation/MusicChanger.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Engine;
using namespace Tovik::Framework::Audio;

// Step of the virtual clock in seconds. The end of a sound is noticed in a frame, so the tests
// allow a time to be off by one step, plus 1e-9 for rounding.
constexpr double Frame = 1.0 / 60.0;

// Reads a reference field as if a file named `target`.
struct Refer : ReadContext {
    // Handed out in order, one for each reference the field's reader resolves.
    std::vector<Object*> targets;
    size_t next = 0;
    explicit Refer(std::vector<Object*> t) : ReadContext("test"), targets(std::move(t)) {}
    // Ignores the JSON it is given, so the text of the reference plays no part. Asking for more
    // references than there are targets throws from at().
    Object* ResolveReference(const Json&) override { return targets.at(next++); }
};

// Fills a reference field through the reader the type registers for it, so the tests can set
// fields without a scene file. The field name must exist in the type. With list set, the reader
// gets the whole array; otherwise it gets the first element, so at least one target is needed.
void SetRefs(Object& o, const char* field, std::vector<Object*> targets, bool list = false) {
    Refer refer(targets);
    Json value = Json::array();
    for (size_t i = 0; i < targets.size(); ++i) value.push_back(Json{{"ref", "x"}});
    o.GetType().FindField(field)->read(&o, list ? value : value.at(0), refer);
}

// The same for plain values, which need no references resolved.
void SetValue(Object& o, const char* field, const Json& value) {
    ReadContext context("test");
    o.GetType().FindField(field)->read(&o, value, context);
}

class AudioLayerTest : public ::testing::Test {
protected:
    // The listener volume is global and outlives the world of a test. It is set to 1 before and
    // after each test, so that one test's volume cannot leak into the next.
    void SetUp() override {
        RegisterAudioTypes();
        AudioListener::SetVolume(1);
    }
    void TearDown() override { AudioListener::SetVolume(1); }

    // A mono clip at 8000 samples a second, so the number of samples sets its length: 0.5 s gives
    // 4000 samples. The constant level of 0.25 is enough, as the tests check times and states, not
    // the sound.
    AudioClip& Clip(const char* name, float seconds) {
        std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.25f);
        return AudioClip::Create(world, name, samples, 1, 8000);
    }
    // The pool singleton with an inactive template source of its own, which plays nothing at start.
    AudioSourcePool& Pool(int capacity) {
        SceneObject& host = world.CreateSceneObject("Audio Source Pool");
        // The pool takes its template and capacity when it comes alive, so the host stays inactive
        // until both fields are set and is activated last.
        host.SetActive(false);
        SceneObject& prototype = host.CreateChild("Source Template");
        prototype.SetActive(false);
        auto& source = prototype.AddComponent<AudioSource>();
        source.SetPlayOnStart(false);
        auto& pool = host.AddComponent<AudioSourcePool>();
        SetRefs(pool, "m_Template", {&source});
        SetValue(pool, "m_Capacity", capacity);
        host.SetActive(true);
        EXPECT_EQ(AudioSourcePool::Instance(), &pool);
        return pool;
    }
    // A source outside the pool. It does not play at start, so a test decides when it begins.
    AudioSource& OwnSource(const char* name, AudioClip* clip) {
        SceneObject& o = world.CreateSceneObject(name);
        auto& source = o.AddComponent<AudioSource>();
        source.SetPlayOnStart(false);
        source.SetClip(clip);
        return source;
    }
    template <class T>
    T& Inactive(const char* name) {
        SceneObject& o = world.CreateSceneObject(name);
        // The object is returned inactive so that fields can be set before the component comes
        // alive. The caller has to activate it.
        o.SetActive(false);
        return o.AddComponent<T>();
    }
    // Frames until `done` holds, at most `limit`; the game time then.
    template <class F>
    double RunUntil(F done, int limit = 1200) {
        // The condition is checked before each frame, so one that holds already costs no frame.
        // Reaching the limit (1200 frames are 20 s) is not an error here; callers compare the
        // returned time or check the condition again.
        for (int i = 0; i < limit && !done(); ++i) world.Frame(Frame);
        return Time::ElapsedPrecise();
    }
    static bool Parked(const AudioSourcePool& pool, const AudioSource* source) {
        return pool.Pool()->Contains(const_cast<AudioSource*>(source));
    }

    World world;
    // Declared after the world it is built on, so it is also destroyed before it.
    AudioSystem audio{world, AudioSystemOptions{false, 16, 256}};
};

TEST_F(AudioLayerTest, AOneShotPlaysOnALentSourceAndGoesBackResetWhenTheClipHasPlayed) {
    AudioSourcePool& pool = Pool(2);
    EXPECT_EQ(pool.Pool()->Count(), 2u);
    AudioClip& clip = Clip("Hit", 1.0f);
    auto* group = &world.Assets().Create<AudioMixerGroup>("Effects");
    AudioSource* source = pool.PlaySound(&clip, group, 0.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetSceneObject().GetName(), AudioSourcePool::SourceName);
    EXPECT_TRUE(source->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(source->GetSceneObject().GetParent(), &pool.GetSceneObject());
    EXPECT_EQ(source->GetTransform().GetLocalPosition(), Vector3::Zero());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->GetLoop());
    EXPECT_EQ(source->GetOutputGroup(), group);
    // The pool counts only the sources waiting in it: lending one of two leaves 1.
    EXPECT_EQ(pool.Pool()->Count(), 1u);

    const double back = RunUntil([&] { return Parked(pool, source); });
    // The clip has 8000 samples at 8000 a second, so it ends after 1 s, and the first frame to
    // notice that returns the source.
    EXPECT_NEAR(back, 1.0, Frame + 1e-9);
    EXPECT_FALSE(source->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(source->GetClip(), nullptr);
    EXPECT_EQ(source->GetOutputGroup(), nullptr);
    EXPECT_EQ(source->GetVolume(), 1);
    // The other source has been waiting all along, so getting this one back shows that the pool
    // works as a stack and not as a queue.
    EXPECT_EQ(pool.GetSource(), source);  // the one returned last goes out first
}

// One duration for a clip of 1 s, with the looping it must lead to and the time at which the
// source must be back.
struct DurationCase {
    const char* name;
    float duration;
    bool loops;
    double endsAt;  // < 0: never
};

class DurationTest : public AudioLayerTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(DurationTest, TheDurationDecidesLoopingAndWhenTheLentSourceComesBack) {
    const DurationCase& c = GetParam();
    AudioSourcePool& pool = Pool(1);
    AudioClip& clip = Clip("Loop", 1.0f);
    AudioSource* source = pool.PlaySound(&clip, c.duration, 0.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLoop(), c.loops);
    // 600 frames are 10 s, far beyond the longest finite case of 2.5 s, so a source still out by
    // then counts as never returned.
    const double back = RunUntil([&] { return Parked(pool, source); }, 600);
    if (c.endsAt < 0) {
        EXPECT_FALSE(Parked(pool, source));
        EXPECT_TRUE(source->IsPlaying());
        // An endless sound must not leave a routine waiting for an end that does not come.
        EXPECT_EQ(world.Routines().RunningCount(), 0u) << "nothing is scheduled";
    } else {
        EXPECT_NEAR(back, c.endsAt, Frame + 1e-9);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FALSE(source->GetLoop());
    }
}

// Duration 0 stands for the clip's own length, 1 s. 2.5 s is longer than the clip, so it loops and
// is cut at 2.5; 0.5 s stops it half way; a negative duration loops with no end.
INSTANTIATE_TEST_SUITE_P(Table, DurationTest,
                         ::testing::Values(DurationCase{"ClipLength", 0.0f, false, 1.0}, DurationCase{"LongerLoops", 2.5f, true, 2.5},
                                           DurationCase{"ShorterCutsOff", 0.5f, false, 0.5},
                                           DurationCase{"NegativeLoopsForever", -1.0f, true, -1}),
                         Testing::ByName());

TEST_F(AudioLayerTest, ASmoothMuteFadesLinearlyAfterTheDurationAndStopsAtItsEnd) {
    AudioSourcePool& pool = Pool(0);
    AudioClip& clip = Clip("Engine", 1.0f);
    AudioSource& own = OwnSource("Own", &clip);
    own.SetVolume(0.8f);
    // 2 s at full volume and then a fade of 0.5 s, so the source stops at 2.5 s.
    pool.PlaySound(&own, 2.0f, false, 0.5f);
    EXPECT_TRUE(own.GetLoop());  // 2 s of a 1 s clip
    std::vector<std::pair<double, float>> heard;
    // The limit of 4 s keeps a source that fails to stop from hanging the test; the check of the
    // stop time then fails instead.
    while (own.IsPlaying() && Time::ElapsedPrecise() < 4) {
        world.Frame(Frame);
        heard.emplace_back(Time::ElapsedPrecise(), own.GetVolume());
    }
    const double stopped = Time::ElapsedPrecise();
    EXPECT_NEAR(stopped, 2.5, Frame + 1e-9);
    // Up to 2 s the volume must stay at 0.8, and after that it falls in a straight line: at 2.25 s
    // it is 0.8 * (1 - 0.25 / 0.5) = 0.4. The allowed difference is what one frame of the fade
    // changes, 0.8 / 60 / 0.5, about 0.027.
    for (const auto& [t, volume] : heard) {
        if (t < 2.0 - 1e-9) {
            ASSERT_FLOAT_EQ(volume, 0.8f) << t;
        } else if (t < stopped - 1e-9) {
            ASSERT_NEAR(volume, 0.8 * (1 - (t - 2.0) / 0.5), 0.8 * Frame / 0.5 + 1e-4) << t;
        }
    }
    EXPECT_GT(own.GetVolume(), 0);  // a stopped source keeps its lowered volume
    // What is left may be at most two frames' worth of fading, about 0.053.
    EXPECT_LT(own.GetVolume(), 0.8f * 2 * Frame / 0.5);
    EXPECT_TRUE(own.GetLoop());

    // A lent source fades the same way, then goes back with its volume and pitch reset.
    AudioSource* lent = pool.PlaySound(&clip, 2.0f, 0.5f);
    ASSERT_NE(lent, nullptr);
    // Changed by hand so that the reset on return can be seen; otherwise the pitch would read 1
    // anyway.
    lent->SetPitch(1.3f);
    // The clock already stands at about 2.5 s from the first half, so the second fade is measured
    // from here.
    const double start = Time::ElapsedPrecise();
    world.RunFrames(135);  // 2.25 s: half way down
    EXPECT_NEAR(lent->GetVolume(), 0.5f, 0.05f);
    const double back = RunUntil([&] { return Parked(pool, lent); });
    EXPECT_NEAR(back - start, 2.5, Frame + 1e-9);
    EXPECT_EQ(lent->GetVolume(), 1);
    EXPECT_EQ(lent->GetPitch(), 1);
}

TEST_F(AudioLayerTest, ASoundStartedWithAnEmptyPoolGetsANewSourceThatStaysInThePoolAfterwards) {
    AudioSourcePool& pool = Pool(0);
    ASSERT_EQ(pool.Pool()->Count(), 0u);
    AudioClip& clip = Clip("Blip", 0.25f);
    AudioSource* made = pool.PlaySound(&clip, 0.0f);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsPlaying());
    RunUntil([&] { return Parked(pool, made); });
    // The pool began with 0 sources and now holds 1: a source made on demand is kept for later
    // instead of being destroyed.
    EXPECT_EQ(pool.Pool()->Count(), 1u);
    // The same object comes back, so a second sound makes no further source.
    EXPECT_EQ(pool.PlaySound(&clip, 0.0f), made);
    EXPECT_EQ(pool.PlaySound(nullptr, 0.0f), nullptr);  // nothing to play: nothing lent
    EXPECT_EQ(pool.Pool()->Count(), 0u);
}

TEST_F(AudioLayerTest, APoolMadeFromScratchLendsPlainSourcesOfItsOwn) {
    LogCapture log;
    // Asking for the instance creates the pool when the scene has none. With no template, its
    // sources are plain ones placed under the pool's own object.
    AudioSourcePool* pool = AudioSourcePool::Instance();  // none in the scene, no template
    ASSERT_NE(pool, nullptr);
    AudioClip& clip = Clip("Blip", 0.25f);
    AudioSource* source = pool->PlaySound(&clip, 0.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetSceneObject().GetParent(), &pool->GetSceneObject());
    RunUntil([&] { return Parked(*pool, source); });
    EXPECT_EQ(pool->Pool()->Count(), 1u);
}

TEST_F(AudioLayerTest, AudioActionPlaysItsClipOnItsOwnSourceOrOnALentOneAtARandomPitch) {
    AudioSourcePool& pool = Pool(1);
    AudioClip& clip = Clip("Jump", 0.5f);
    auto& lentAction = Inactive<AudioAction>("Lent Action");
    SetRefs(lentAction, "m_Clip", {&clip});
    SetValue(lentAction, "m_MinPitch", 0.9);
    SetValue(lentAction, "m_MaxPitch", 1.1);
    lentAction.GetSceneObject().SetActive(true);
    lentAction.Play();
    // Play returns no source, so the lent one is looked up under the pool. A count of 0 shows that
    // the only source is out, and the template stays inactive, which leaves the lent source as the
    // active child.
    AudioSource* lent = pool.Pool()->Count() == 0 ? pool.GetSceneObject().GetComponentInChildren<AudioSource>() : nullptr;
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->GetClip(), &clip);
    EXPECT_GE(lent->GetPitch(), 0.9f);
    EXPECT_LE(lent->GetPitch(), 1.1f);
    RunUntil([&] { return pool.Pool()->Count() == 1; });
    // The source is back after the clip's 0.5 s whatever pitch was drawn; a time scaled by the
    // pitch would lie between about 0.45 and 0.56 s.
    EXPECT_NEAR(Time::ElapsedPrecise(), 0.5, Frame + 1e-9);

    // Its own source: the source's loop flag with duration 0 loops with nothing scheduled; Pause holds it.
    AudioSource& own = OwnSource("Own", &clip);
    own.SetLoop(true);
    auto& ownAction = Inactive<AudioAction>("Own Action");
    SetRefs(ownAction, "m_Source", {&own});
    ownAction.GetSceneObject().SetActive(true);
    // Taken as a reference, so the check covers only what the next Play adds.
    const size_t running = world.Routines().RunningCount();
    ownAction.Play();
    EXPECT_TRUE(own.IsPlaying());
    EXPECT_EQ(world.Routines().RunningCount(), running);
    ownAction.Pause();
    EXPECT_TRUE(own.IsPaused());
    // Play also gets a paused source going again, and the duration now ends it although its loop
    // flag was set.
    ownAction.Play(0.25f);  // a given duration stops it (not returned: it is its own)
    RunUntil([&] { return !own.IsPlaying(); });
    EXPECT_EQ(pool.Pool()->Count(), 1u);
    EXPECT_FALSE(Parked(pool, &own));
}

TEST_F(AudioLayerTest, PlayRandomPicksOneOfItsClipsAndWithAnEmptyListPlaysNothing) {
    AudioSourcePool& pool = Pool(1);
    auto& empty = Inactive<RandomAudioAction>("Empty");
    empty.GetSceneObject().SetActive(true);
    empty.PlayRandom();
    EXPECT_EQ(pool.Pool()->Count(), 1u);
    // No voice is active and no source was taken, so the empty list is noticed before anything is
    // lent.
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);

    AudioClip& a = Clip("A", 0.2f);
    AudioClip& b = Clip("B", 0.2f);
    AudioClip& c = Clip("C", 0.2f);
    auto& bricks = Inactive<RandomAudioAction>("Bricks");
    SetRefs(bricks, "m_Clips", {&a, &b, &c}, true);
    bricks.GetSceneObject().SetActive(true);
    std::vector<int> picked(3, 0);
    for (int i = 0; i < 60; ++i) {
        bricks.PlayRandom();
        AudioSource* s = pool.GetSceneObject().GetComponentInChildren<AudioSource>();
        ASSERT_NE(s, nullptr);
        AudioClip* clip = s->GetClip();
        // Adds 1 when the comparison holds and 0 otherwise, so each round counts for at most one
        // of the three clips.
        picked[0] += clip == &a;
        picked[1] += clip == &b;
        picked[2] += clip == &c;
        // Waits for the source to return before the next draw. With two sounds at once, the lookup
        // under the pool could find the earlier one.
        RunUntil([&] { return pool.Pool()->Count() == 1; });
    }
    EXPECT_EQ(picked[0] + picked[1] + picked[2], 60);
    // The picks are random, so the bound is loose: 60 rounds over three clips give about 20 each,
    // and more than 5 is enough to show that none is left out.
    for (int n : picked) EXPECT_GT(n, 5);
}

TEST_F(AudioLayerTest, ChangeMusicLeavesTheClipThatPlaysAloneAndSwitchesToAnother) {
    AudioClip& song = Clip("Song", 4.0f);
    AudioClip& other = Clip("Other", 4.0f);
    auto& changer = Inactive<MusicChanger>("Changer");
    SetRefs(changer, "m_Music", {&song});
    changer.GetSceneObject().SetActive(true);
    changer.ChangeMusic();  // no music player alive: nothing
    EXPECT_FALSE(PersistentMusic::IsAlive());

    SceneObject& host = world.CreateSceneObject("Music");
    AudioSource& player = host.AddComponent<AudioSource>();
    player.SetPlayOnStart(false);
    player.SetClip(&song);
    player.SetVolume(0.6f);
    // Added after the source on the same object, which becomes the music player it reports.
    host.AddComponent<PersistentMusic>();
    ASSERT_TRUE(PersistentMusic::IsAlive());
    EXPECT_EQ(PersistentMusic::Instance()->MusicPlayer(), &player);
    player.Play();
    // Room for half a second of interleaved stereo: MixRate / 2 frames of two samples each.
    std::vector<float> block(2 * AudioSystem::MixRate / 2);
    // Mixing is what moves the play position on here; no world frame runs in this test.
    audio.Mix(block.data(), AudioSystem::MixRate / 2);  // half a second of the song
    const float position = player.GetTime();
    // The position has to be well away from 0, or the check that the song was not restarted would
    // prove nothing.
    ASSERT_GT(position, 0.4f);

    changer.ChangeMusic();
    EXPECT_TRUE(player.IsPlaying());
    // Compared exactly: the same clip must go on untouched, neither restarted nor moved, and it
    // keeps its volume of 0.6.
    EXPECT_EQ(player.GetTime(), position);
    EXPECT_EQ(player.GetVolume(), 0.6f);

    SetRefs(changer, "m_Music", {&other});
    changer.ChangeMusic();
    EXPECT_EQ(player.GetClip(), &other);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetTime(), 0);
    // Switching to another clip starts it from the beginning and at full volume; the 0.6 set for
    // the old song is not carried over.
    EXPECT_EQ(player.GetVolume(), 1);
}

class VolumeTest : public AudioLayerTest {
protected:
    AudioVolumeResource& Volume(float start) {
        auto resource = std::make_unique<AudioVolumeResource>();
        ReadContext context("test");
        // Sets the initial and the current value together through the field's reader, before the
        // resource is added to the world and enabled.
        resource->GetType().FindField("m_Value")->read(resource.get(), Json{{"m_InitialValue", start}, {"m_CurrentValue", start}}, context);
        // The listeners must be on before Add, because enabling the resource applies its value and
        // already reports "on" or "off".
        Watch(*resource);
        return static_cast<AudioVolumeResource&>(world.Assets().Add(std::move(resource), {}));
    }
    void Watch(AudioVolumeResource& r) {
        r.OnTurnOnVolume.AddListener(SARVO_METHOD(this, VolumeTest::On));
        r.OnTurnOffVolume.AddListener(SARVO_METHOD(this, VolumeTest::Off));
        r.OnChangeValue.AddListener(SARVO_METHOD(this, VolumeTest::Changed));
    }
    void On() { heard.push_back("on"); }
    void Off() { heard.push_back("off"); }
    // to_string gives six decimals, and the first four characters keep two of them: 0.7 becomes
    // "value 0.70".
    void Changed(float v) { heard.push_back("value " + std::to_string(v).substr(0, 4)); }
    std::vector<std::string> heard;
};

TEST_F(VolumeTest, SettingTheVolumeDrivesTheListenerAndReportsOnOrOff) {
    AudioVolumeResource& volume = Volume(0.5f);
    EXPECT_EQ(AudioListener::GetVolume(), 0.5f);
    EXPECT_EQ(heard.back(), "on");  // enabling applies the value without OnChangeValue
    heard.clear();
    volume.TurnOff();
    EXPECT_EQ(AudioListener::GetVolume(), 0);
    volume.SetValue(0.7f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.7f);
    volume.TurnOn();
    EXPECT_EQ(AudioListener::GetVolume(), 1);
    // Each change reports on or off first and then the value. Going from 0.7 to 1 reports "on"
    // again, so the event follows every set value and not just a change between silent and
    // audible.
    EXPECT_EQ(heard, (std::vector<std::string>{"off", "value 0.00", "on", "value 0.70", "on", "value 1.00"}));

    // A scene's setter brings the listener back to the stored value.
    AudioListener::SetVolume(0.2f);
    auto& setter = Inactive<StartAudioVolumeSetter>("Volume Setter");
    // The name is looked up as a string and has to match the registered field letter by letter,
    // spelling included.
    SetRefs(setter, "m_VolumeReosource", {&volume});
    setter.GetSceneObject().SetActive(true);
    world.Frame(Frame);
    EXPECT_EQ(AudioListener::GetVolume(), 1);
}

struct ToggleCase {
    const char* name;
    float stored;
    float global;  // the listener volume just before the toggle
    float after;
};

class ToggleTest : public VolumeTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, ToggleOnOffReadsTheListenerVolumeNotTheStoredValue) {
    const ToggleCase& c = GetParam();
    AudioVolumeResource& volume = Volume(c.stored);
    // Sets the listener apart from the stored value, which is the only way to tell which of the
    // two the toggle reads.
    AudioListener::SetVolume(c.global);
    volume.ToggleOnOff();
    EXPECT_EQ(volume.GetValue(), c.after);
    EXPECT_EQ(AudioListener::GetVolume(), c.after);
}

// Any listener volume above 0 goes to 0, and a silent listener goes to 1. In the last two cases
// the stored value would lead to the opposite result: 0.5 is stored but the silent listener goes
// on, and 0 is stored but the listener at 0.3 goes off.
INSTANTIATE_TEST_SUITE_P(Table, ToggleTest,
                         ::testing::Values(ToggleCase{"HalfGoesOff", 0.5f, 0.5f, 0}, ToggleCase{"OffGoesOn", 0, 0, 1},
                                           ToggleCase{"SilentListenerGoesOn", 0.5f, 0, 1},
                                           ToggleCase{"StoredOffButListenerOnGoesOff", 0, 0.3f, 0}),
                         Testing::ByName());

}  // namespace
