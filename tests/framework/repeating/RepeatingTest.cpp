// Repeating 2D areas frame by frame: a tile row under an orthographic camera that moves one tile
// a frame (tiles recycled, none made) or jumps far (laid out again at once, then grown a tile per
// end and frame); an infinitely distant layer and a sun under a perspective camera moving across
// and towards them (their place in the view kept); a repeater without a first tile; a repeater
// registering after its area started; and a real scene file reaching the area through its asset
// link, with a refused link.
#include "framework/repeating/RectArea2D.h"
#include "framework/repeating/Repeaters.h"
#include "framework/repeating/RepeatingTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

#include "testing/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace AR = Tovik::Framework::AreaRepeating2D;
using Engine::Vector3;

// MakeCamera comes first in a test, since it also makes the area that MakeRow hands to its row. A
// row registers as its object is activated, and the area then lays out its tiles as frames run.
// The tests read the result from Tiles().
class RepeatingTest : public ::testing::Test {
protected:
    // Once for the whole suite is enough, and it has to come before a scene file names these
    // types.
    static void SetUpTestSuite() { AR::RegisterRepeatingTypes(); }
    // The 2:1 shape gives the views their width: an orthographic size of 5 is half the height, so
    // the view is 10 high and 20 wide.
    void SetUp() override { Engine::Screen::SetSize(200, 100); }

    // A camera looking along +z from z = -10: orthographic 20 x 10 units, or 60 degrees high.
    Engine::Camera& MakeCamera(bool orthographic, float x = 0) {
        Engine::SceneObject& object = world.CreateSceneObject("Camera");
        object.GetTransform().SetPosition(Vector3(x, 0, -10));
        Engine::Camera& camera = object.AddComponent<Engine::Camera>();
        camera.SetOrthographic(orthographic);
        camera.SetOrthographicSize(5);
        camera.SetFieldOfView(60);
        // Kept in the fixture for MakeRow and Rect. The world owns the object, so this is a plain
        // pointer.
        area = &world.CreateSceneObject("Area").AddComponent<AR::CameraRectArea2D>();
        area->m_Camera = &camera;
        return camera;
    }
    // A tile of the given width at (0, 0, z) and a repeater of it, registered with the area.
    AR::TileRepeater2D& MakeRow(float width, float z, bool infinitelyDistant = false) {
        Engine::SceneObject& tiles = world.CreateSceneObject("Tiles");
        Engine::SceneObject& tileObject = world.CreateSceneObject("Tile");
        tileObject.GetTransform().SetPosition(Vector3(0, 0, z));
        auto& tile = tileObject.AddComponent<AR::ObjectTile2D>();
        tile.m_HorizontalLength = width;
        Engine::SceneObject& object = world.CreateSceneObject("Row");
        // Inactive until the fields are set, because enabling the row registers it with m_RectArea
        // and it needs its first tile and area by then.
        object.SetActive(false);
        auto& row = object.AddComponent<AR::TileRepeater2D>();
        row.m_FirstTile = &tile;
        row.m_TilesParent = &tiles.GetTransform();
        row.m_IsInfiniteDistant = infinitelyDistant;
        row.m_RectArea = area;
        object.SetActive(true);
        return row;
    }
    // Tiles side by side, each `width` apart, and the row spanning the area's current rectangle.
    void ExpectContiguousOver(const AR::TileRepeater2D& row, float width, const Engine::Rect& rect) {
        const auto& tiles = row.Tiles();
        ASSERT_FALSE(tiles.empty());
        // Starts at the second tile to compare each one with its left neighbour, so the tiles must
        // also be stored from left to right.
        for (size_t i = 1; i < tiles.size(); ++i)
            EXPECT_NEAR(tiles[i]->Position().x - tiles[i - 1]->Position().x, width, 1e-4f) << i;
        // Positions are tile centres, so half a width is added at each end to get the row's outer
        // edges. The row may reach past the rectangle but not fall short of it.
        EXPECT_LE(tiles.front()->Position().x - width / 2, rect.x + 1e-4f);
        EXPECT_GE(tiles.back()->Position().x + width / 2, rect.XMax() - 1e-4f);
    }
    Engine::Rect Rect(AR::IRepeater2D& repeater) { return area->GetRect(repeater); }

