// Cameras without GL: projections checked against hand-computed screen points, round trips
// between world and screen points, rays, and the choice of the main camera.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "testing/ParamName.h"

#include <cmath>

namespace RenderTests {
namespace {

struct Projection {
    const char* name;
    bool orthographic;
    float fovOrSize;  // field of view (degrees) or orthographic size
    Rect viewport;
    Vector3 world;
    Vector3 screen;  // expected
};

class CameraProjectionTest : public RenderTest, public ::testing::WithParamInterface<Projection> {};

// Camera at the origin looking along +z on a 200 x 100 screen.
TEST_P(CameraProjectionTest, WorldToScreenMatchesHandComputedPoints) {
    const Projection& c = GetParam();
    Screen::SetSize(200, 100);
    Camera& camera = world.CreateSceneObject("Camera").AddComponent<Camera>();
    camera.SetOrthographic(c.orthographic);
    if (c.orthographic) camera.SetOrthographicSize(c.fovOrSize);
    else camera.SetFieldOfView(c.fovOrSize);
    camera.SetViewport(c.viewport);

    const Vector3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
    EXPECT_TRUE(Vector3::ApproxEqual(camera.ScreenToWorldPoint(screen), c.world, 1e-4f));
}

// Perspective, fov 90 on 200 x 100: at depth 10 the view is 2 * 10 * tan 45 = 20 high, 40 wide.
// Orthographic size 5: 10 high, 20 wide at every depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjectionTest,
    ::testing::Values(
        // centre of the view -> centre of the screen
        Projection{"PerspectiveCentre", false, 90, Rect(0, 0, 1, 1), Vector3(0, 0, 10), Vector3(100, 50, 10)},
        // x 10 of the half width 20 -> viewport 0.75 -> 150; y 5 of the half height 10 -> 75
        Projection{"PerspectiveOffCentre", false, 90, Rect(0, 0, 1, 1), Vector3(10, 5, 10), Vector3(150, 75, 10)},
        // x -20 at the left edge, y -10 at the bottom edge
        Projection{"PerspectiveCorner", false, 90, Rect(0, 0, 1, 1), Vector3(-20, -10, 10), Vector3(0, 0, 10)},
        // x 5 of the half width 10 -> 150; y 2.5 of the half height 5 -> 75; depth as given
        Projection{"Orthographic", true, 5, Rect(0, 0, 1, 1), Vector3(5, 2.5f, 3), Vector3(150, 75, 3)},
        // right half of the screen: 100 x 100 pixels from x 100, aspect 1, half width 10 at
        // depth 10; x 5 -> 0.75 of the viewport -> 100 + 75
        Projection{"ViewportRightHalf", false, 90, Rect(0.5f, 0, 0.5f, 1), Vector3(5, 0, 10), Vector3(175, 50, 10)}),
    ::Testing::ByName());

class CameraRoundTripTest : public RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    Camera& MakeCamera(bool orthographic) {
        Screen::SetSize(320, 180);
        SceneObject& object = world.CreateSceneObject("Camera");
        object.GetTransform().SetPosition(Vector3(1, 2, -3));
        object.GetTransform().SetEulerAngles(Vector3(20, 35, 5));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(orthographic);
        camera.SetFieldOfView(50);
        camera.SetOrthographicSize(4);
        return camera;
    }
};

TEST_P(CameraRoundTripTest, WorldScreenWorldReturnsThePointAndDepthIsAlongForward) {
    Camera& camera = MakeCamera(GetParam());
    const Transform& t = camera.GetTransform();
    for (float x : {-3.0f, 0.0f, 2.5f})
        for (float y : {-1.0f, 1.5f})
            for (float d : {0.5f, 4.0f, 30.0f}) {
                const Vector3 p = t.GetPosition() + t.Right() * x + t.Up() * y + t.Forward() * d;
                const Vector3 screen = camera.WorldToScreenPoint(p);
                EXPECT_NEAR(screen.z, d, 1e-3f);
                EXPECT_TRUE(Vector3::ApproxEqual(camera.ScreenToWorldPoint(screen), p, 1e-3f)) << x << " " << y << " " << d;
            }
}

// What the renderer draws (the projection and view matrices) lands where the point conversions say.
TEST_P(CameraRoundTripTest, MatricesAgreeWithViewportPoints) {
    Camera& camera = MakeCamera(GetParam());
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Transform& t = camera.GetTransform();
    for (float d : {1.0f, 7.0f, 90.0f}) {
        const Vector3 p = t.GetPosition() + t.Right() * 0.7f + t.Up() * 0.4f + t.Forward() * d;
        const glm::vec4 clip = viewProjection * glm::vec4(p.x, p.y, p.z, 1.0f);
        const Vector3 viewport = camera.WorldToViewportPoint(p);
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f) << d;
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f) << d;
        EXPECT_GT(clip.z / clip.w, -1.0f);  // inside the depth range: in front of the near plane
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
}

TEST_P(CameraRoundTripTest, ScreenWorldScreenReturnsThePixel) {
    Camera& camera = MakeCamera(GetParam());
    for (const Vector3& s : {Vector3(0, 0, 1), Vector3(320, 180, 10), Vector3(17.5f, 150, 3), Vector3(160, 90, 0.3f)}) {
        const Vector3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(s));
        EXPECT_TRUE(Vector3::ApproxEqual(back, s, 2e-3f)) << s << " came back as " << back;
    }
}

TEST_P(CameraRoundTripTest, RayThroughAScreenPointStartsOnTheNearPlaneAndPassesTheWorldPoint) {
    Camera& camera = MakeCamera(GetParam());
    const Transform& t = camera.GetTransform();
    const Vector3 p = t.GetPosition() + t.Right() * 1.5f - t.Up() * 0.5f + t.Forward() * 12.0f;
    const Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint(p));
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(ray.origin - t.GetPosition(), t.Forward()), camera.GetNearClipPlane(), 1e-4f);
    // Distance from p to the ray's line: the part of (p - origin) across the direction.
    const Vector3 toP = p - ray.origin;
    const Vector3 across = toP - ray.direction * Vector3::Dot(toP, ray.direction);
    EXPECT_LT(across.Magnitude(), 1e-3f);
    if (GetParam()) {
        EXPECT_TRUE(Vector3::ApproxEqual(ray.direction, t.Forward(), 1e-5f));  // orthographic rays are parallel
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraRoundTripTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                             return std::string(param_info.param ? "Orthographic" : "Perspective");
                         });

TEST_F(RenderTest, MainCameraIsTheFirstTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = world.CreateSceneObject("First").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    SceneObject& taggedObject = world.CreateSceneObject("Tagged");
    taggedObject.SetTag("MainCamera");
    Camera& tagged = taggedObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    tagged.SetEnabled(true);
    first.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &tagged);
    Object::Destroy(&taggedObject);
    Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace RenderTests
