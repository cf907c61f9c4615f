// The world's notice of a new active scene: raised once per activation, after the new scene's
// objects have come alive, with no scene manager involved; a disconnected listener hears no more.
#include "CoreFixture.h"

#include "engine/core/Scene.h"

namespace CoreTests {
namespace {

using namespace Engine;

TEST_F(CoreTest, EveryActivatedSceneIsAnnouncedOnceItsObjectsAreAlive) {
    std::vector<std::string> heard;
    const uint64_t token = world.ActiveSceneChanged.Connect([&](Scene& scene) {
        SceneObject* player = world.Find("Player");
        heard.push_back(scene.GetName() + (player && player->IsActiveInHierarchy() ? "+alive" : "+missing"));
    });
    for (const char* name : {"Level01", "Level02"}) {
        auto scene = std::make_unique<Scene>(name);
        scene->CreateObject("Player").AddComponent<Recorder>();
        world.ActivateScene(std::move(scene));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Level01+alive", "Level02+alive"}));

    world.ActiveSceneChanged.Disconnect(token);
    world.ActivateScene(std::make_unique<Scene>("Level03"));
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace CoreTests
