// Object pools: lending, taking back (last returned first), growing, refusing a second return,
// the missing template, and the component pools' parking under a parent.
#include "framework/utilities/ComponentPool.h"
#include "framework/utilities/ObjectPool.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "testing/AllocationCounter.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace Engine;
using namespace Tovik::Framework::Collections;

struct Handler {
    int uses = 0;
};

// An empty component: the tests tell items apart by address and look at the state of the scene
// object each one sits on.
class PoolItem final : public Component {};

// A pool component whose template a test sets before the component is created.
class PoolItemPool final : public ComponentPoolComponent<PoolItem> {
public:
    // Has to run while the holder is still inactive, because the pool is built from m_Template
    // when the holder is activated.
    void SetTemplate(PoolItem* prototype) { m_Template = prototype; }
};

TEST(ObjectPoolTest, LendsNewItemsTakesThemBackLastReturnedFirstAndGrowsPastItsCapacity) {
    ObjectPool<Handler> pool(2);
    auto a = pool.GetObject();
    ASSERT_NE(a, nullptr);
    pool.PoolObject(a);
    EXPECT_EQ(pool.GetObject(), a);  // the same item comes back

    // The pool is empty here, since its single item was lent again above. All five gets therefore
    // have to make new items, although the capacity is 2.
    std::vector<std::shared_ptr<Handler>> lent;
    for (int i = 0; i < 5; ++i) lent.push_back(pool.GetObject());  // more than the capacity
    // A set of raw pointers drops duplicates, so a size of 5 proves that no item was lent twice.
    EXPECT_EQ(std::set<Handler*>({lent[0].get(), lent[1].get(), lent[2].get(), lent[3].get(), lent[4].get()}).size(), 5u);
    for (const auto& item : lent) pool.PoolObject(item);
    // The first item is still out and is not counted: the count covers what the pool holds, not
    // what it has made.
    EXPECT_EQ(pool.Count(), 5u);
    for (int i = 4; i >= 0; --i) EXPECT_EQ(pool.GetObject(), lent[static_cast<size_t>(i)]) << i;

    // Given items are stacked as they are: the last one goes first.
    std::vector<std::shared_ptr<Handler>> given = {std::make_shared<Handler>(), std::make_shared<Handler>()};
    ObjectPool<Handler> filled{std::span<const std::shared_ptr<Handler>>(given)};
    EXPECT_EQ(filled.GetObject(), given[1]);
    EXPECT_EQ(filled.GetObject(), given[0]);
    // Both given items are out by now, so the count of 3 below comes from this call alone.
    filled.FillPool(3);
    EXPECT_EQ(filled.Count(), 3u);
}

TEST(ObjectPoolTest, ASecondReturnIsRefusedAndLeavesThePoolAsItWas) {
    ObjectPool<Handler> pool(4);
    auto a = pool.GetObject();
    auto b = pool.GetObject();
    pool.PoolObject(a);
    pool.PoolObject(b);
    try {
        // The first item lies beneath the second one, so comparing with the last returned item
        // alone would not catch this return.
        pool.PoolObject(a);
        FAIL() << "a second return was taken";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), AlreadyPooledMessage);
    }
    // The count and the order of the next two gets show that the refused return neither added an
    // entry nor moved one. The two gets empty the pool, so the third must make a new item; a
    // duplicate entry would have come out there instead.
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_NE(pool.GetObject(), a);  // a new one: a was handed out once only
    EXPECT_THROW(pool.PoolObject(nullptr), ArgumentNullException);
    // The constructor that takes given items holds to the same rule as a return: one item may not
    // be in the pool twice.
    std::vector<std::shared_ptr<Handler>> twice = {a, a};
    EXPECT_THROW(ObjectPool<Handler>{std::span<const std::shared_ptr<Handler>>(twice)}, InvalidOperationException);
}

TEST(ObjectPoolTest, GettingAndReturningAllocateNothingOnceWarm) {
    // Without working counting, the zero expected at the end would prove nothing.
    ASSERT_TRUE(Bench::CountingIsInUse());
    ObjectPool<Handler> pool(8);
    pool.FillPool(8);
    std::vector<std::shared_ptr<Handler>> lent;
    // Reserved before the scope opens, so that growth of this vector is not counted against the
    // pool.
    lent.reserve(8);
    Bench::AllocationScope scope;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 8; ++i) lent.push_back(pool.GetObject());
        while (!lent.empty()) {
            // The return comes before pop_back, which destroys the pointer that back() refers to.
            pool.PoolObject(lent.back());
            lent.pop_back();
        }
    }
    EXPECT_EQ(scope.Count(), 0u);
}

