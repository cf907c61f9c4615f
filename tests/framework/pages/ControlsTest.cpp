// Buttons, tabs, selection actions and the message box in a real scene file
// (tests/data/pages/scenes/Tabs): two tabs (Shop, Map) over two pages of one manager, their
// OnSelect/OnDeselect wired to a scale action (both), a colour and an image action (Shop) and a
// text action (Map); a message box whose show animations take 0.25 s and 0.5 s, shown for 2 s,
// hidden in 0.25 s, closed by its OK button. And the sound switch over a persisted volume.
#include "PagesFixture.h"

#include "framework/pages/AudioOnOffButton.h"
#include "framework/pages/ButtonEvents.h"
#include "framework/pages/MessageBox.h"
#include "framework/pages/PageManager.h"
#include "framework/pages/SelectActions.h"
#include "framework/pages/TabButton.h"
#include "framework/pages/UIComponent.h"
#include "framework/presentation/AudioVolumeResource.h"
#include "testing/TempFolder.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform.h"

namespace PagesTests {
namespace {

namespace Paging = Tovik::Framework::UI::Paging;
namespace Tabs = Tovik::Framework::UI::TabManaging;
namespace Buttons = Tovik::Framework::UI::ActionsAndEvents;
using Tovik::Framework::UI::MessageBox;

class TabsTest : public PagesTest {
protected:
    void SetUp() override {
        // The base sets up first, since the scene is loaded through what it provides. The frame
        // after the load lets the scene's components start before a test touches them.
        PagesTest::SetUp();
        ASSERT_TRUE(scenes.LoadSceneNow("scenes/Tabs"));
        world.Frame(kStep);
    }
    // Raises the button's event directly, so no pointer input or layout is involved and the
    // listeners have run by the time this returns.
    void Click(const char* object) { Get<Engine::UIButton>(object).OnClick.Raise(); }
    // Lets a page finish sliding in. Until then a click on another tab is refused, as the end of
    // the first tab test shows.
    void Settle() { RunUntil(world.GetClock().time + 1.25); }
    Engine::Vector3 Scale(const char* object) { return Object(object)->GetTransform().GetLocalScale(); }
    Tabs::TabButtonManager& Manager() { return Get<Tabs::TabButtonManager>("Tabs"); }
};

TEST_F(TabsTest, ATabIsSelectedWhenItsPageStartsSlidingIn) {
    Tabs::TabButton& shop = Get<Tabs::TabButton>("Shop Tab");
    EXPECT_EQ(shop.Button(), &Get<Engine::UIButton>("Shop Tab"));
    EXPECT_EQ(shop.Page(), &Get<Paging::Page>("Shop"));

    Manager().Initialize();  // the first tab's page
    // No frame has run since Initialize, so selection follows the start of the slide and not its
    // end.
    EXPECT_EQ(Scale("Shop Tab"), Engine::Vector3(1.25f, 1.25f, 1)) << "selected at once";
    EXPECT_EQ(Scale("Map Tab"), Engine::Vector3::One());
    EXPECT_TRUE(Object("Shop")->IsActiveInHierarchy());
    EXPECT_FALSE(Object("Map")->IsActiveInHierarchy()) << "the tab controls its page's activation";
    // Colour and image belong to the Shop tab's actions and the text to the Map tab's, so each tab
    // is checked for what it has wired: "map" while deselected, "MAP" once selected.
    EXPECT_EQ(Object("Shop Tab")->FindChild("Label")->GetComponent<Engine::UIText>()->GetColor(),
              Engine::Color(1, 0.84313726f, 0, 1));
    EXPECT_EQ(Get<Engine::UIImage>("Shop Tab").GetSprite(), Engine::UISprite::Rounded);
    EXPECT_EQ(Object("Map Tab")->FindChild("Label")->GetComponent<Engine::UIText>()->GetText(), "map");
    // Without this wait the click below would be refused, because the shop page would still be
    // sliding in.
    Settle();

    Click("Map Tab");
    EXPECT_EQ(Scale("Map Tab"), Engine::Vector3(1.25f, 1.25f, 1));
    EXPECT_EQ(Scale("Shop Tab"), Engine::Vector3::One());
    EXPECT_TRUE(Object("Map")->IsActiveInHierarchy());
    EXPECT_FALSE(Object("Shop")->IsActiveInHierarchy());
    EXPECT_EQ(Object("Map Tab")->FindChild("Label")->GetComponent<Engine::UIText>()->GetText(), "MAP");
    EXPECT_EQ(Get<Engine::UIImage>("Shop Tab").GetSprite(), Engine::UISprite::Solid);

    Click("Shop Tab");  // refused: the map is still sliding in
    EXPECT_EQ(Scale("Map Tab"), Engine::Vector3(1.25f, 1.25f, 1));
    EXPECT_EQ(Scale("Shop Tab"), Engine::Vector3::One());
    // The refused click left the switch under way untouched, and the empty log shows that a
    // refusal is silent.
    EXPECT_EQ(Get<Paging::PageManager>("Manager").SwitchingInPage(), &Get<Paging::Page>("Map"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TabsTest, ADestroyedTabManagerTakesEveryListenerOffItsPages) {
    Paging::Page& map = Get<Paging::Page>("Map");
    // A listener that the tabs did not add. The count of zero below shows that destroying the
    // manager empties the page's whole list and does not only take out its own entries.
    notes.Listen(map.OnSwitchInStart(), "other");
    Engine::Object::Destroy(&Object("Tabs")->GetComponent<Tabs::TabButtonManager>()->GetSceneObject());
    // Destroy takes effect with the frame, so the listeners are counted after it.
    world.Frame(kStep);
    EXPECT_EQ(map.OnSwitchInStart().ListenerCount(), 0u);
    Click("Map Tab");
    EXPECT_EQ(notes.Text(), "");
    EXPECT_EQ(Scale("Map Tab"), Engine::Vector3::One());
}

// Clicks on each kind of button event: raised or dropped, and never once disabled.
TEST_F(TabsTest, ButtonEventsRaiseOnClick) {
    Engine::SceneObject& object = world.CreateSceneObject("Buttons");
    auto& button = object.AddComponent<Engine::UIButton>();
    auto& normal = object.AddComponent<Buttons::NormalButtonEvent>();
    auto& animated = object.AddComponent<Buttons::AnimationButtonEvent>();
    auto& animation = object.AddComponent<Engine::TweenAnimation>();  // plays at once
    normal.m_Button = &button;
    animated.m_Button = &button;
    animated.m_Animation = &animation;
    // The components were enabled when added, before their button was known. Turning the object
    // off and on enables them again with the button in place.
    object.SetActive(false);
    object.SetActive(true);  // listens from enabling, with the button set
    // Passing false leaves the time out of the note; the message box tests keep it and compare
    // "in@" and "out@" with the clock.
    notes.Listen(normal.OnClick, "normal", false);
    notes.Listen(animated.OnClick, "animated", false);
    ASSERT_TRUE(animated.IsPlayaing());
    button.OnClick.Raise();
    EXPECT_EQ(notes.Text(), "normal") << "dropped while its animation plays";

    notes.Clear();
    // A paused animation no longer counts as playing, so the same click now gets through on both.
    animation.GetTween().Pause();
    button.OnClick.Raise();
    EXPECT_EQ(notes.Text(), "normal animated");

    notes.Clear();
    // Only this component is disabled. The button still raises its event, and the other listener
    // still hears it.
    normal.SetEnabled(false);
    button.OnClick.Raise();
    EXPECT_EQ(notes.Text(), "animated");
}

class MessageBoxTest : public TabsTest {
protected:
    // The component sits on "Message Box" while the part that is shown and hidden is the separate
    // object "Box", so hiding the box does not switch off the component that runs it.
    MessageBox& Box() { return Get<MessageBox>("Message Box"); }
    bool Shown() { return Object("Box")->IsActiveSelf(); }
};

TEST_F(MessageBoxTest, ShowsAtItsPlaceForItsTimeAfterItsAnimationsThenHides) {
    notes.Listen(Box().OnSwitchIn, "in");
    notes.Listen(Box().OnSwitchOut, "out");
    // Read before showing, because Show takes a 2D place and has to keep the depth the box already
    // had.
    const float z = Object("Box")->GetTransform().GetPosition().z;
    Box().Show(Engine::Vector2(100, 200), "Not enough coins", "Shop");
    const double shown = world.GetClock().time;
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Object("Box")->GetTransform().GetPosition(), Engine::Vector3(100, 200, z)) << "its own z kept";
    EXPECT_EQ(Box().Message()->GetText(), "Not enough coins");
    EXPECT_EQ(Box().Title()->GetText(), "Shop");
    EXPECT_TRUE(Object("Title")->IsActiveSelf());
    // The 2 s of showing start only when the longer animation ends. From the call, the animations
    // end at 0.25 and 0.5 s, the hide starts at 0.5 + 2 = 2.5 s and the box is gone at 2.75 s.
    RunUntil(shown + 0.25);
    EXPECT_EQ(Box().SwitchedAnimations(), 1);
    EXPECT_FALSE(Box().ShowWaiting()) << "one show animation still plays";
    RunUntil(shown + 0.5);
    EXPECT_EQ(Box().SwitchedAnimations(), 2);
    EXPECT_TRUE(Box().ShowWaiting());
    // One step short of the hide, so the next check pins OnSwitchOut to its exact frame.
    RunUntil(shown + 2.5 - kStep);
    EXPECT_EQ(notes.Text(), fmt::format("in@{}", shown));
    RunUntil(shown + 2.5);
    EXPECT_EQ(notes.Text(), fmt::format("in@{} out@{}", shown, shown + 2.5));
    EXPECT_TRUE(Shown()) << "until the hide animation ends";
    RunUntil(shown + 2.75);
    EXPECT_FALSE(Shown());
}

TEST_F(MessageBoxTest, ShownAgainItRestartsItsAnimationsAndDropsThePendingHide) {
    Box().Show(Engine::Vector2(0, 0), "First");
    EXPECT_FALSE(Object("Title")->IsActiveSelf()) << "no title";
    const double first = world.GetClock().time;
    // Past the 0.5 s of animations and inside the 2 s wait, so there is a pending hide to drop.
    RunUntil(first + 1);
    ASSERT_TRUE(Box().ShowWaiting());
    Box().Show(Engine::Vector2(0, 0), "Second", "Now");
    const double second = world.GetClock().time;
    EXPECT_FALSE(Box().ShowWaiting());
    EXPECT_EQ(Box().SwitchedAnimations(), 0);
    EXPECT_TRUE(Object("Title")->IsActiveSelf());
    EXPECT_TRUE(Get<Engine::TweenAnimation>("Box").GetTween().IsPlaying());
    // The first show would have been gone by now. The second began a second later, so its box
    // lasts until 3.75 s after the first.
    RunUntil(first + 2.75);
    EXPECT_TRUE(Shown()) << "the first show's hide was dropped";
    RunUntil(second + 2.75);
    EXPECT_FALSE(Shown());
}

TEST_F(MessageBoxTest, ItsButtonHidesItAndCompletingShowAnimationsCounts) {
    Box().Show(Engine::Vector2(0, 0), "Hello");
    world.RunFrames(4, kStep);
    notes.Listen(Box().OnSwitchOut, "out", false);
    Click("OK");
    EXPECT_EQ(notes.Text(), "out");
    // The click cuts the show short. Its animations are completed and not just stopped, so the
    // count reaches 2 as it does when they run out by themselves.
    EXPECT_EQ(Box().SwitchedAnimations(), 2) << "both show animations were completed, and counted";
    EXPECT_TRUE(Shown());
    RunUntil(world.GetClock().time + 0.25);
    EXPECT_FALSE(Shown()) << "hidden when its hide animation ends";

    // Disabling takes the box off its buttons, but Show still works when called directly.
    Box().SetEnabled(false);
    Box().Show(Engine::Vector2(0, 0), "Again");
    Click("OK");
    // Long enough for the 0.25 s hide animation, had the click started it, and well short of the
    // 2.5 s after which a shown box hides by itself.
    RunUntil(world.GetClock().time + 0.5);
    EXPECT_EQ(notes.Text(), "out") << "a disabled box does not listen to its buttons";
    EXPECT_TRUE(Shown());
}

TEST_F(TabsTest, AUIComponentIsItsObjectsActivationAndRectangle) {
    auto& boxed = Object("Message")->AddComponent<Tovik::Framework::UI::UIComponent>();
    // Activation is that of the whole hierarchy: the message counts as inactive because the box it
    // belongs to is hidden.
    EXPECT_FALSE(boxed.IsActivated()) << "the box is hidden";
    const Engine::Rect rect = boxed.GetRect();
    EXPECT_EQ(rect.width, 200);
    EXPECT_EQ(rect.height, 200);
    // With no UI rectangle on the object, the result is an empty one at its position, with z left
    // out.
    Engine::SceneObject& plain = world.CreateSceneObject("Plain");
    plain.GetTransform().SetPosition({3, 4, 5});
    auto& bare = plain.AddComponent<Tovik::Framework::UI::UIComponent>();
    EXPECT_EQ(bare.GetRect().x, 3);
    EXPECT_EQ(bare.GetRect().y, 4);
    EXPECT_EQ(bare.GetRect().width, 0);
    bare.Deactivate();
    EXPECT_FALSE(bare.IsActivated());
    bare.Activate();
    EXPECT_TRUE(bare.IsActivated());
}

class AudioOnOffTest : public PagesTest {
protected:
    // The current settings and the listener's volume are static and would carry over into later
    // tests. This runs before the members are destroyed, so the current settings never point at a
    // destroyed object.
    void TearDown() override {
        Engine::StoredSettings::SetCurrent(nullptr);
        Engine::AudioListener::SetVolume(1);
    }
    // Declared before the settings, whose file is inside it: the folder exists when they open and
    // goes only after they are destroyed.
    Testing::TempFolder folder{"sarvo-pages"};
    Engine::StoredSettings settings{folder.Path() + "/settings.db"};
};

TEST_F(AudioOnOffTest, ClicksToggleTheVolumeAndSaveIt) {
    Engine::StoredSettings::SetCurrent(&settings);
    auto* volume = store.Load<Tovik::Framework::Audio::AudioVolumeResource>("resources/Sound");
    ASSERT_NE(volume, nullptr);
    Engine::AudioListener::SetVolume(0.3f);  // stale: the button brings it up to date
    Engine::SceneObject& object = world.CreateSceneObject("Sound");
    // Inactive until all three references are set, so the components are first enabled with their
    // parts in place.
    object.SetActive(false);
    auto& button = object.AddComponent<Engine::UIButton>();
    auto& clicks = object.AddComponent<Buttons::NormalButtonEvent>();
    auto& onOff = object.AddComponent<Tovik::Framework::UI::AudioOnOffButton>();
    clicks.m_Button = &button;
    onOff.m_ButtonEvent = &clicks;
    onOff.m_VolumeResource = volume;
    object.SetActive(true);
    world.Frame(kStep);
    EXPECT_EQ(Engine::AudioListener::GetVolume(), 1);
    const std::string key = volume->Key().ID();
    button.OnClick.Raise();
    EXPECT_EQ(volume->GetValue(), 0);
    EXPECT_EQ(Engine::AudioListener::GetVolume(), 0);
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(settings.GetFloat(key, -1), 0) << "saved at once";
    button.OnClick.Raise();
    EXPECT_EQ(volume->GetValue(), 1);
    EXPECT_EQ(settings.GetFloat(key, -1), 1);
    // Turns off the click event and the sound switch together, so the last click must leave the
    // volume at 1.
    object.SetActive(false);
    button.OnClick.Raise();
    EXPECT_EQ(volume->GetValue(), 1) << "not listening while disabled";
}

}  // namespace
}  // namespace PagesTests