    // Declared before the world and so destroyed after it, which keeps the capture in place while
    // the world is torn down.
    Engine::LogCapture log;
    Engine::World world;
    AR::CameraRectArea2D* area = nullptr;
};

TEST_F(RepeatingTest, ACameraMovingATileAFrameRecyclesTheLeftmostTileAndMakesNone) {
    Engine::Camera& camera = MakeCamera(true, 1);  // sees x from -9 to 11
    AR::TileRepeater2D& row = MakeRow(4, 0);
    world.RunFrames(4);
    const size_t count = row.Tiles().size();
    // To cover -9 to 11, tiles 4 wide with one centred on 0 need centres from -8 to 12. That is
    // six tiles, spanning -10 to 14.
    EXPECT_EQ(count, 6u);
    ExpectContiguousOver(row, 4, Rect(row));
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        // Taken before the camera moves. In the first round the view goes to -5 to 15, which
        // leaves the tile spanning -10 to -6 out of sight. Put at the right end it is centred on
        // 16, and the row spans -6 to 18.
        AR::ITile2D* leftmost = row.Tiles().front();
        camera.GetTransform().SetPosition(camera.GetTransform().GetPosition() + Vector3(4, 0, 0));
        world.Frame(1.0 / 60);
        EXPECT_EQ(row.Tiles().size(), count) << "no new tile";
        EXPECT_EQ(row.Tiles().back(), leftmost) << "moved to the right end";
        ExpectContiguousOver(row, 4, Rect(row));
    }
    // This includes the first tile, which MakeRow creates outside that parent.
    for (AR::ITile2D* tile : row.Tiles())
        EXPECT_EQ(tile->OwnedSceneObject().GetParent(), world.Find("Tiles")) << "under the tiles' parent";
}

TEST_F(RepeatingTest, ACameraJumpingFarLaysTheRowOutAtOnceThenGrowsItATileAnEndAFrame) {
    Engine::Camera& camera = MakeCamera(true, 1);
    AR::TileRepeater2D& row = MakeRow(4, 0);
    world.RunFrames(4);
    const size_t count = row.Tiles().size();
    // The jumps take the camera from 1 to 151 and then to -149, both much farther than the 24-unit
    // row is long, so no old tile is still in view.
    for (float jump : {150.0f, -300.0f}) {
        SCOPED_TRACE(jump);
        camera.GetTransform().SetPosition(camera.GetTransform().GetPosition() + Vector3(jump, 0, 0));
        world.Frame(1.0 / 60);
        const Engine::Rect rect = Rect(row);
        const auto& tiles = row.Tiles();
        // 2 is half a tile, which turns the first tile's centre into its left edge.
        const float left = tiles.front()->Position().x - 2;
        EXPECT_LE(left, rect.x);
        EXPECT_GT(left + 4, rect.x) << "the row's first tile covers the area's left edge";
        EXPECT_LE(tiles.size(), count + 2) << "one new tile at most for each end";
        ExpectContiguousOver(row, 4, rect);
        // Six tiles span 24 units and the view 20. With the left edge of the view inside the first
        // tile, the row starts less than 4 units before it and so still reaches past the right
        // edge.
        EXPECT_EQ(tiles.size(), count) << "the row already spans the view: nothing made";
    }

    // A view wider than the row grows it by at most one tile at each end per frame.
    camera.SetOrthographicSize(20);  // 80 units wide now
    size_t before = row.Tiles().size();
    // Going from 6 to 21 tiles takes 15 more, at most two a frame, so at least eight frames.
    // Twenty leave room to finish.
    for (int frame = 0; frame < 20; ++frame) {
        world.Frame(1.0 / 60);
        EXPECT_LE(row.Tiles().size(), before + 2) << frame;
        // Moved on each frame, so the limit holds for a single frame's growth and not for the
        // total.
        before = row.Tiles().size();
    }
    ExpectContiguousOver(row, 4, Rect(row));
    // 80 units would fit 20 tiles only if a tile edge met the view's edge exactly. Otherwise one
    // more is needed, here 21 tiles spanning 84 units.
    EXPECT_EQ(row.Tiles().size(), 21u);
}