class EnginePoolTest : public ::testing::Test {
protected:
    // Runs before each test of this fixture and of PluginTest, which derives from it, so the same
    // types are registered again every time.
    void SetUp() override {
        RegisterCoreTypes();
        TypeRegistry::Register<PoolItem, Component>("Tests.Pools.PoolItem");
        TypeRegistry::Register<PoolItemPool, Component>("Tests.Pools.PoolItemPool");
    }
    PoolItem& Prototype(const char* name) {
        SceneObject& o = world.CreateSceneObject(name);
        return o.AddComponent<PoolItem>();
    }
    World world;
};

TEST_F(EnginePoolTest, WithoutATemplateMakingAnItemFailsAndThePoolIsUnchanged) {
    EngineObjectPool<SceneObject> pool(2, nullptr, "Copy");
    ComponentPool<PoolItem> components(2, nullptr, "Copy", true, nullptr);
    // Counting the world's objects before and after would reveal a half-made item left behind by a
    // failed attempt.
    size_t objects = 0;
    world.ForEachSceneObject([&](SceneObject&) { ++objects; });
    // Each lambda has its own type, so they are wrapped in std::function to share one list. They
    // cover a get and a fill on the object pool and a get on the component pool.
    for (auto attempt : {std::function<void()>([&] { (void)pool.GetObject(); }), std::function<void()>([&] { pool.FillPool(1); }),
                         std::function<void()>([&] { (void)components.GetObject(); })}) {
        try {
            attempt();
            FAIL() << "an item was made without a template";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "The Engine Object Pool's template is null! Assign a template and continue again.");
        }
    }
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(components.Count(), 0u);
    size_t after = 0;
    world.ForEachSceneObject([&](SceneObject&) { ++after; });
    EXPECT_EQ(after, objects);

    SceneObject& prototype = world.CreateSceneObject("Crate");
    // The same pool works as soon as it has a template, so the failed attempts did no lasting
    // harm. The copy takes the pool's name "Copy", not the template's "Crate".
    pool.m_Template = &prototype;
    SceneObject* made = pool.GetObject();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &prototype);
    EXPECT_EQ(made->GetName(), "Copy");
}

