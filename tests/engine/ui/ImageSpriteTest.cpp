// Image sprites: PNG files that each test writes into a temporary asset folder, read through asset
// and scene files, packed into the atlas pages and drawn; the game's own icons; the files the
// reader refuses and what it says; the pages filling up.
#include "UIFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/ui/ImageSprite.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIMesh.h"
#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace UITests {
namespace {

namespace fs = std::filesystem;

// Every pixel a different colour, alpha varying too: a region read back in the wrong place,
// flipped or cut shows.
Image Pattern(int width, int height, int seed) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 5 + seed);
            p[1] = static_cast<uint8_t>(y * 7 + seed);
            p[2] = static_cast<uint8_t>(x * y + seed);
            p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
        }
    return image;
}

const uint8_t* PageTexel(const UIAtlasPages& pages, int page, int x, int y) {
    return &pages.Pixels(page)[(static_cast<size_t>(y) * UIAtlas::kSize + static_cast<size_t>(x)) * 4];
}

// Whether the region of `pages` holds `image` texel for texel, and its margin repeats the edge.
::testing::AssertionResult HoldsImage(const UIAtlasPages& pages, const UISpriteRegion& r, const Image& image) {
    const int left = static_cast<int>(std::lround(r.u0 * UIAtlas::kSize)), top = static_cast<int>(std::lround(r.v0 * UIAtlas::kSize));
    if (std::lround((r.u1 - r.u0) * UIAtlas::kSize) != image.width || std::lround((r.v1 - r.v0) * UIAtlas::kSize) != image.height)
        return ::testing::AssertionFailure() << "the region is not the image's size";
    const int m = UIAtlasPages::kMargin;
    for (int y = -m; y < image.height + m; ++y)
        for (int x = -m; x < image.width + m; ++x) {
            const uint8_t* want = image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
            const uint8_t* got = PageTexel(pages, r.page, left + x, top + y);
            if (!std::equal(want, want + 4, got))
                return ::testing::AssertionFailure() << "texel (" << x << ", " << y << ") of the image differs";
        }
    return ::testing::AssertionSuccess();
}

class ImageSpriteFiles : public UITest {
protected:
    ImageSpriteFiles() { fs::create_directories(root + "/art"); }

    void WritePicture(const std::string& relative, const Image& image) { ASSERT_TRUE(WritePng(root + "/" + relative, image)); }
    void WriteText(const std::string& relative, const std::string& text) { std::ofstream(root + "/" + relative, std::ios::binary) << text; }
    void WriteSpriteAsset(const std::string& name, const std::string& file) {
        WriteText("art/" + name + ".asset.json", R"({"type": "Engine.ImageSprite", "fields": {"m_File": ")" + file + R"("}})");
    }
    // A scene of one overlay canvas with an image named "Icon" showing the sprite asset.
    void WriteScene(const std::string& spriteAsset) {
        WriteText("art/Menu.scene.json", R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Engine.UITransform"}, {"type": "Engine.Canvas"}],
          "children": [{"name": "Icon", "components": [
            {"type": "Engine.UITransform", "fields": {"m_SizeDelta": [200, 100]}},
            {"type": "Engine.UIImage", "fields": {"m_Image": {"asset": ")" + spriteAsset + R"("}, "m_PreserveAspect": true}}]}]}]})");
    }

    Testing::TempFolder folder{"sarvo-image-sprites"};
    std::string root = folder.Path();
    AssetStore store{world, root};
};

