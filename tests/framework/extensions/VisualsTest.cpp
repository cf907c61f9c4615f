// The scene-object and visual extensions: the activation operations of the three activators and
// the behaviour enabler, particle emitters over child systems, the camera shake and its move-back
// on the tween clock, effect copies, renderer colours, and a scene file (tests/data/extensions)
// that wires a component-passing event to the activator asset and an effect, and a colour
// distributer over the colour values it names.
#include "ExtensionsFixture.h"

#include "framework/events/ActionCallUtility.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/EffectActions.h"
#include "framework/extensions/RendererColors.h"
#include "framework/extensions/SceneObjectActivator.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <functional>

namespace ExtensionsTests {
namespace {

namespace FW = Tovik::Framework;
using Engine::Color;
using Engine::SceneObject;

// Raises OnPicked(renderer): an event passing a component of a derived type.
class Picker : public Engine::Component, public GES::IMultipleEvent {
public:
    void AddEvents(GES::EventList list) override { list.Add(&OnPicked); }
    GES::CustomEvent<Engine::MeshRenderer*> OnPicked;
};

// The fixture adds to ExtensionsTest what these tests share: the Picker type, a way to let time
// pass by a duration, and a short name for the HSV conversion. The world, the captured log and
// Make come from the base.
class VisualsTest : public ExtensionsTest {
protected:
    // A static SetUpTestSuite hides the one of the base class, so the base must be called by hand
    // or its registrations are lost. Picker is registered by name here because the scene test
    // expects the loader to build one from scene data.
    static void SetUpTestSuite() {
        ExtensionsTest::SetUpTestSuite();
        Engine::TypeRegistry::Register<Picker, Engine::Component>("Tests.Extensions.Picker");
    }
    // Turns a duration into an end time on the unscaled clock, which is what RunUntil takes. The
    // end is worked out from the current time, so successive calls add up: Frames(0.5) twice moves
    // the clock on by about a second.
    void Frames(double seconds) {
        const double until = world.GetClock().unscaledTime + seconds;
        RunUntil(until);
    }
    static void Hsv(const Color& c, float& h, float& s, float& v) { Color::RGBToHSV(c, h, s, v); }
};

// Runs one table of cases through three ways of reaching a target: a component on the target
// itself (variant 0), a component with a target field (1) and an asset that is given the target
// with each call (2). A single expected value per case then proves that the three agree.
TEST_F(VisualsTest, TheFiveActivationOperationsAgreeOnEveryActivator) {
    // ChangeActivation takes a bool and so fills two entries here, which is why five operations
    // give six names. The order matters, as kIndex below is indexed by it.
    enum Op { Activate, Deactivate, ChangeOn, ChangeOff, ToggleSelf, ToggleHierarchy };
    struct Case {
        Op op;
        bool parentActive, selfActive;
        // The target's own flag after the operation, not whether it is active in the hierarchy.
        bool selfAfter;
    };
    // ToggleSelf inverts the target's own flag and ignores the parent. ToggleHierarchy sets the
    // own flag to the opposite of the state in the hierarchy: with the parent off and the target
    // on, the target counts as inactive, so its flag is set to true and stays as it was.
    const Case cases[] = {
        {Activate, true, false, true},         {Deactivate, true, true, false},
        {ChangeOn, false, false, true},        {ChangeOff, true, true, false},
        {ToggleSelf, true, true, false},       {ToggleSelf, false, false, true},
        {ToggleHierarchy, true, true, false},  {ToggleHierarchy, false, true, true},  // inactive only by its parent
        {ToggleHierarchy, false, false, true}, {ToggleHierarchy, true, false, true},
    };
    // One asset serves all the cases, since it holds no target and is told each time which one to
    // act on.
    auto& asset = world.Assets().Create<EXT::SceneObjectActivatorArg>("Activator");
    for (int variant = 0; variant < 3; ++variant) {
        for (const Case& c : cases) {
            // Each case gets new objects, so no flag is carried over from the case before.
            SceneObject& parent = world.CreateSceneObject("Parent");
            SceneObject& target = world.CreateSceneObject("Target");
            target.GetTransform().SetParent(&parent.GetTransform());
            std::function<void(Op)> run;
            if (variant == 0) {
                auto* own = &target.AddComponent<EXT::SceneObjectActivator>();
                // The pointer is copied into the lambda because the local variable ends with this
                // branch, before run is called.
                run = [own](Op op) {
                    switch (op) {
                        case Activate: own->Activate(); break;
                        case Deactivate: own->Deactivate(); break;
                        case ChangeOn: own->ChangeActivation(true); break;
                        case ChangeOff: own->ChangeActivation(false); break;
                        case ToggleSelf: own->ToggleSelfActivation(); break;
                        case ToggleHierarchy: own->ToggleHierarchyActivation(); break;
                    }
                };
            } else {
                // The field and argument forms through their action lists, as wiring calls them.
                auto* field = &Make<EXT::SceneObjectActivatorField>("Switch");
                field->m_AttachedSceneObject = Engine::Ref<SceneObject>(&target);
                // The asset is handed a component instead of an object; the check on the target
                // below shows that the call reaches the object which carries it.
                Engine::Component* carried = &target.AddComponent<Flag>();
                // Locals of this branch are copied, for they are gone when run is called. The
                // asset is held by reference, which is fine as it is declared outside the loops.
                run = [field, carried, &asset, variant](Op op) {
                    // Maps Op to the position in the action list: ChangeOn and ChangeOff share
                    // position 2 and differ in the flag alone. For example ChangeOff is 3 in the
                    // enum and becomes index 2 with flag false. Reordering either the enum or an
                    // action list breaks this table.
                    static constexpr int kIndex[] = {0, 1, 2, 2, 3, 4};
                    const int index = kIndex[op];
                    const bool flag = op == ChangeOn;
                    using Call = GES::ActionCalling::ActionCallUtility;
                    if (variant == 1) {
                        // Index 2 is the action with a bool parameter, so the template arguments
                        // of the call have to name it; the others go without.
                        if (index == 2) Call::Call<bool>(field, index, flag, true);
                        else Call::Call(field, index, true);
                    } else {
                        // The component comes first and the bool second, in the order of the
                        // template arguments.
                        if (index == 2) Call::Call<Engine::Component*, bool>(&asset, index, carried, flag, true);
                        else Call::Call<Engine::Component*>(&asset, index, carried, true);
                    }
                };
            }
            // The starting state is set after the activator is in place and right before the
            // operation, so nothing done during the setup can disturb it.
            target.SetActive(c.selfActive);
            parent.SetActive(c.parentActive);
            run(c.op);
            EXPECT_EQ(target.IsActiveSelf(), c.selfAfter) << "variant " << variant << " op " << c.op << " parent "
                                                          << c.parentActive << " self " << c.selfActive;
            // Only the self toggle is its own inverse. The hierarchy toggle is not: with the
            // parent off and the target off, the first call turns the flag on, and a second would
            // leave it on, as the target is still inactive in the hierarchy.
            if (c.op == ToggleSelf) {
                run(c.op);
                EXPECT_EQ(target.IsActiveSelf(), c.selfActive) << "twice: back to the first state";
            }
        }
    }
    // Without a target nothing happens.
    auto& empty = Make<EXT::SceneObjectActivatorField>("Empty");
    empty.ToggleSelfActivation();
    empty.Deactivate();
    asset.ToggleHierarchyActivation(nullptr);
    // A missing target is passed over silently: it must not even log. The check covers the cases
    // above as well.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VisualsTest, TheBehaviourEnablerSwitchesItsComponentThroughItsActions) {
    auto& enabler = Make<FW::BehaviourEnabler>("Enabler");
    // With no behaviour set the enabler reports itself as not activated, and the Activate that
    // follows has to be harmless; the log check at the end covers it.
    EXPECT_FALSE(enabler.IsActivated()) << "no behaviour";
    enabler.Activate();
    Flag& behaviour = world.CreateSceneObject("Behaviour").AddComponent<Flag>();
    enabler.m_Behaviour = Engine::Ref<Engine::Component>(&behaviour);
    EXPECT_TRUE(enabler.IsActivated());
    using Call = GES::ActionCalling::ActionCallUtility;
    // In this action list 0 takes a bool, 1 enables and 2 disables. The scene-object activators
    // above use another order (0 activates, 1 deactivates, 2 takes the bool), so indices can't be
    // carried from one to the other.
    Call::Call(&enabler, 2, true);
    EXPECT_FALSE(behaviour.IsEnabled());
    Call::Call(&enabler, 1, true);
    EXPECT_TRUE(behaviour.IsEnabled());
    Call::Call<bool>(&enabler, 0, false, true);
    // The enabler's answer follows the behaviour that was just disabled through action 0.
    EXPECT_FALSE(enabler.IsActivated());
    // Goes through the interface to reach the overload with a bool, which the direct calls above
    // don't use.
    FW::IActivatable& activatable = enabler;
    activatable.Activate(true);
    EXPECT_TRUE(behaviour.IsEnabled());
    EXPECT_TRUE(log.Entries().empty());
}

// Each case takes a parent system with a child system below it through play, pause, resume and
// stop, and compares what happens to the child with the children flag.
TEST_F(VisualsTest, TheParticleEmitterPlaysPausesAndStopsWithOrWithoutChildren) {
    struct Case {
        bool children, clear;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SceneObject& top = world.CreateSceneObject("Particles");
        top.SetActive(false);  // set up before anything plays on enabling
        SceneObject& below = world.CreateSceneObject("Below");
        below.GetTransform().SetParent(&top.GetTransform());
        // With play-on-awake off, activating the object starts nothing, so every particle counted
        // comes from the emitter's Play. At 20 a second, the half second run below yields about
        // ten particles.
        auto make = [](SceneObject& object) -> Engine::ParticleSystem& {
            auto& system = object.AddComponent<Engine::ParticleSystem>();
            system.Main().m_PlayOnAwake = false;
            system.Emission().m_RateOverTime = 20;
            return system;
        };
        Engine::ParticleSystem& parent = make(top);
        Engine::ParticleSystem& child = make(below);
        top.SetActive(true);
        auto& emitter = Make<EXT::ParticleEmitter>("Emitter");
        // The empty reference in front shows that a gap in the list is skipped and doesn't keep
        // the system behind it from playing.
        emitter.m_Particles = {Engine::Ref<Engine::ParticleSystem>(), Engine::Ref<Engine::ParticleSystem>(&parent)};
        emitter.m_AffectChildrenParticles = c.children;
        emitter.m_ClearParticlesOnStop = c.clear;

        emitter.Play();
        Frames(0.5);
        EXPECT_GT(parent.ParticleCount(), 0);
        // The child emits on its own account only if the flag passes Play on to it.
        EXPECT_EQ(child.ParticleCount() > 0, c.children) << c.children;
        emitter.Pause();
        EXPECT_TRUE(parent.IsPaused());
        EXPECT_EQ(child.IsPaused(), c.children);
        // Play takes the system out of the pause. No frame runs between here and Stop, so the
        // count read next is exactly what Stop finds.
        emitter.Play();
        const int alive = parent.ParticleCount();
        emitter.Stop();
        EXPECT_FALSE(parent.IsEmitting());
        // Stop ends the emission in either case; the clear flag decides whether living particles
        // go at once or stay.
        EXPECT_EQ(parent.ParticleCount(), c.clear ? 0 : alive) << "clear " << c.clear;
        if (c.children) EXPECT_FALSE(child.IsEmitting());
        else EXPECT_TRUE(child.IsStopped()) << "never started";
        Frames(0.5);
        // Without clearing, particles must still be alive half a second after the stop. This
        // relies on the default lifetime, which the test does not set, being longer than that.
        EXPECT_EQ(parent.IsAlive(false), !c.clear) << "the particles left finish their lives";
    }
}

TEST_F(VisualsTest, ASecondShakeRestartsTheShakeAndOneMoveBackReturnsToTheFirstPosition) {
    SceneObject& cameraObject = world.CreateSceneObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    const Engine::Vector3 start(1, 2, -10);
    // A position away from the origin, so that a move back to zero would not pass as a return to
    // the start.
    camera.GetTransform().SetPosition(start);
    auto& shake = Make<EXT::CameraShakeAction>("Shake");  // no camera set: the main one

    shake.Shake();
    Frames(0.5);
    EXPECT_NE(camera.GetTransform().GetPosition(), start) << "shaking";
    shake.Shake();  // from wherever the camera is now
    // The second shake begins while the camera is displaced. It must keep the position stored by
    // the first; taking the current one instead would leave the camera off its place for good.
    EXPECT_EQ(shake.CameraStartPosition(), start);
    // Times count from the second shake: 0.9 is within its second, 1.15 falls in the move back,
    // and 1.3 plus two steps lies past the end. Had the first shake's clock gone on, it would have
    // been over well before 0.9.
    Frames(0.9);
    EXPECT_TRUE(shake.Shaking().IsActive()) << "the second shake runs its whole second";
    Frames(0.1 + 0.15);
    EXPECT_TRUE(shake.Shaking().IsActive()) << "moving back";
    // The two extra steps absorb the rounding of times to whole frames.
    Frames(0.15 + 2 * kStep);
    EXPECT_FALSE(shake.Shaking().IsActive());
    const Engine::Vector3 end = camera.GetTransform().GetPosition();
    EXPECT_NEAR(Engine::Vector3::Distance(end, start), 0, 1e-4) << end.x << " " << end.y << " " << end.z;

    // With the action switched off, Shake must not start anything.
    shake.m_IsActive = false;
    shake.Shake();
    EXPECT_FALSE(shake.Shaking().IsActive());

    // A shaking camera that goes ends the shake; a later shake does not reach for it.
    shake.m_IsActive = true;
    // Names the camera directly, so the action holds a reference to the object that is about to
    // go, in place of looking up the main one.
    shake.m_Camera = Engine::Ref<Engine::Camera>(&camera);
    shake.Shake();
    Engine::Object::Destroy(&cameraObject);
    // Two seconds is longer than a shake and its move back together, so the steps that would have
    // moved the camera all come due after it is gone.
    Frames(2);
    EXPECT_FALSE(shake.Shaking().IsActive());
    shake.Shake();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VisualsTest, HighlightingBrightensByItsStepUpToFullValue) {
    auto& renderer = world.CreateSceneObject("Lamp").AddComponent<Engine::MeshRenderer>();
    // In HSV this is hue 0, saturation (0.5 - 0.25) / 0.5 = 0.5 and value 0.5. The half alpha is
    // there to show that highlighting makes the colour opaque.
    renderer.SetColor(Color(0.5f, 0.25f, 0.25f, 0.5f));
    auto& highlighter = Make<EXT::Highlighter>("Highlighter");
    highlighter.m_Renderer = Engine::Ref<Engine::MeshRenderer>(&renderer);
    // Each call adds 0.2 to the value: 0.5 gives 0.7, then 0.9, then 1.1 cut to 1. The fourth call
    // shows that it stays at 1, while hue and saturation keep their figures throughout.
    for (float expected : {0.7f, 0.9f, 1.0f, 1.0f}) {
        highlighter.Highlight();
        float h, s, v;
        Hsv(renderer.GetColor(), h, s, v);
        EXPECT_NEAR(v, expected, 1e-5);
        EXPECT_NEAR(h, 0, 1e-5);
        EXPECT_NEAR(s, 0.5f, 1e-5);
        EXPECT_EQ(renderer.GetColor().a, 1) << "opaque";
    }
}

TEST_F(VisualsTest, ColourValuesOfRenderers) {
    auto& forwardedTo = world.CreateSceneObject("A").AddComponent<Engine::MeshRenderer>();
    auto& setTo = world.CreateSceneObject("B").AddComponent<Engine::MeshRenderer>();
    auto& forwarder = Make<EXT::RendererColorForwarder>("Forwarder");
    forwarder.m_Renderer = Engine::Ref<Engine::MeshRenderer>(&forwardedTo);
    auto& setter = Make<EXT::RendererColorSetter>("Setter");
    setter.m_Renderer = Engine::Ref<Engine::MeshRenderer>(&setTo);
    // Before anything is stored, the setter's colour is transparent black.
    EXPECT_EQ(setter.GetValue(), Color(0, 0, 0, 0));

    const Color red(1, 0, 0, 0.5f);
    FW::IValueSetter<Color>& forwarding = forwarder;
    forwarding.SetValue(red);
    EXPECT_EQ(forwardedTo.GetColor(), red);
    // Action 0 of the forwarder takes a colour and passes it on, whereas action 0 of the setter
    // below takes none and applies the colour stored earlier.
    GES::ActionCalling::ActionCallUtility::Call<Color>(&forwarder, 0, Color::Blue(), true);
    EXPECT_EQ(forwarder.GetValue(), Color::Blue());

    FW::IValueSetter<Color>& storing = setter;
    storing.SetValue(red);
    // White is the renderer's untouched default: storing a value must not reach it until the
    // action is called.
    EXPECT_EQ(setTo.GetColor(), Color::White()) << "stored only";
    EXPECT_EQ(setter.GetValue(), red);
    GES::ActionCalling::ActionCallUtility::Call(&setter, 0, true);
    EXPECT_EQ(setTo.GetColor(), red);
}

// The distributer replaces one HSV component of a base colour with evenly spaced values and keeps
// the other two. Every case checks all three components of each setter.
TEST_F(VisualsTest, TheDistributerSpreadsOneComponentOverItsSetters) {
    auto setters = [&](int n) {
        std::vector<EXT::RendererColorSetter*> out;
        for (int i = 0; i < n; ++i) out.push_back(&Make<EXT::RendererColorSetter>("Setter"));
        return out;
    };
    auto& distributer = Make<EXT::ColorDistributer>("Distributer");
    auto& getter = Make<EXT::RendererColorSetter>("Base");  // a colour value to read the base from
    // In HSV about (0.611, 0.75, 0.8), which differs from the base below (0, 0.5, 0.6) in each
    // component, so a mix-up of the two colours shows.
    getter.m_Color = Color(0.2f, 0.4f, 0.8f, 1);
    distributer.m_BaseColor = Color(0.6f, 0.3f, 0.3f, 1);  // saturated, so that its hue shows
    struct Case {
        EXT::ColorDistributer::Distribution over;
        bool useGetter, useExplicit;
        int n;
    };
    using D = EXT::ColorDistributer::Distribution;
    // The third case sets both a getter and the explicit flag, to show that the flag wins over the
    // getter.
    for (const Case c : {Case{D::Value, false, false, 3}, Case{D::Saturation, true, false, 4},
                         Case{D::Hue, true, true, 3}, Case{D::Value, false, false, 1}}) {
        std::vector<EXT::RendererColorSetter*> made = setters(c.n);
        distributer.m_ColorSetters.clear();
        for (auto* setter : made) distributer.m_ColorSetters.emplace_back(setter);
        // Inserting at position 1 needs at least one setter in the list, which each case provides.
        // It moves every setter but the first one place along.
        distributer.m_ColorSetters.insert(distributer.m_ColorSetters.begin() + 1, nullptr);  // skipped, but counted
        distributer.m_DistributeOver = c.over;
        distributer.m_UseExplicitColor = c.useExplicit;
        distributer.m_BaseColorGetter = c.useGetter ? &getter : nullptr;
        distributer.Distribute();

        const Color base = c.useGetter && !c.useExplicit ? getter.m_Color : distributer.m_BaseColor;
        float baseHsv[3];
        Hsv(base, baseHsv[0], baseHsv[1], baseHsv[2]);
        const int slots = c.n + 1;
        for (int i = 0; i < c.n; ++i) {
            // Slot 1 is the empty entry, so the setters sit in slots 0, 2, 3 and so on.
            const int slot = i == 0 ? 0 : i + 1;
            // Spreads from 0.25 to 0.75 over the slots. With three setters there are four slots,
            // and the setters get 0.25, 0.25 + 0.5 * 2 / 3 = 0.583 and 0.75; 0.417 falls to the
            // gap.
            const float expected = slots > 1 ? 0.25f + 0.5f * static_cast<float>(slot) / static_cast<float>(slots - 1) : 0.25f;
            float got[3];
            Hsv(made[static_cast<size_t>(i)]->m_Color, got[0], got[1], got[2]);
            for (int k = 0; k < 3; ++k) {
                // Compares the enum's number with the index into the HSV array, so Distribution
                // must keep the order hue, saturation, value, counted from 0.
                const float want = k == static_cast<int>(c.over) ? expected : baseHsv[k];
                EXPECT_NEAR(got[k], want, 1e-5) << "case over " << static_cast<int>(c.over) << " n " << c.n
                                                << " entry " << i << " component " << k;
            }
            EXPECT_EQ(made[static_cast<size_t>(i)]->m_Color.a, 1);
        }
    }

    // A single setter gets the start limit.
    std::vector<EXT::RendererColorSetter*> one = setters(1);
    // This time without the gap, so there is truly one slot. The spacing would divide by slots - 1
    // = 0, and the start limit has to be used instead.
    distributer.m_ColorSetters = {one[0]};
    distributer.m_DistributeOver = D::Value;
    distributer.Distribute();
    float h, s, v;
    Hsv(one[0]->m_Color, h, s, v);
    EXPECT_NEAR(v, distributer.m_StartLimit, 1e-5);
}

TEST_F(VisualsTest, ASceneWiresAComponentEventToTheActivatorAssetAndAnEffect) {
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/extensions"};
    Engine::SceneManager scenes{world, store};
    // The message is built only if the load fails, and even then the log may be empty, hence the
    // test before reading its first entry.
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Visuals")) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    auto* picker = world.Find("Picker")->GetComponent<Picker>();
    SceneObject* lampObject = world.Find("Lamp");
    auto* lamp = lampObject->GetComponent<Engine::MeshRenderer>();
    // Away from the origin, so the spark's position can only match if it is taken from the lamp.
    lampObject->GetTransform().SetPosition(Engine::Vector3(4, 0, 2));

    // One event drives two listeners wired in the scene: the asset toggles the lamp's object and
    // the effect action puts a copy of the spark under it. Both receive the renderer as their
    // component.
    picker->OnPicked.Invoke(lamp);
    EXPECT_FALSE(lampObject->IsActiveSelf()) << "toggled through the asset";
    ASSERT_EQ(lampObject->ChildCount(), 1u);
    const Engine::Transform& spark = lampObject->GetChild(0).GetTransform();
    EXPECT_EQ(spark.GetSceneObject().GetName(), "Spark");
    EXPECT_NEAR(Engine::Vector3::Distance(spark.GetPosition(), Engine::Vector3(4, 0, 2)), 0, 1e-5);
    EXPECT_NEAR(spark.GetRotation().EulerAngles().y, 90, 1e-3) << "the template's own rotation";
    picker->OnPicked.Invoke(lamp);
    EXPECT_TRUE(lampObject->IsActiveSelf());

    auto* sparks = world.Find("Sparks")->GetComponent<EXT::CreateAtPositionAction>();
    // Given a position and no component, the action creates its copy at the root, which is why it
    // is looked for as the last root and the lamp still has two children.
    sparks->CreateAt(Engine::Vector3(0, 5, 0));
    const auto& roots = world.ActiveScene().Roots();
    ASSERT_EQ(roots.back()->GetName(), "Spark") << "at the root";
    EXPECT_EQ(roots.back()->GetTransform().GetPosition(), Engine::Vector3(0, 5, 0));
    EXPECT_EQ(lampObject->ChildCount(), 2u) << "one spark a pick";

    // Over value, from the explicit base (hue 0, saturation 0.75): 0.25 for the first entry, 0.75
    // for the third; the empty second entry is skipped. The forwarder colours its renderer at once.
    world.Find("Palette")->GetComponent<EXT::ColorDistributer>()->Distribute();
    float h, s, v;
    Hsv(world.Find("Swatch1")->GetComponent<Engine::MeshRenderer>()->GetColor(), h, s, v);
    EXPECT_NEAR(h, 0, 1e-5);
    EXPECT_NEAR(s, 0.75f, 1e-5);
    EXPECT_NEAR(v, 0.25f, 1e-5);
    auto* third = world.Find("Swatch3")->GetComponent<EXT::RendererColorSetter>();
    Hsv(third->GetValue(), h, s, v);
    EXPECT_NEAR(v, 0.75f, 1e-5);
    // Swatch3 carries a setter, not a forwarder: its colour is stored, and the renderer stays
    // white until the setter's action is called.
    EXPECT_EQ(world.Find("Swatch3")->GetComponent<Engine::MeshRenderer>()->GetColor(), Color::White());
    // Reading entry 0 is fine here, as the message is evaluated only on failure, when there is an
    // entry. An empty log is also what lets the count of one below stand for the bad scene alone.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;

    // The bad scene must be refused with a single entry that names both the file and the path of
    // the field, down to the index in the list.
    EXPECT_FALSE(scenes.LoadSceneNow("scenes/BadPalette"));
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_NE(message.find("BadPalette.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("fields.m_ColorSetters[0]"), std::string::npos) << message;
}

}  // namespace
}  // namespace ExtensionsTests
