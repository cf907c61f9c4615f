// The page system in a real scene file (tests/data/pages/scenes/Pages): pages A and B under the
// pages' parent, C outside it, B standing for the DistinctivePage asset pages/PageB through which
// C goes back; A the instant start page; modal pages M and N. Slides take 0.5 s (modals 0.25 s),
// linear, in from the right and out to the left.
#include "PagesFixture.h"

#include "framework/pages/BasePage.h"
#include "framework/pages/DistinctivePage.h"
#include "framework/pages/PageManager.h"
#include "framework/pages/PageSwitcher.h"

#include "testing/AllocationCounter.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"

namespace PagesTests {
namespace {

namespace Paging = Tovik::Framework::UI::Paging;
using Paging::Page;
using Paging::PageManager;

// Loads the Pages scene on top of the shared fixture and reaches its pages by object name. Each
// accessor searches the world again on every call and dereferences what it finds, so it may be
// used only while that object exists; a test that destroys B must not call B() afterwards.
class PagingTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        ASSERT_TRUE(scenes.LoadSceneNow("scenes/Pages"));
    }
    Page& A() { return Get<Page>("A"); }
    Page& B() { return Get<Page>("B"); }
    Page& C() { return Get<Page>("C"); }
    PageManager& Manager() { return Get<PageManager>("Manager"); }
    Paging::ModalPage& Modal(const char* name) { return Get<Paging::ModalPage>(name); }
    // Takes the IPage interface, so a plain page, a modal page or a DistinctivePage asset can be
    // listened to alike. Without times the notes check order alone, as in "M.InStart M.InEnd".
    void ListenTo(Paging::IPage& page, const std::string& name, bool withTime = false) {
        notes.Listen(page.OnSwitchInStart(), name + ".InStart", withTime);
        notes.Listen(page.OnSwitchInEnd(), name + ".InEnd", withTime);
        notes.Listen(page.OnSwitchOutStart(), name + ".OutStart", withTime);
        notes.Listen(page.OnSwitchOutEnd(), name + ".OutEnd", withTime);
    }
    // Frames until the manager and the modal state are idle (at most 2 s).
    void Settle() {
        // A full page switch takes 1 s (0.5 s in, then 0.5 s out), so 2 s leaves room. Running out
        // of time is not reported here; the expectations after the call have to notice it.
        const double until = world.GetClock().time + 2;
        // The manager refuses switches for as long as a modal is shown, so settling with a modal
        // on screen runs the whole 2 s (128 frames) even though its slide ends after 0.25 s. The
        // modal check matters while a modal slides out.
        while ((!Manager().IsSwitchAllowed() || PageManager::IsModalSwitching()) && world.GetClock().time < until)
            world.Frame(kStep);
    }
    // A refused request does not fail here: nothing starts, Settle returns, and the test must
    // check CurrentPage itself.
    void SwitchAndSettle(Page& page) {
        Manager().SwitchPage(&page, false);
        Settle();
    }
    // Names the tracked pages from the oldest to the newest, so the page on top of the stack comes
    // last: "A B C" after visiting A, B and C.
    std::string Stack() {
        std::string out;
        for (const auto& page : Manager().TrackedPages())
            out += (out.empty() ? "" : " ") + page->GetSceneObject().GetName();
        return out;
    }
    // The x position relative to the parent: 0 is on screen, 1080 is the start at the right and
    // -1080 the end at the left.
    static float X(Page& page) { return page.GetTransform().GetLocalPosition().x; }
};