TEST_F(ImageSpriteFiles, APngIsReadPackedAndDrawnFromItsAtlasRegion) {
    const Image picture = Pattern(48, 24, 3);
    WritePicture("art/Wide.png", picture);
    WriteSpriteAsset("Wide", "art/Wide.png");
    WriteScene("art/Wide");
    std::unique_ptr<Scene> scene = store.ReadScene("art/Menu", -1);
    SceneObject* icon = scene->Roots().front()->FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    const ImageSprite* sprite = icon->GetComponent<UIImage>()->GetImage();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetFile(), "art/Wide.png");
    ASSERT_TRUE(sprite->IsPacked());
    EXPECT_EQ(sprite->Width(), 48);
    EXPECT_EQ(sprite->Height(), 24);
    EXPECT_GE(sprite->Region().page, 1);
    EXPECT_TRUE(HoldsImage(UIAtlasPages::Shared(), sprite->Region(), picture));

    // Drawn from that region on its page, and (m_PreserveAspect) kept to the file's 2 : 1 in the
    // middle of a 300 x 100 box.
    std::vector<UIVertex> vertices;
    AppendImage(vertices, UIAtlas::Default(), *icon->GetComponent<UIImage>(), Rect(0, 0, 300, 100), glm::mat4(1.0f), Color::White());
    ASSERT_EQ(vertices.size(), 6u);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const UIVertex& v : vertices) {
        EXPECT_EQ(v.page, static_cast<float>(sprite->Region().page));
        EXPECT_TRUE(v.u == sprite->Region().u0 || v.u == sprite->Region().u1);
        EXPECT_TRUE(v.v == sprite->Region().v0 || v.v == sprite->Region().v1);
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    EXPECT_FLOAT_EQ(x1 - x0, 200);
    EXPECT_FLOAT_EQ(y1 - y0, 100);
    EXPECT_FLOAT_EQ(x0, 50);
}

TEST_F(ImageSpriteFiles, TheSamePixelsShareOnePlaceAndOthersGetTheirOwn) {
    const Image a = Pattern(30, 30, 11), b = Pattern(30, 30, 12);
    WritePicture("art/A.png", a);
    WritePicture("art/SameAsA.png", a);
    WritePicture("art/B.png", b);
    for (const char* name : {"A", "SameAsA", "B"}) WriteSpriteAsset(name, std::string("art/") + name + ".png");
    const auto* first = store.Load<ImageSprite>("art/A");
    const auto* same = store.Load<ImageSprite>("art/SameAsA");
    const auto* other = store.Load<ImageSprite>("art/B");
    ASSERT_TRUE(first && same && other);
    const UISpriteRegion &ra = first->Region(), &rs = same->Region(), &rb = other->Region();
    EXPECT_EQ(std::tie(ra.page, ra.u0, ra.v0), std::tie(rs.page, rs.u0, rs.v0));
    const bool apart = ra.page != rb.page || ra.u1 <= rb.u0 || rb.u1 <= ra.u0 || ra.v1 <= rb.v0 || rb.v1 <= ra.v0;
    EXPECT_TRUE(apart) << "the two images overlap in the atlas";
    EXPECT_TRUE(HoldsImage(UIAtlasPages::Shared(), ra, a));
    EXPECT_TRUE(HoldsImage(UIAtlasPages::Shared(), rb, b));
}

// A PNG header that claims a 5000 x 5000 image with no pixels behind it (a few bytes asking for
// 100 MB).
std::string HugeHeader() {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    const unsigned char ihdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(ihdr), sizeof ihdr);
    return bytes;
}

struct BadSprite {
    const char* name;
    const char* file;     // m_File in the asset
    std::string content;  // written to art/Bad.png unless empty
    const char* says;     // part of the message
};
void PrintTo(const BadSprite& c, std::ostream* os) { *os << c.name; }

class BadImageSprite : public ImageSpriteFiles, public ::testing::WithParamInterface<BadSprite> {};