TEST_F(EnginePoolTest, ActivationControlParksReturnedItemsInactiveUnderTheParentAndLendsThemActiveAndDetached) {
    PoolItem& prototype = Prototype("Coin");
    SceneObject& parent = world.CreateSceneObject("Parked");
    ComponentPool<PoolItem> pool(4, &prototype, "Lent Coin", true, &parent.GetTransform());
    PoolItem* item = pool.GetObject();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, &prototype);
    EXPECT_TRUE(item->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(item->GetSceneObject().GetParent(), nullptr);
    EXPECT_EQ(item->GetSceneObject().GetName(), "Lent Coin");

    pool.PoolObject(item);
    EXPECT_FALSE(item->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(item->GetSceneObject().GetParent(), &parent);
    // The refusal must also leave the hierarchy alone: the parent still has one child.
    EXPECT_THROW(pool.PoolObject(item), InvalidOperationException);
    EXPECT_EQ(parent.ChildCount(), 1u);

    EXPECT_EQ(pool.GetObject(), item);
    EXPECT_TRUE(item->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(item->GetSceneObject().GetParent(), nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);

    // Once warm, lending and taking back allocate nothing (frames run between, as in a game).
    uint64_t allocations = 0;
    // The item from above is still lent, so round 0 makes a second one, which then goes round.
    // Rounds 0 to 2 are left out as warm-up, and the frame runs after the reading so that its own
    // allocations are not counted.
    for (int round = 0; round < 50; ++round) {
        const uint64_t before = Bench::ThreadAllocationCount();
        pool.PoolObject(pool.GetObject());
        if (round >= 3) allocations += Bench::ThreadAllocationCount() - before;
        world.Frame(1.0 / 60);
    }
    EXPECT_EQ(allocations, 0u);
    (void)pool.GetObject();

    // An item destroyed while parked is passed over.
    PoolItem* second = pool.GetObject();
    // The get above took the item from the loop, so the second item is new and the pool is empty.
    // Returned last, the second item lies on top; once it is destroyed, the next get has to skip
    // it and reach the one below.
    pool.PoolObject(item);
    pool.PoolObject(second);
    Object::Destroy(&second->GetSceneObject());
    world.Frame(1.0 / 60);
    EXPECT_EQ(pool.GetObject(), item);
}

struct PluginCase {
    const char* name;
    IComponentPoolPlugin<PoolItem>* plugin;
    bool activeWhenLent;      // the item starts inactive
    bool activeWhenReturned;  // the item is active when returned
};

class PluginTest : public EnginePoolTest, public ::testing::WithParamInterface<PluginCase> {};

TEST_P(PluginTest, EachPlugInSwitchesOnlyWhatItsNameSays) {
    const PluginCase& c = GetParam();
    PoolItem& prototype = Prototype("Gem");
    // Copies start inactive like the template, so an active item after the get means that the
    // plug-in switched it on.
    prototype.GetSceneObject().SetActive(false);
    ComponentPool<PoolItem> pool(1, &prototype, c.plugin, "", nullptr);
    PoolItem* item = pool.GetObject();
    EXPECT_EQ(item->GetSceneObject().IsActiveSelf(), c.activeWhenLent);
    // Switched on by hand whatever the get did, so that an inactive item after the return can only
    // be the plug-in's work.
    item->GetSceneObject().SetActive(true);
    pool.PoolObject(item);
    EXPECT_EQ(item->GetSceneObject().IsActiveSelf(), c.activeWhenReturned);
    EXPECT_EQ(item->GetSceneObject().GetName(), "Gem");  // no name given: names are left alone
}

// The last row is the baseline: with no plug-in the item stays inactive when lent and active when
// returned. GetActivation differs from it only in the first flag, PoolDeactivation only in the
// second, and Activation in both.
INSTANTIATE_TEST_SUITE_P(Table, PluginTest,
                         ::testing::Values(PluginCase{"Activation", &Plugins::ActivationPlugin<PoolItem>::Instance(), true, false},
                                           PluginCase{"GetActivation", &Plugins::GetActivationPlugin<PoolItem>::Instance(), true, true},
                                           PluginCase{"PoolDeactivation", &Plugins::PoolDeactivationPlugin<PoolItem>::Instance(), false, false},
                                           PluginCase{"None", nullptr, false, true}),
                         Testing::ByName());

TEST_F(EnginePoolTest, APoolComponentWithTheDefaultsParksFiveItemsNamedLikeTheTemplate) {
    PoolItem& prototype = Prototype("Spark");
    // The template and the holder stand at different places on purpose. If parking kept the local
    // position instead, a parked item would end up at (3, 10, 0) rather than (3, 0, 0).
    prototype.GetSceneObject().GetTransform().SetLocalPosition(Vector3(3, 0, 0));
    SceneObject& holder = world.CreateSceneObject("Spark Pool");
    holder.GetTransform().SetLocalPosition(Vector3(0, 10, 0));
    // Deactivated before the component is added, which puts off its creation until the template is
    // set.
    holder.SetActive(false);
    auto& component = holder.AddComponent<PoolItemPool>();
    component.SetTemplate(&prototype);
    holder.SetActive(true);  // created now

    ASSERT_NE(component.Pool(), nullptr);
    EXPECT_EQ(component.Pool()->Count(), 5u);
    ASSERT_EQ(holder.ChildCount(), 5u);
    for (size_t i = 0; i < holder.ChildCount(); ++i) {
        SceneObject& parked = holder.GetChild(i);
        EXPECT_EQ(parked.GetName(), "Spark");
        EXPECT_FALSE(parked.IsActiveSelf());
        EXPECT_EQ(parked.GetTransform().GetPosition(), Vector3(3, 0, 0));  // world placement kept
    }
    PoolItem* lent = component.GetObject();
    EXPECT_EQ(lent->GetSceneObject().GetName(), "Spark");
    EXPECT_TRUE(lent->GetSceneObject().IsActiveInHierarchy());
    // One child fewer shows that the lent item was detached from the holder, and the return below
    // parks it there again.
    EXPECT_EQ(holder.ChildCount(), 4u);
    component.PoolObject(lent);
    EXPECT_EQ(holder.ChildCount(), 5u);
}

}  // namespace
