// An object that a component keeps across scene loads as it comes alive leaves its parent (or its
// scene's roots) in the middle of the walk that brings its siblings alive: none of them may be
// passed over.
#include "CoreFixture.h"

#include "engine/core/Scene.h"

namespace CoreTests {
namespace {

using namespace Engine;

// Moves its object to the persistent scene when it is created, as a kept singleton does.
class Keeper final : public Component {
protected:
    void OnCreate() override {
        Note(GetSceneObject().GetName() + ".Kept");
        GetSceneObject().KeepAcrossSceneLoads();
    }
};

TEST_F(CoreTest, SiblingsAfterAnObjectKeptAcrossLoadsStillComeAlive) {
    // Children: a parent brought alive with a kept child before two others.
    SceneObject& parent = world.CreateSceneObject("Setup");
    parent.SetActive(false);
    parent.CreateChild("Music").AddComponent<Keeper>();
    parent.CreateChild("Pool").AddComponent<Recorder>().SetName("Pool");
    parent.CreateChild("Camera").AddComponent<Recorder>().SetName("Camera");
    parent.SetActive(true);
    EXPECT_EQ(Joined(), "Music.Kept Pool.OnCreate Pool.OnEnable Camera.OnCreate Camera.OnEnable");
    EXPECT_EQ(parent.ChildCount(), 2u);
    log.clear();

    // Roots: a scene whose first root is kept.
    auto scene = std::make_unique<Scene>("Level");
    scene->CreateObject("Root Music").AddComponent<Keeper>();
    scene->CreateObject("Player").AddComponent<Recorder>().SetName("Player");
    world.ActivateScene(std::move(scene));

    EXPECT_EQ(Joined(), "Pool.OnDisable Camera.OnDisable Pool.OnDestroy Camera.OnDestroy "
                        "Root Music.Kept Player.OnCreate Player.OnEnable");
    EXPECT_EQ(world.PersistentScene().RootCount(), 2u);
}

}  // namespace
}  // namespace CoreTests