TEST_F(RepeatingTest, FarLayersAndTheSunKeepTheirPlaceInThePerspectiveView) {
    Engine::Camera& camera = MakeCamera(false);
    AR::TileRepeater2D& hills = MakeRow(10, 30, true);
    Engine::SceneObject& sunObject = world.CreateSceneObject("Sun");
    sunObject.GetTransform().SetPosition(Vector3(6, 8, 50));
    auto& sun = sunObject.AddComponent<AR::InfiniteDistanceObject2D>();
    sun.m_RectArea = area;
    // Lets the row grow to its full width first, so that the front tile and the view positions
    // taken below are those of a settled row.
    world.RunFrames(6);
    AR::ITile2D* first = hills.Tiles().front();
    Engine::Transform& firstTransform = first->OwnedSceneObject().GetTransform();
    // The reference for the rest of the test: camera moves change the world positions, but these
    // places in the view must stay.
    const Vector3 hillsInView = camera.WorldToViewportPoint(firstTransform.GetPosition());
    const Vector3 sunInView = camera.WorldToViewportPoint(sunObject.GetTransform().GetPosition());

    // Across: the distance is kept, so nothing is scaled.
    for (int frame = 0; frame < 5; ++frame) {
        // Moves down as well as across, so the layers must follow on both axes.
        camera.GetTransform().SetPosition(camera.GetTransform().GetPosition() + Vector3(3, -1, 0));
        world.Frame(1.0 / 60);
        EXPECT_EQ(firstTransform.GetLocalScale(), Vector3(1, 1, 1));
        // Five frames carry the camera 15 units, more than a 10-unit tile. An ordinary row would
        // have recycled a tile by then; a distant one shifts as a whole and keeps its front tile.
        EXPECT_EQ(hills.Tiles().front(), first) << "the row moves with the view";
        EXPECT_LT(Vector3::Distance(camera.WorldToViewportPoint(firstTransform.GetPosition()), hillsInView), 1e-4f);
        EXPECT_LT(Vector3::Distance(camera.WorldToViewportPoint(sunObject.GetTransform().GetPosition()), sunInView),
                  1e-4f);
    }
    // Towards: 40 to 30 units from the hills, 60 to 50 from the sun.
    camera.GetTransform().SetPosition(camera.GetTransform().GetPosition() + Vector3(0, 0, 10));
    world.Frame(1.0 / 60);
    // Size has to shrink with distance to look the same: 30 / 40 = 0.75 for the hills, and 50 / 60
    // for the sun below.
    EXPECT_NEAR(firstTransform.GetLocalScale().x, 0.75f, 1e-5f);
    EXPECT_NEAR(sunObject.GetTransform().GetLocalScale().x, 50.0f / 60, 1e-5f);
    const Vector3 hillsNow = camera.WorldToViewportPoint(firstTransform.GetPosition());
    const Vector3 sunNow = camera.WorldToViewportPoint(sunObject.GetTransform().GetPosition());
    // Only x and y are compared here, because the distance to the camera really has changed.
    EXPECT_NEAR(hillsNow.x, hillsInView.x, 1e-4f);
    EXPECT_NEAR(hillsNow.y, hillsInView.y, 1e-4f);
    EXPECT_NEAR(sunNow.x, sunInView.x, 1e-4f);
    EXPECT_NEAR(sunNow.y, sunInView.y, 1e-4f);
}