// The scene that shows the sprite is refused, and the error names the asset file, the field
// and the PNG.
TEST_P(BadImageSprite, IsRefusedWithTheFileAndTheField) {
    const BadSprite& c = GetParam();
    std::string content = c.content;
    if (content == "truncated") {
        WritePicture("art/Whole.png", Pattern(64, 64, 1));
        std::ifstream in(root + "/art/Whole.png", std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), {});
        content.resize(content.size() / 2);
    }
    if (content == "folder") fs::create_directories(root + "/art/Folder.png");
    else if (!content.empty()) WriteText("art/Bad.png", content);
    WriteSpriteAsset("Bad", c.file);
    WriteScene("art/Bad");
    try {
        store.ReadScene("art/Menu", -1);
        ADD_FAILURE() << "the scene was read";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), root + "/art/Bad.asset.json");
        EXPECT_EQ(e.JsonPath(), "fields.m_File");
        EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
    }
    EXPECT_EQ(world.Assets().Find("art/Bad"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImageSprite,
    ::testing::Values(BadSprite{"Missing", "art/Bad.png", "", "no PNG file at 'art/Bad.png'"},
                      BadSprite{"NotAPng", "art/Bad.png", "GIF89a this is not a picture", "is not a PNG file"},
                      BadSprite{"CutShort", "art/Bad.png", "truncated", "could not read"},
                      BadSprite{"HugeClaim", "art/Bad.png", HugeHeader(), "5000 x 5000 pixels; at most 1016 a side"},
                      BadSprite{"NotPngName", "art/Bad.jpg", "", "ending in .png, not 'art/Bad.jpg'"},
                      BadSprite{"OutsideAssets", "../Bad.png", "", "under assets/, not"},
                      BadSprite{"AFolder", "art/Folder.png", "folder", "'art/Folder.png' is not a plain file"}),
    Testing::ByName());

// Every icon under assets/icons loads through its asset as an image sprite and is white: only
// its alpha shapes it, so the image's colour tints it whole.
TEST_F(UITest, TheGameIconsLoadAsWhiteShapesOnClear) {
    AssetStore game(world, kAssetsRoot);
    std::vector<ImageSprite*> icons = game.LoadAll<ImageSprite>("icons");
    ASSERT_FALSE(icons.empty());
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kAssetsRoot + "/icons")) files += entry.path().extension() == ".png";
    EXPECT_EQ(icons.size(), files) << "a PNG in assets/icons without its asset, or the other way";
    for (const ImageSprite* icon : icons) {
        ASSERT_TRUE(icon->IsPacked()) << icon->GetFile();
        const UISpriteRegion& r = icon->Region();
        const int left = static_cast<int>(std::lround(r.u0 * UIAtlas::kSize)), top = static_cast<int>(std::lround(r.v0 * UIAtlas::kSize));
        int opaque = 0, clear = 0, coloured = 0;
        for (int y = 0; y < icon->Height(); ++y)
            for (int x = 0; x < icon->Width(); ++x) {
                const uint8_t* p = PageTexel(UIAtlasPages::Shared(), r.page, left + x, top + y);
                coloured += p[0] != 255 || p[1] != 255 || p[2] != 255;
                opaque += p[3] == 255;
                clear += p[3] == 0;
            }
        EXPECT_EQ(coloured, 0) << icon->GetFile();
        EXPECT_GT(opaque, 0) << icon->GetFile();
        EXPECT_GT(clear, 0) << icon->GetFile();
    }
}

TEST(ImageSpritePages, FillInRowsThenPagesThenRefuse) {
    UIAtlasPages pages;
    std::string error;
    UISpriteRegion region;
    const int side = 240;  // with its margins four to a row, sixteen to a page
    std::vector<int> pageOf;
    for (int k = 0; k < UIAtlasPages::kMaxPages * 16; ++k) {
        ASSERT_TRUE(pages.Pack(Pattern(side, side, k), region, error)) << k << ": " << error;
        pageOf.push_back(region.page);
    }
    EXPECT_EQ(pages.Count(), UIAtlasPages::kMaxPages);
    EXPECT_EQ(pageOf[15], 1);
    EXPECT_EQ(pageOf[16], 2);
    EXPECT_TRUE(HoldsImage(pages, region, Pattern(side, side, UIAtlasPages::kMaxPages * 16 - 1)));
    const uint64_t version = pages.Version();
    EXPECT_FALSE(pages.Pack(Pattern(side, side, 999), region, error));
    EXPECT_NE(error.find("the UI atlas is full"), std::string::npos) << error;
    EXPECT_TRUE(pages.Pack(Pattern(side, side, 5), region, error)) << "an image packed before needs no room";
    EXPECT_EQ(pages.Version(), version);

    UIAtlasPages fresh;
    EXPECT_FALSE(fresh.Pack(Pattern(UIAtlasPages::kMaxSide + 1, 8, 0), region, error));
    EXPECT_NE(error.find("at most 1016 a side"), std::string::npos) << error;
    EXPECT_TRUE(fresh.Pack(Pattern(UIAtlasPages::kMaxSide, 8, 0), region, error)) << error;
}

