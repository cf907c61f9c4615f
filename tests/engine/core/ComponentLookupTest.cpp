// Finding components by type: a final type is matched by comparing types, any other by
// dynamic_cast; both give the pointer dynamic_cast gives, also through a second base.
#include "CoreFixture.h"

#include <vector>

namespace CoreTests {
namespace {

struct LookupMark {
    virtual ~LookupMark() = default;
    int mark = 7;
};

class LookupPlain final : public Engine::Component {};
// The component part sits after another base, so its address differs from the object's.
class LookupSecondBase final : public LookupMark, public Engine::Component {};
class LookupLeaf final : public Recorder {};
class LookupAbsent final : public Engine::Component {};

template <class T>
void ExpectAsDynamicCast(const std::vector<Engine::Component*>& components) {
    for (Engine::Component* c : components) EXPECT_EQ(Engine::CastTo<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name();
}

TEST_F(CoreTest, LookupsByTypeAgreeWithDynamicCast) {
    Engine::SceneObject& o = world.CreateSceneObject("Parts");
    auto& plain = o.AddComponent<LookupPlain>();
    auto& second = o.AddComponent<LookupSecondBase>();
    auto& recorder = o.AddComponent<Recorder>();
    auto& leaf = o.AddComponent<LookupLeaf>();
    const std::vector<Engine::Component*>& all = o.GetComponents();

    ExpectAsDynamicCast<LookupPlain>(all);
    ExpectAsDynamicCast<LookupSecondBase>(all);
    ExpectAsDynamicCast<const LookupSecondBase>(all);
    ExpectAsDynamicCast<LookupLeaf>(all);
    ExpectAsDynamicCast<Recorder>(all);
    ExpectAsDynamicCast<LookupAbsent>(all);

    EXPECT_EQ(o.GetComponent<LookupPlain>(), &plain);
    ASSERT_EQ(o.GetComponent<LookupSecondBase>(), &second);
    EXPECT_EQ(o.GetComponent<LookupSecondBase>()->mark, 7);
    EXPECT_EQ(o.GetComponent<Recorder>(), &recorder) << "the first of its type or derived from it";
    EXPECT_EQ(o.GetComponent<LookupLeaf>(), &leaf);
    EXPECT_EQ(o.GetComponent<LookupAbsent>(), nullptr);
    EXPECT_EQ(world.FindComponent<LookupSecondBase>(), &second);
    std::vector<Recorder*> recorders;
    o.GetComponents(recorders);
    EXPECT_EQ(recorders, (std::vector<Recorder*>{&recorder, &leaf}));
}

}  // namespace
}  // namespace CoreTests
