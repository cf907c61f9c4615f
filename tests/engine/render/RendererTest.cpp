// World bounds of mesh renderers (no GL), and what the renderer draws where: per-renderer
// material copies, transparency, camera viewports. Colours are unlit and fog is off, so every
// pixel checked is computed by hand.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "testing/ParamName.h"

namespace RenderTests {
namespace {

struct BoundsCase {
    const char* name;
    PrimitiveMesh mesh;
    Vector3 position, euler, scale;
    Vector3 center, extents;  // expected
};

class WorldBoundsTest : public RenderTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(WorldBoundsTest, EnclosesTheMeshAsPlaced) {
    const BoundsCase& c = GetParam();
    SceneObject& object = world.CreateSceneObject("Shape");
    object.GetTransform().SetPosition(c.position);
    object.GetTransform().SetEulerAngles(c.euler);
    object.GetTransform().SetLocalScale(c.scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(c.mesh);
    const Bounds b = renderer.WorldBounds();
    EXPECT_TRUE(Vector3::ApproxEqual(b.center, c.center, 1e-4f)) << b.center;
    EXPECT_TRUE(Vector3::ApproxEqual(b.extents, c.extents, 1e-4f)) << b.extents;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WorldBoundsTest,
    ::testing::Values(
        // half sizes (1, 0.5, 0.5) after the scale; a quarter turn about y swaps x and z
        BoundsCase{"ScaledTurnedBox", PrimitiveMesh::Box, Vector3(1, 2, 3), Vector3(0, 90, 0), Vector3(2, 1, 1),
                   Vector3(1, 2, 3), Vector3(0.5f, 0.5f, 1)},
        // 45 degrees about z: each of x and y spans 0.5 cos 45 + 0.5 sin 45 = 0.7071
        BoundsCase{"TiltedBox", PrimitiveMesh::Box, Vector3(0, 0, 0), Vector3(0, 0, 45), Vector3(1, 1, 1),
                   Vector3(0, 0, 0), Vector3(0.70711f, 0.70711f, 0.5f)},
        BoundsCase{"Capsule", PrimitiveMesh::Capsule, Vector3(0, 1, 0), Vector3(0, 0, 0), Vector3(1, 1, 1),
                   Vector3(0, 1, 0), Vector3(0.5f, 1, 0.5f)},
        BoundsCase{"Cylinder", PrimitiveMesh::Cylinder, Vector3(0, 0, 0), Vector3(90, 0, 0), Vector3(1, 1, 1),
                   Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 1)},  // lying along z after 90 about x
        BoundsCase{"Sphere", PrimitiveMesh::Sphere, Vector3(-2, 0, 0), Vector3(0, 0, 0), Vector3(3, 3, 3),
                   Vector3(-2, 0, 0), Vector3(1.5f, 1.5f, 1.5f)},
        BoundsCase{"Plane", PrimitiveMesh::Plane, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(2, 1, 2), Vector3(0, 0, 0),
                   Vector3(10, 0, 10)},
        BoundsCase{"Quad", PrimitiveMesh::Quad, Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(4, 2, 1), Vector3(0, 0, 5),
                   Vector3(2, 1, 0)}),
    ::Testing::ByName());

TEST_F(RenderTest, WorldBoundsFollowTheParents) {
    SceneObject& parent = world.CreateSceneObject("Parent");
    parent.GetTransform().SetPosition(Vector3(0, 1, 0));
    parent.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    SceneObject& child = parent.CreateChild("Ball");
    child.GetTransform().SetLocalPosition(Vector3(1, 0, 0));
    MeshRenderer& ball = child.AddComponent<MeshRenderer>();
    ball.SetMesh(PrimitiveMesh::Sphere);
    const Bounds b = ball.WorldBounds();  // centre 1 + 2 * 1 along x... at (2, 1, 0), radius 0.5 * 2
    EXPECT_TRUE(Vector3::ApproxEqual(b.center, Vector3(2, 1, 0), 1e-4f));
    EXPECT_TRUE(Vector3::ApproxEqual(b.extents, Vector3(1, 1, 1), 1e-4f));
}

class RendererTest : public GlRenderTest {
protected:
    // An orthographic camera at z = -10 looking along +z, 10 units high, unlit black background.
    Camera& MakeCamera(const Rect& viewport = Rect(0, 0, 1, 1), const Color& background = Color::Black()) {
        SceneObject& object = world.CreateSceneObject("Camera");
        object.GetTransform().SetPosition(Vector3(0, 0, -10));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetViewport(viewport);
        camera.SetBackgroundColor(background);
        return camera;
    }
    MeshRenderer& MakeUnlit(const std::string& name, PrimitiveMesh mesh, const Vector3& position, const Color& color) {
        SceneObject& object = world.CreateSceneObject(name);
        object.GetTransform().SetPosition(position);
        MeshRenderer& r = object.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetMaterial(Material{color, false});
        return r;
    }
    // The pixel under a world point, as the camera sees it.
    static Color PixelAt(const Image& image, const Camera& camera, const Vector3& world) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = image.height - 1 - static_cast<int>(s.y);  // rows from the top
        const uint8_t* p = image.At(x, y);
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
    static constexpr float kByte = 1.5f / 255.0f;  // rounding to 8 bits
};

TEST_F(RendererTest, EachRendererDrawsWithItsOwnMaterialCopy) {
    Camera& camera = MakeCamera();
    MeshRenderer& original = MakeUnlit("Original", PrimitiveMesh::Box, Vector3(-3, 0, 0), Color::White());
    MeshRenderer& copyA = *Instantiate(original.GetSceneObject()).GetComponent<MeshRenderer>();
    MeshRenderer& copyB = *Instantiate(original.GetSceneObject()).GetComponent<MeshRenderer>();
    copyA.GetTransform().SetPosition(Vector3(0, 0, 0));
    copyB.GetTransform().SetPosition(Vector3(3, 0, 0));

    copyA.SetColor(Color::Red());
    copyB.GetMaterial().m_Color = Color::Blue();
    EXPECT_EQ(original.GetColor(), Color::White());
    EXPECT_EQ(copyA.GetColor(), Color::Red());

    const Image frame = Draw();
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, camera, Vector3(-3, 0, 0)), Color::White(), kByte));
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, camera, Vector3(0, 0, 0)), Color::Red(), kByte));
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, camera, Vector3(3, 0, 0)), Color::Blue(), kByte));
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, camera, Vector3(0, 3, 0)), Color::Black(), kByte));
}