// The listeners go on before any frame has run, because the start page comes in during the first
// frame rather than while the scene loads. One step of 1/64 s gives the time 0.015625 in both
// notes.
TEST_F(PagingTest, AnInstantStartPageIsOnScreenWithinTheFirstFrame) {
    ListenTo(A(), "A", true);
    world.Frame(kStep);
    EXPECT_EQ(notes.Text(), "A.InStart@0.015625 A.InEnd@0.015625") << "both in the first frame";
    EXPECT_EQ(Manager().CurrentPage(), &A());
    EXPECT_EQ(PageManager::ActiveManger(), &Manager());
    EXPECT_EQ(A().GetTransform().GetLocalPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(Stack(), "A");
}

TEST_F(PagingTest, ANewPageSlidesInOverTheOldOneWhichSlidesOutOnlyOnceItHasArrived) {
    // Lets start page A arrive before anyone listens, so its own arrival stays out of the notes
    // and the next switch has an old page to move out.
    world.Frame(kStep);
    ListenTo(A(), "A", true);
    ListenTo(B(), "B", true);
    ListenTo(C(), "C", true);
    // SwitchPage raises InStart within the call, so B.InStart carries exactly this time. All later
    // times follow from it: the hand-over at +0.5 and the end at +1.
    const double asked = world.GetClock().time;
    Manager().SwitchPage(&B(), false);
    Engine::Transform& pages = Manager().PagesParent()->GetTransform();
    EXPECT_EQ(B().GetTransform().GetSiblingIndex(), pages.ChildCount() - 1) << "drawn over the others";
    // The page is put at its start position by the call itself, before a frame has moved it.
    EXPECT_EQ(X(B()), 1080);
    EXPECT_EQ(Manager().SwitchingInPage(), &B());

    world.RunFrames(16, kStep);  // a quarter second: half way
    EXPECT_NEAR(X(B()), 540, 1);
    EXPECT_EQ(X(A()), 0) << "the old page waits";
    // C is listened to as well, so if this request were queued instead of dropped, C's notes would
    // show up in the final text.
    Manager().SwitchPage(&C(), false);  // ignored while sliding in
    world.RunFrames(16, kStep);
    EXPECT_EQ(X(B()), 0);
    // In the frame of B's arrival the roles change together: B becomes the current page and A the
    // one sliding out, while switching stays blocked until A has left.
    EXPECT_EQ(Manager().CurrentPage(), &B());
    EXPECT_EQ(Manager().SwitchingOutPage(), &A());
    EXPECT_FALSE(Manager().IsSwitchAllowed());

    // 16 more frames are a quarter second, half of A's slide: -1080 * 0.5 = -540.
    world.RunFrames(16, kStep);
    EXPECT_NEAR(X(A()), -540, 1);
    Manager().SwitchPage(&C(), false);  // ignored while sliding out
    world.RunFrames(16, kStep);
    EXPECT_EQ(X(A()), -1080);
    EXPECT_EQ(Manager().SwitchingOutPage(), nullptr);
    EXPECT_TRUE(Manager().IsSwitchAllowed());
    // A starts sliding out inside B's arrival: the manager's hand-over, attached after these notes,
    // hears B's OnSwitchInEnd first (newest first).
    EXPECT_EQ(notes.Text(), fmt::format("B.InStart@{} A.OutStart@{} B.InEnd@{} A.OutEnd@{}", asked, asked + 0.5,
                                        asked + 0.5, asked + 1));

    notes.Clear();
    Manager().SwitchPage(&B(), false);  // already on screen
    world.RunFrames(4, kStep);
    EXPECT_EQ(notes.Text(), "");
    EXPECT_EQ(X(B()), 0);
}

// A page switch and a modal come first, so the measured frames run with a previous page to go back
// to and a modal on screen, not just with the untouched start page.
TEST_F(PagingTest, IdleFramesAllocateNothing) {
    world.Frame(kStep);
    SwitchAndSettle(B());
    Modal("M").SwitchIn();
    Settle();
    // Only the difference counts, since loading and switching have allocated already. Nothing but
    // the frames may stand between the two readings.
    const uint64_t before = Bench::AllocationCount();
    world.RunFrames(30, kStep);  // the active manager looks at the back key every frame
    EXPECT_EQ(Bench::AllocationCount() - before, 0u);
}

// C starts outside the pages' parent; slid in from where it stands, it starts there.
TEST_F(PagingTest, APageOutsideThePagesParentIsMovedUnderItAndCanStartWhereItIs) {
    world.Frame(kStep);
    Engine::Transform& pages = Manager().PagesParent()->GetTransform();
    EXPECT_NE(C().GetTransform().GetParent(), &pages);
    // The point is given in the space of the pages' parent and converted to world space, because C
    // still hangs elsewhere. Once C is moved under that parent, its local position must read (300,
    // 400) again.
    C().GetTransform().SetPosition(pages.TransformPoint(Engine::Vector3(300, 400, 0)));
    C().m_CurrentAsSwitchInStart = true;
    Manager().SwitchPage(&C(), false);
    // Read before the next frame, while the slide has not moved the page yet.
    const Engine::Vector3 start = C().GetTransform().GetLocalPosition();
    EXPECT_NEAR(start.x, 300, 1e-3f);
    EXPECT_NEAR(start.y, 400, 1e-3f);
    world.RunFrames(16, kStep);
    // Half of the 0.5 s slide from 300 to 0 leaves 150; a slide from the usual start at 1080 would
    // be at 540.
    EXPECT_NEAR(X(C()), 150, 1) << "half way from where it stood";
    Settle();
    EXPECT_EQ(C().GetTransform().GetParent(), &Manager().PagesParent()->GetTransform());
    EXPECT_EQ(Manager().CurrentPage(), &C());
}

// One way of tracking combined with one way of going back. The stacks are written as Stack()
// prints them, with the newest page last.
struct TrackingCase {
    const char* name;
    Paging::PageTrackingMode mode;
    bool tracked;  // go back with SwitchBackTracked, else SwitchBackDirect
    const char* stackAfterForward;
    const char* currentAfterBack;
    const char* stackAfterBack;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const TrackingCase& c, std::ostream* os) { *os << c.name; }

class Tracking : public PagingTest, public ::testing::WithParamInterface<TrackingCase> {};

// A (the start page), then B, then C, then one step back.
TEST_P(Tracking, TheStackOfVisitedPages) {
    const TrackingCase& c = GetParam();
    // Has to be set before the first frame, in which start page A is switched in and tracked.
    Manager().m_TrackingMode = c.mode;
    world.Frame(kStep);
    SwitchAndSettle(B());
    SwitchAndSettle(C());
    EXPECT_EQ(Stack(), c.stackAfterForward);
    // The two ways back treat the stack differently. With all switches tracked, SwitchBackTracked
    // takes C off and leaves "A B", while SwitchBackDirect visits C's previous page as a new
    // switch and gives "A B C B".
    if (c.tracked)
        Manager().SwitchBackTracked(false);
    else
        Manager().SwitchBackDirect();
    Settle();
    EXPECT_EQ(Manager().CurrentPage()->GetSceneObject().GetName(), c.currentAfterBack);
    EXPECT_EQ(Stack(), c.stackAfterBack);
}

// In the indirect mode B replaces A and C replaces B, so the stack is just "C". The tracked way
// back then stays on C, while the direct one follows C's own previous page to B, which replaces C
// in turn.
INSTANTIATE_TEST_SUITE_P(
    Paging, Tracking,
    ::testing::Values(
        TrackingCase{"AllTracked", Paging::PageTrackingMode::AllSwitchings, true, "A B C", "B", "A B"},
        TrackingCase{"AllDirect", Paging::PageTrackingMode::AllSwitchings, false, "A B C", "B", "A B C B"},
        // Each page came from the one before: the top is replaced, so there is nothing to go back to.
        TrackingCase{"IndirectTracked", Paging::PageTrackingMode::IndirectPagesSwitching, true, "C", "C", "C"},
        TrackingCase{"IndirectDirect", Paging::PageTrackingMode::IndirectPagesSwitching, false, "C", "B", "B"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PagingTest, TheBackKeyGoesToThePreviousPageOfTheActiveManager) {
    world.Frame(kStep);
    SwitchAndSettle(B());
    // The key press is acted on in the next frame, when the active manager looks at it, so a frame
    // must run before the switch can be seen.
    events.BackKey();
    world.Frame(kStep);
    EXPECT_EQ(Manager().SwitchingInPage(), &A());
    Settle();
    EXPECT_EQ(Manager().CurrentPage(), &A());
    EXPECT_EQ(X(A()), 0);

    ListenTo(A(), "A");
    ListenTo(B(), "B");
    events.BackKey();  // A has no previous page
    // 40 frames are 0.625 s, longer than a whole slide in, so a switch started by mistake would
    // have left notes.
    world.RunFrames(40, kStep);
    EXPECT_EQ(notes.Text(), "");
    EXPECT_EQ(Manager().CurrentPage(), &A());
}

TEST_F(PagingTest, AShownModalBlocksEverySwitchUntilItIsHidden) {
    world.Frame(kStep);
    Paging::ModalPage& m = Modal("M");
    Paging::ModalPage& n = Modal("N");
    ListenTo(m, "M");
    EXPECT_TRUE(m.IsSwitchAllowed());
    m.SwitchIn();
    EXPECT_EQ(PageManager::ShownModal(), &m);
    EXPECT_TRUE(PageManager::IsModalSwitching());
    // M and N share a parent. M moves to the last of the two places, index 1, and so is drawn over
    // N.
    EXPECT_EQ(m.GetTransform().GetSiblingIndex(), 1u) << "moved over N";
    Settle();
    EXPECT_FALSE(PageManager::IsModalSwitching());
    EXPECT_EQ(PageManager::ShownModal(), &m);
    EXPECT_EQ(notes.Text(), "M.InStart M.InEnd");

    EXPECT_FALSE(Manager().IsSwitchAllowed());
    EXPECT_FALSE(B().IsSwitchAllowed());
    // Tries each way around the modal in turn: the page itself, a switcher, the manager's way out,
    // another modal, and hiding a modal that is not the shown one. All of them have to be dropped,
    // not put off until M is hidden.
    B().SwitchIn();
    Get<Paging::PageSwitcher>("To C").Switch();
    Manager().SwitchOutCurrent();
    n.SwitchIn();
    n.SwitchOut();  // not the shown one
    world.RunFrames(40, kStep);
    EXPECT_EQ(Manager().CurrentPage(), &A());
    EXPECT_EQ(Manager().SwitchingInPage(), nullptr);
    EXPECT_EQ(PageManager::ShownModal(), &m);
    EXPECT_EQ(notes.Text(), "M.InStart M.InEnd");

    // The shown modal's own SwitchOut is the one request still accepted. ShownModal is cleared
    // only when the slide out has ended, and the pages can be switched again after that.
    m.SwitchOut();
    EXPECT_TRUE(PageManager::IsModalSwitching());
    Settle();
    EXPECT_EQ(PageManager::ShownModal(), nullptr);
    EXPECT_EQ(m.GetTransform().GetLocalPosition().y, -1920);
    EXPECT_EQ(notes.Text(), "M.InStart M.InEnd M.OutStart M.OutEnd");
    SwitchAndSettle(B());
    EXPECT_EQ(Manager().CurrentPage(), &B());
}

TEST_F(PagingTest, ADistinctivePageStandsForItsPageUntilThePageIsGone) {
    // The store gives the same asset object that the scene's B refers to, which is why the link
    // made at B's creation can be seen here.
    auto* id = store.Load<Paging::DistinctivePage>("pages/PageB");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->LinkedPage(), &B()) << "linked when B was created";
    EXPECT_EQ(B().DistinctiveID(), id);
    // Listens to the asset, not to B, so the notes show that it passes on the events of the page
    // it stands for.
    ListenTo(*id, "PageB");
    world.Frame(kStep);
    EXPECT_TRUE(id->IsSwitchAllowed());
    id->SwitchIn();
    Settle();
    EXPECT_EQ(Manager().CurrentPage(), &B());
    EXPECT_EQ(notes.Text(), "PageB.InStart PageB.InEnd");
    SwitchAndSettle(C());
    EXPECT_EQ(C().PreviousPage(), &B()) << "through the asset";
    EXPECT_EQ(notes.Text(), "PageB.InStart PageB.InEnd PageB.OutStart PageB.OutEnd");

    EXPECT_FALSE(id->LinkPage(&A()));
    // Exactly one entry also proves that loading, linking and switching up to here logged nothing.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message,
              id->GetName() +
                  ": Another page (B) is already linked to this distictive page. Check other pages "
                  "linking or choose another distictive page.");
    EXPECT_EQ(id->LinkedPage(), &B());

    // The frame after the request carries out the destruction. From then on the asset must act as
    // if it had no page: the getters give null and the switch calls do nothing.
    Engine::Object::Destroy(&B().GetSceneObject());
    world.Frame(kStep);
    EXPECT_EQ(id->LinkedPage(), nullptr);
    EXPECT_EQ(id->GetPage(), nullptr);
    EXPECT_FALSE(id->IsSwitchAllowed());
    id->SwitchIn();
    id->SwitchOut();
    EXPECT_EQ(C().PreviousPage(), nullptr);
    Manager().SwitchBackDirect();  // C's previous page is gone: nothing
    world.RunFrames(4, kStep);
    EXPECT_EQ(Manager().CurrentPage(), &C());
    EXPECT_TRUE(id->LinkPage(&A())) << "a page gone counts as none";
    EXPECT_EQ(id->LinkedPage(), &A());
}

TEST_F(PagingTest, ASwitcherDrivesThePagesFromButtons) {
    world.Frame(kStep);
    Get<Paging::PageSwitcher>("To C").Switch();
    Settle();
    // C is reached straight from A, yet its previous page is B: that comes from C's own reference,
    // not from the pages visited.
    EXPECT_EQ(Manager().CurrentPage(), &C());
    // With a manager: the manager's SwitchOutCurrent, which goes back to C's previous page (B).
    Get<Paging::PageSwitcher>("To C").SwitchOutCurrent();
    Settle();
    EXPECT_EQ(Manager().CurrentPage(), &B());
    // SwitchOutCurrent adds B as a new visit instead of taking C off the stack. That leaves C
    // below B, so the tracked way back that follows returns to C.
    EXPECT_EQ(Stack(), "A C B");
    Get<Paging::PageSwitcher>("To C").SwitchBackTracked();
    Settle();
    EXPECT_EQ(Manager().CurrentPage(), &C());
    // Without a manager: the page's own SwitchOut, the same way back.
    Get<Paging::PageSwitcher>("Out of C").SwitchOutCurrent();
    Settle();
    EXPECT_EQ(Manager().CurrentPage(), &B());
    Get<Paging::PageSwitcher>("Out of C").SwitchBackTracked();  // nothing without a manager
    world.RunFrames(4, kStep);
    EXPECT_EQ(Manager().SwitchingInPage(), nullptr);
}

TEST_F(PagingTest, CallbacksAfterInitializeRunOnceAtCreationOrAtOnce) {
    struct Counter {
        int calls = 0;
        void Call() { ++calls; }
    } before, after;
    Engine::SceneObject& object = world.CreateSceneObject("D");
    // An inactive object keeps the added page from being initialized, which gives time to register
    // callbacks beforehand.
    object.SetActive(false);
    auto& page = object.AddComponent<Page>();
    const Tovik::Framework::GenericEventSystem::TypedCallable<> beforeCall(SARVO_METHOD(&before, Counter::Call));
    page.AddOnAfterInitialize(beforeCall);
    page.AddOnAfterInitialize(beforeCall);
    // The same callable was added twice, and removing it takes out one of the two entries. The
    // remaining one accounts for the single call expected later.
    page.RemoveOnAfterInitialize(beforeCall);
    EXPECT_FALSE(page.IsInitialized());
    EXPECT_EQ(before.calls, 0);
    object.SetActive(true);
    world.Frame(kStep);
    EXPECT_TRUE(page.IsInitialized());
    EXPECT_EQ(before.calls, 1);
    // The page is initialized already, so the callback runs inside this call. The older callback
    // must not run a second time because of it.
    page.AddOnAfterInitialize(
        Tovik::Framework::GenericEventSystem::TypedCallable<>(SARVO_METHOD(&after, Counter::Call)));
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(before.calls, 1);
}

// Built on PagesTest rather than PagingTest, so the good scene is not loaded and the single log
// entry can only come from the bad one.
TEST_F(PagesTest, APageReferenceToSomethingElseIsRefusedAtItsPlaceOrAsAnInvalidCast) {
    EXPECT_FALSE(scenes.LoadSceneNow("scenes/BadPreviousPage"));
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_NE(message.find("BadPreviousPage.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("objects[1].components[1].fields.m_PreviousPage"), std::string::npos) << message;
    EXPECT_NE(message.find("expected a reference to a Tovik::Framework::UI::Paging::IPage"), std::string::npos)
        << message;

    // Set in code: the conversion refuses it.
    Engine::SceneObject& object = world.CreateSceneObject("E");
    auto& page = object.AddComponent<Page>();
    // Writes the stored object directly, past the type check made when a scene is read. The wrong
    // type is therefore found only when PreviousPage converts the reference.
    page.m_PreviousPage.Object() = &object.GetTransform();
    // Caught by hand instead of with EXPECT_THROW, because the message has to be checked too: it
    // names the object, the field and what the field refers to.
    try {
        page.PreviousPage();
        ADD_FAILURE() << "no invalid cast";
    } catch (const Engine::InvalidCastException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "E (Tovik.Framework.UI.Paging.Page): m_PreviousPage refers to E (Engine.Transform), "
                  "which is not a page.");
    }
}

}  // namespace
}  // namespace PagesTests