// A sprite the atlas cannot take says so and draws as a plain rectangle of the image's colour.
TEST_F(UITest, ASpriteTheAtlasCannotTakeDrawsAsPlainColour) {
    LogCapture messages;
    ImageSprite& wide = ImageSprite::Create(world, "Banner", Pattern(UIAtlasPages::kMaxSide + 1, 4, 0));
    EXPECT_FALSE(wide.IsPacked());
    EXPECT_TRUE(messages.ContainsFragment(LogLevel::Error, "The image sprite \"Banner\" is drawn as plain colour: the image is 1017 x 4 pixels"));
    UIImage& image = world.CreateSceneObject("Image").AddComponent<UIImage>();
    image.SetSprite(UISprite::Circle);
    image.SetImage(&wide);
    std::vector<UIVertex> vertices;
    AppendImage(vertices, UIAtlas::Default(), image, Rect(0, 0, 200, 100), glm::mat4(1.0f), Color::White());
    const UISpriteRegion& solid = UIAtlas::Default().Region(UISprite::Solid);
    ASSERT_EQ(vertices.size(), 6u);
    for (const UIVertex& v : vertices) {
        EXPECT_EQ(v.page, 0.0f);
        EXPECT_TRUE(v.u == solid.u0 || v.u == solid.u1);
        EXPECT_TRUE(v.v == solid.v0 || v.v == solid.v1);
    }
    EXPECT_FLOAT_EQ(TriangleArea(vertices), 200 * 100);
}

// On a real GL context: an image sprite tints like any image and shares the draw call with the
// code-made sprites and text; drawn at a quarter of its size, a one-pixel checker is averaged by
// the mipmaps instead of picking single texels.
TEST_F(GlUITest, ImageSpritesDrawTintedAndSmoothFromTheSameTexture) {
    Image halves;
    halves.width = halves.height = 64;
    halves.pixels.assign(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) halves.pixels[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4 + 3] = 0;
    Image checker = halves;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &checker.pixels[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    SceneObject& root = MakeCanvas().GetSceneObject();
    PlaceImage(root, "Panel", Rect(0, 0, 320, 180), Color(0, 0, 1, 1));
    UIImage& tinted = PlaceImage(root, "Tinted", Rect(20, 20, 128, 128), Color(1, 0.5f, 0, 1));
    tinted.SetImage(&ImageSprite::Create(world, "Halves", halves));
    UIImage& small = PlaceImage(root, "Small", Rect(200, 20, 20, 20));  // 3.2 texels a pixel
    small.SetImage(&ImageSprite::Create(world, "Checker", checker));
    UIText& label = Place(root, "Label", Rect(200, 100, 100, 60)).GetSceneObject().AddComponent<UIText>();
    label.SetText("A");
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 50, 84), "255 128 0");   // the opaque left half, tinted
    EXPECT_EQ(At(frame, 120, 84), "0 0 255");    // the clear right half shows the panel
    for (int y = 22; y < 38; ++y)
        for (int x = 202; x < 218; ++x) EXPECT_NEAR(frame.At(x, frame.height - 1 - y)[1], 128, 24) << x << ", " << y;
    EXPECT_EQ(GetRenderer().LastFrameStats().drawCalls, 1);
}

}  // namespace
}  // namespace UITests