TEST_F(RepeatingTest, RendererTilesAreAsLargeAsTheirRenderersBoundsAndPlacedByTheirCentre) {
    MakeCamera(true, 1);
    // The width is 0 rather than an error, so a tile without a renderer can still be asked for its
    // size.
    auto& bare = world.CreateSceneObject("Bare").AddComponent<AR::RendererTile2D>();
    EXPECT_EQ(bare.Width(), 0) << "no renderer on its own object";
    Engine::SceneObject& quad = world.CreateSceneObject("Quad");
    quad.GetTransform().SetLocalScale(Vector3(5, 2, 1));
    quad.SetActive(false);  // takes its renderer when it comes alive
    quad.AddComponent<Engine::MeshRenderer>().SetMesh(Engine::PrimitiveMesh::Quad);
    auto& rendered = quad.AddComponent<AR::RendererTile2D>();
    quad.SetActive(true);
    // The quad is one unit across, so its scale of 5 by 2 is also the size of its bounds.
    EXPECT_NEAR(rendered.Width(), 5, 1e-5f);
    EXPECT_NEAR(rendered.Height(), 2, 1e-5f);
    rendered.SetPosition(Vector3(-3, 2, 4));
    EXPECT_LT(Vector3::Distance(rendered.Position(), Vector3(-3, 2, 4)), 1e-5f);

    Engine::SceneObject& object = world.CreateSceneObject("Row");
    object.SetActive(false);
    auto& row = object.AddComponent<AR::TileRepeater2D>();
    // No tiles' parent is set here: the row must also work without one.
    row.m_FirstTile = &rendered;
    row.m_RectArea = area;
    object.SetActive(true);
    world.RunFrames(4);
    ExpectContiguousOver(row, 5, Rect(row));
    // The first tile is centred on -3. Covering -9 to 11 with tiles 5 wide takes centres -8, -3,
    // 2, 7 and 12, which span -10.5 to 14.5.
    EXPECT_EQ(row.Tiles().size(), 5u);
    // Tiles are laid out along x only, so each copy keeps the first tile's height.
    for (AR::ITile2D* t : row.Tiles()) EXPECT_NEAR(t->Position().y, 2, 1e-5f);
}

TEST_F(RepeatingTest, ARepeaterWithoutAFirstTileDoesNothingAndALateOneIsInitialisedAsItRegistersKeepingItsRow) {
    MakeCamera(true);
    Engine::SceneObject& object = world.CreateSceneObject("Empty");
    auto& empty = object.AddComponent<AR::TileRepeater2D>();
    // This object is active from the start, so the area is set after the component was added, and
    // the row must still be registered once frames have run.
    empty.m_RectArea = area;
    world.RunFrames(3);
    // Having no first tile doesn't keep a repeater out of the area; it just stays an empty row
    // there.
    EXPECT_TRUE(empty.IsAddedToRect());
    EXPECT_TRUE(empty.Tiles().empty());
    EXPECT_EQ(empty.CurrentPositionZ(), 0);

    AR::TileRepeater2D& late = MakeRow(4, 0);  // the area has started already
    // No frame has run since MakeRow, so these three tiles come from registering alone. They span
    // -6 to 6, and the frames below grow the row over the view from -10 to 10.
    EXPECT_EQ(late.Tiles().size(), 3u) << "initialised at once: the first tile and one at each end";
    world.RunFrames(3);
    ExpectContiguousOver(late, 4, Rect(late));

    late.GetSceneObject().SetActive(false);
    EXPECT_FALSE(late.IsAddedToRect());
    // The one left is the empty repeater: disabling a row takes out that row alone.
    EXPECT_EQ(area->Repeaters().size(), 1u);

    // Enabled again: registered and initialised again, over the row it has.
    const size_t tiles = late.Tiles().size();
    // Counted apart from the row's own list, since copies made again and then dropped from Tiles()
    // would still show up as children here.
    const size_t copies = world.Find("Tiles")->ChildCount();
    late.GetSceneObject().SetActive(true);
    world.RunFrames(3);
    EXPECT_TRUE(late.IsAddedToRect());
    EXPECT_EQ(late.Tiles().size(), tiles);
    EXPECT_EQ(world.Find("Tiles")->ChildCount(), copies) << "no second row";
    ExpectContiguousOver(late, 4, Rect(late));
}