TEST_F(RendererTest, TransparentMaterialBlendsOverWhatIsBehindIt) {
    Camera& camera = MakeCamera();
    MakeUnlit("Back", PrimitiveMesh::Box, Vector3(0, 0, 2), Color::Red());
    // Added before the nearer one: drawing order must come from distance, not from the list.
    MakeUnlit("Middle", PrimitiveMesh::Quad, Vector3(0.5f, 0, 0), Color(0, 0, 1, 0.5f));
    MakeUnlit("Front", PrimitiveMesh::Quad, Vector3(0, 0, -1), Color(0, 1, 0, 0.5f));
    const Image frame = Draw();
    // Only the red box and the green quad: 0.5 green + 0.5 red.
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, camera, Vector3(-0.25f, 0, 0)), Color(0.5f, 0.5f, 0, 1), kByte));
    // All three, back to front: red, then blue over it (0.5, 0, 0.5), then green over that.
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, camera, Vector3(0.25f, 0, 0)), Color(0.25f, 0.5f, 0.25f, 1), kByte));
}

TEST_F(RendererTest, CamerasDrawIntoTheirViewportsInDepthOrder) {
    Camera& left = MakeCamera(Rect(0, 0, 0.5f, 1), Color(0, 0, 1, 1));
    Camera& right = MakeCamera(Rect(0.5f, 0, 0.5f, 1), Color(0, 1, 0, 1));
    Camera& overlay = MakeCamera(Rect(0, 0, 1, 1), Color::Black());
    overlay.SetClearFlags(CameraClearFlags::DepthOnly);  // draws over both without clearing them
    overlay.SetDepth(1);
    overlay.SetCullingMask(1 << 5);
    left.SetCullingMask(~(1 << 5));
    right.SetCullingMask(~(1 << 5));
    MeshRenderer& onlyOverlay = MakeUnlit("OverlayOnly", PrimitiveMesh::Box, Vector3(0, 3, 0), Color::White());
    onlyOverlay.GetSceneObject().SetLayer(5);
    MakeUnlit("Everywhere", PrimitiveMesh::Box, Vector3(0, -3, 0), Color::Red());

    const Image frame = Draw();
    EXPECT_EQ(GetRenderer().LastFrameStats().cameras, 3);
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = frame.At(x, frame.height - 1 - y);
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    };
    EXPECT_TRUE(Color::ApproxEqual(pixel(20, 90), Color(0, 0, 1, 1), kByte));   // left background
    EXPECT_TRUE(Color::ApproxEqual(pixel(300, 90), Color(0, 1, 0, 1), kByte));  // right background
    // The red box shows in both halves (each camera centred on it), the white one only once,
    // from the full-screen overlay camera.
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, left, Vector3(0, -3, 0)), Color::Red(), kByte));
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, right, Vector3(0, -3, 0)), Color::Red(), kByte));
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, overlay, Vector3(0, 3, 0)), Color::White(), kByte));
    EXPECT_TRUE(Color::ApproxEqual(PixelAt(frame, left, Vector3(0, 3, 0)), Color(0, 0, 1, 1), kByte));
}

}  // namespace
}  // namespace RenderTests