TEST_F(RepeatingTest, ASceneFileReachesTheAreaThroughItsAssetLinkAndRefusesALinkThatIsNotOne) {
    Testing::TempFolder folder("sarvo-repeating");
    for (const char* dir : {"/scenes", "/links"}) std::filesystem::create_directories(folder.Path() + dir);
    // The link has no fields of its own. The row and the camera's area both name this asset, and
    // that is how they find each other without a direct reference.
    std::ofstream(folder.Path() + "/links/Sky.asset.json")
        << R"({"type": "Tovik.Framework.AreaRepeating2D.RectArea2DAssetLink", "fields": {}})";
    // The row is listed before the camera, so its link is read before the area that will stand
    // behind it.
    std::ofstream(folder.Path() + "/scenes/Backdrop.scene.json") << R"({"objects": [
      {"name": "Hills", "id": "hills"},
      {"name": "Hill", "position": [0, 0, 5], "components": [
        {"type": "Tovik.Framework.AreaRepeating2D.ObjectTile2D", "id": "hill", "fields": {"m_HorizontalLength": 3}}]},
      {"name": "Row", "components": [{"type": "Tovik.Framework.AreaRepeating2D.TileRepeater2D", "fields": {
        "m_FirstTile": {"ref": "hill"}, "m_TilesParent": {"ref": "hills"}, "m_RectArea": {"asset": "links/Sky"}}}]},
      {"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Engine.Camera", "id": "camera", "fields": {"m_Orthographic": true, "m_OrthographicSize": 5}},
        {"type": "Tovik.Framework.AreaRepeating2D.CameraRectArea2D", "fields": {
          "m_Camera": {"ref": "camera"}, "m_AssetLink": {"asset": "links/Sky"}}}]}]})";
    // The reference resolves, but to a plain scene object, which can't serve as an area.
    std::ofstream(folder.Path() + "/scenes/Bad.scene.json") << R"({"objects": [
      {"name": "Plain", "id": "plain"},
      {"name": "Sun", "components": [{"type": "Tovik.Framework.AreaRepeating2D.InfiniteDistanceObject2D",
        "fields": {"m_RectArea": {"ref": "plain"}}}]}]})";
    Engine::AssetStore store(world, folder.Path());
    Engine::SceneManager scenes(world, store);
    // The last log entry is added to the failure text, as that is where the reason for a failed
    // load is found.
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Backdrop")) << (log.Entries().empty() ? "" : log.Entries().back().message);
    auto* row = world.FindComponent<AR::TileRepeater2D>();
    ASSERT_NE(row, nullptr);
    world.RunFrames(6);
    EXPECT_TRUE(row->IsAddedToRect()) << "registered before the first frame, once the area had linked itself";
    // Growing one tile at each end goes 1, 3, 5, 7. Five hills would reach only from -7.5 to 7.5,
    // so a third pair is needed.
    EXPECT_EQ(row->Tiles().size(), 7u) << "seven 3-unit hills, from -10.5 to 10.5, cover a 20-unit view";
    // The copies keep the depth that the file gives the first hill.
    for (AR::ITile2D* tile : row->Tiles()) EXPECT_EQ(tile->Position().z, 5);

    EXPECT_FALSE(scenes.LoadSceneNow("scenes/Bad"));
    // Stops the test here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(log.Entries().empty());
    const std::string& message = log.Entries().back().message;
    // The message must name both the file and the field, so that whoever edits the scene can find
    // the bad link.
    EXPECT_NE(message.find("Bad.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("m_RectArea"), std::string::npos) << message;
}

}  // namespace
