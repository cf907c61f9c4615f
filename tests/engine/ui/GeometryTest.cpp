// What the canvas is drawn with, on the CPU: image fills (by area), nine-sliced rounded images,
// kept aspect, the code-made sprites in the atlas, and text layout (wrapping, alignment, rich
// tags, missing characters).
#include "UIFixture.h"

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UITextLayout.h"
#include "testing/ParamName.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace UITests {
namespace {

struct FillCase {
    const char* name;
    UIFillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;  // of a 200 x 100 image (20000 in all)
};
// Printed by its name, so test names stay the same from build to build.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public UITest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CoversTheExpectedArea) {
    const FillCase& c = GetParam();
    UIImage& image = world.CreateSceneObject("Image").AddComponent<UIImage>();
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    std::vector<UIVertex> vertices;
    AppendImage(vertices, UIAtlas::Default(), image, Rect(0, 0, 200, 100), glm::mat4(1.0f), Color::White());
    EXPECT_NEAR(TriangleArea(vertices), c.area, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"NoFill", UIFillMethod::None, 0, true, 0.3f, 20000},  // the amount counts only with a fill method
        FillCase{"HorizontalFromLeft", UIFillMethod::Horizontal, 0, true, 0.3f, 6000},
        FillCase{"HorizontalFromRight", UIFillMethod::Horizontal, 1, true, 0.75f, 15000},
        FillCase{"VerticalFromTop", UIFillMethod::Vertical, 1, true, 0.5f, 10000},
        FillCase{"Empty", UIFillMethod::Horizontal, 0, true, 0, 0},
        // from the bottom middle clockwise to the left middle: triangles (centre, bottom middle,
        // bottom left) and (centre, bottom left, left middle), 0.5 x 100 x 50 each
        FillCase{"RadialQuarter", UIFillMethod::Radial360, 0, true, 0.25f, 5000},
        // 45 degrees from straight down, clockwise: the ray meets the bottom at x 100 - 50;
        // triangle (100, 50), (100, 0), (50, 0) = 0.5 x 50 x 50 (by angle, not an eighth of the area)
        FillCase{"RadialEighth", UIFillMethod::Radial360, 0, true, 0.125f, 1250},
        // from the left counter-clockwise half way: through the bottom to the right, the lower half
        FillCase{"RadialHalfFromLeftCounterClockwise", UIFillMethod::Radial360, 3, false, 0.5f, 10000},
        // from the top clockwise three quarters: the right half and the lower left quarter
        FillCase{"RadialThreeQuartersFromTop", UIFillMethod::Radial360, 2, true, 0.75f, 15000},
        FillCase{"RadialFull", UIFillMethod::Radial360, 0, true, 1, 20000}),
    ::Testing::ByName());

TEST_F(UITest, HorizontalFillShowsThePartOfTheSpriteItCovers) {
    UIImage& image = world.CreateSceneObject("Image").AddComponent<UIImage>();
    image.SetFillMethod(UIFillMethod::Horizontal);
    image.SetFillAmount(0.25f);
    std::vector<UIVertex> v;
    AppendImage(v, UIAtlas::Default(), image, Rect(0, 0, 200, 100), glm::mat4(1.0f), Color::White());
    const UISpriteRegion& s = UIAtlas::Default().Region(UISprite::Solid);
    float maxX = 0, maxU = 0;
    for (const UIVertex& p : v) {
        maxX = std::max(maxX, p.x);
        maxU = std::max(maxU, p.u);
    }
    EXPECT_FLOAT_EQ(maxX, 50);
    EXPECT_NEAR(maxU, s.u0 + 0.25f * (s.u1 - s.u0), 1e-6f);  // the sprite is cut, not squeezed
}

TEST_F(UITest, RoundedImagesAreNineSlicedWithTheRadiusLimited) {
    UIImage& image = world.CreateSceneObject("Image").AddComponent<UIImage>();
    image.SetSprite(UISprite::Rounded);
    image.SetCornerRadius(20);
    std::vector<UIVertex> v;
    AppendImage(v, UIAtlas::Default(), image, Rect(0, 0, 200, 100), glm::mat4(1.0f), Color::White());
    ASSERT_EQ(v.size(), 9u * 6u);
    // The first cell is the bottom-left corner: radius by radius, the sprite's whole 32 px corner.
    const UISpriteRegion& s = UIAtlas::Default().Region(UISprite::Rounded);
    EXPECT_FLOAT_EQ(v[2].x, 20);  // its top right
    EXPECT_FLOAT_EQ(v[2].y, 20);
    EXPECT_NEAR(v[2].u - v[0].u, (s.u1 - s.u0) * 32 / 72, 1e-6f);
    EXPECT_NEAR(TriangleArea(v), 20000, 0.5f);

    image.SetCornerRadius(80);  // more than half the height: limited to 50, the middle row is empty
    v.clear();
    AppendImage(v, UIAtlas::Default(), image, Rect(0, 0, 200, 100), glm::mat4(1.0f), Color::White());
    EXPECT_EQ(v.size(), 6u * 6u);
    EXPECT_NEAR(TriangleArea(v), 20000, 0.5f);
}

TEST_F(UITest, PreserveAspectCentresASquare) {
    UIImage& image = world.CreateSceneObject("Coin").AddComponent<UIImage>();
    image.SetSprite(UISprite::Coin);
    image.SetPreserveAspect(true);
    std::vector<UIVertex> v;
    // A translation: the vertices come out in world space.
    const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), glm::vec3(1000, 0, 0));
    AppendImage(v, UIAtlas::Default(), image, Rect(0, 0, 200, 100), toWorld, Color::White());
    float minX = 1e9f, maxX = -1e9f;
    for (const UIVertex& p : v) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_FLOAT_EQ(minX, 1050);
    EXPECT_FLOAT_EQ(maxX, 1150);
}

TEST_F(UITest, SpritesAreMadeInTheAtlas) {
    const UIAtlas& atlas = UIAtlas::Default();
    const auto texel = [&](UISprite sprite, float fx, float fy) {  // fractions of the sprite, from its top left
        const UISpriteRegion& r = atlas.Region(sprite);
        const int x = static_cast<int>((r.u0 + (r.u1 - r.u0) * fx) * static_cast<float>(atlas.Width()));
        const int y = static_cast<int>((r.v0 + (r.v1 - r.v0) * fy) * static_cast<float>(atlas.Height()));
        return atlas.Texel(std::min(x, atlas.Width() - 1), std::min(y, atlas.Height() - 1));
    };
    EXPECT_EQ(texel(UISprite::Solid, 0.5f, 0.5f)[3], 255);
    EXPECT_EQ(texel(UISprite::Circle, 0.5f, 0.5f)[3], 255);
    EXPECT_EQ(texel(UISprite::Circle, 0.02f, 0.02f)[3], 0);    // outside the disc
    EXPECT_EQ(texel(UISprite::Rounded, 0.01f, 0.01f)[3], 0);   // the rounded-off corner
    EXPECT_EQ(texel(UISprite::Rounded, 0.01f, 0.5f)[3], 255);  // the middle of an edge
    const uint8_t* coin = texel(UISprite::Coin, 0.5f, 0.5f);   // gold: red high, blue low
    EXPECT_EQ(coin[3], 255);
    EXPECT_GT(coin[0], 200);
    EXPECT_LT(coin[2], 100);
    EXPECT_EQ(texel(UISprite::Coin, 0.02f, 0.02f)[3], 0);
    // The font's glyphs are in the same texture, as alpha.
    ASSERT_TRUE(UIFont::Default().IsLoaded());
    const UIGlyph& h = UIFont::Default().Glyph('H');
    const int stem = static_cast<int>(h.u0) + 4;  // the left stem of the H
    const int middle = static_cast<int>(0.5f * (h.v0 + h.v1));
    EXPECT_GT(atlas.Texel(stem, middle)[3], 200);
}

// ---- text layout ---------------------------------------------------------------------------------

class TextLayoutTest : public UITest {
protected:
    static const UIFont& Font() { return UIFont::Default(); }
    // The width of plain text at an em size: the sum of its characters' advances.
    static float Width(std::string_view text, float size) {
        float w = 0;
        for (char c : text) w += Font().Glyph(static_cast<uint8_t>(c)).advance * size;
        return w;
    }
    UITextLayout layout;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndCutsWordsLongerThanTheLine) {
    UITextSettings s;
    s.fontSize = 20;
    // Room for "one two" and a little more, not for "one two three".
    layout.Layout(Font(), "one two three", s, Rect(0, 0, Width("one two", 20) + 1, 500));
    ASSERT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(layout.LineText(0), "one two");
    EXPECT_EQ(layout.LineText(1), "three");
    EXPECT_NEAR(layout.Width(), Width("one two", 20), 1e-3f);
    EXPECT_NEAR(layout.Height(), 2 * 20 * Font().LineHeight(), 1e-3f);

    layout.Layout(Font(), "abcdefgh", s, Rect(0, 0, Width("abcd", 20) + 0.01f, 500));
    ASSERT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(layout.LineText(0), "abcd");
    EXPECT_EQ(layout.LineText(1), "efgh");

    s.wordWrap = false;
    layout.Layout(Font(), "one two three\nfour", s, Rect(0, 0, 10, 500));
    ASSERT_EQ(layout.LineCount(), 2);  // only the line break breaks
    EXPECT_EQ(layout.LineText(0), "one two three");
}

struct AlignCase {
    const char* name;
    UITextAlignment alignment;
    int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
};
// Printed by its name, so test names stay the same from build to build.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, PlacesTheLineInTheRectangle) {
    const AlignCase& c = GetParam();
    UITextSettings s;
    s.fontSize = 40;
    s.alignment = c.alignment;
    const Rect rect(100, 50, 300, 200);
    layout.Layout(Font(), "H", s, rect);
    ASSERT_EQ(layout.Glyphs().size(), 1u);
    const UIGlyph& g = Font().Glyph('H');
    const float advance = g.advance * 40, lineHeight = Font().LineHeight() * 40;
    const float penX = c.column == 0 ? rect.x : c.column == 1 ? rect.x + 0.5f * (rect.width - advance) : rect.XMax() - advance;
    const float top = c.row == 0 ? rect.YMax() : c.row == 1 ? rect.y + 0.5f * (rect.height + lineHeight) : rect.y + lineHeight;
    const float baseline = top - Font().Ascent() * 40;
    EXPECT_NEAR(layout.Glyphs()[0].x0, penX + g.x0 * 40, 1e-3f);
    EXPECT_NEAR(layout.Glyphs()[0].y0, baseline + g.y0 * 40, 1e-3f);
    EXPECT_NEAR(layout.Glyphs()[0].y1, baseline + g.y1 * 40, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignmentTest,
                         ::testing::Values(AlignCase{"UpperLeft", UITextAlignment::UpperLeft, 0, 0},
                                           AlignCase{"UpperCenter", UITextAlignment::UpperCenter, 1, 0},
                                           AlignCase{"UpperRight", UITextAlignment::UpperRight, 2, 0},
                                           AlignCase{"MiddleLeft", UITextAlignment::MiddleLeft, 0, 1},
                                           AlignCase{"MiddleCenter", UITextAlignment::MiddleCenter, 1, 1},
                                           AlignCase{"MiddleRight", UITextAlignment::MiddleRight, 2, 1},
                                           AlignCase{"LowerLeft", UITextAlignment::LowerLeft, 0, 2},
                                           AlignCase{"LowerCenter", UITextAlignment::LowerCenter, 1, 2},
                                           AlignCase{"LowerRight", UITextAlignment::LowerRight, 2, 2}),
                         ::Testing::ByName());

TEST_F(TextLayoutTest, RichTagsSetColourAndSize) {
    UITextSettings s;
    s.fontSize = 20;
    s.color = Color::White();
    layout.Layout(Font(), "<color=#FF000080>ab</color>c<size=40>d</size><b>e</b><color=cyan><i>f</i></color>", s, Rect(0, 0, 1000, 100));
    EXPECT_EQ(layout.LineText(0), "abcdef");
    const std::vector<UILaidGlyph>& g = layout.Glyphs();
    ASSERT_EQ(g.size(), 6u);
    EXPECT_TRUE(Color::ApproxEqual(g[0].color, Color(1, 0, 0, 128 / 255.0f)));
    EXPECT_TRUE(Color::ApproxEqual(g[1].color, Color(1, 0, 0, 128 / 255.0f)));
    EXPECT_EQ(g[2].color, Color::White());
    EXPECT_EQ(g[5].color, Color::Cyan());
    // "d" at twice the size: its box is twice as tall as at 20, and the line takes the larger size.
    const UIGlyph& d = Font().Glyph('d');
    EXPECT_NEAR(g[3].y1 - g[3].y0, (d.y1 - d.y0) * 40, 1e-3f);
    EXPECT_NEAR(layout.Height(), 40 * Font().LineHeight(), 1e-3f);
    // Everything after the size tag closes is at 20 again, and advances follow.
    EXPECT_NEAR(layout.Width(), Width("abc", 20) + Width("d", 40) + Width("ef", 20), 1e-3f);
}

struct LiteralCase {
    const char* name;
    const char* text;
    bool rich;
};
// Printed by its name, so test names stay the same from build to build.
void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }

class LiteralTagTest : public TextLayoutTest, public ::testing::WithParamInterface<LiteralCase> {};

TEST_P(LiteralTagTest, IsShownAsWritten) {
    UITextSettings s;
    s.richText = GetParam().rich;
    layout.Layout(Font(), GetParam().text, s, Rect(0, 0, 10000, 100));
    EXPECT_EQ(layout.LineText(0), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Tags, LiteralTagTest,
                         ::testing::Values(LiteralCase{"UnknownTag", "<foo>x", true},
                                           LiteralCase{"CloseWithoutOpen", "x</color>", true},
                                           LiteralCase{"BadColour", "<color=#GG0000>x", true},
                                           LiteralCase{"BadSize", "<size=big>x</size>", true},
                                           LiteralCase{"Unclosed", "a < b", true},
                                           LiteralCase{"RichTextOff", "<color=red>x</color>", false}),
                         ::Testing::ByName());

TEST_F(TextLayoutTest, CharactersThatAreNotBakedShowAsQuestionMarks) {
    EXPECT_TRUE(Font().HasGlyph(0x00E9));  // é
    EXPECT_TRUE(Font().HasGlyph(0x06F1));  // a Persian digit
    EXPECT_FALSE(Font().HasGlyph(0x2192)); // an arrow
    UITextSettings s;
    layout.Layout(Font(), "\xE2\x86\x92?", s, Rect(0, 0, 1000, 100));  // an arrow, then '?'
    ASSERT_EQ(layout.Glyphs().size(), 2u);
    EXPECT_EQ(layout.Glyphs()[0].u0, layout.Glyphs()[1].u0);
    EXPECT_EQ(layout.Glyphs()[0].v0, layout.Glyphs()[1].v0);
}

TEST_F(UITest, TextMeasuresItsPreferredSize) {
    UIText& text = world.CreateSceneObject("Label").AddComponent<UIText>();
    text.GetSceneObject().AddComponent<UITransform>().SetSizeDelta(Vector2(100, 100));
    text.SetFontSize(30);
    text.SetText("wide wide wide");
    float expected = 0;
    for (char c : std::string("wide wide wide")) expected += UIFont::Default().Glyph(static_cast<uint8_t>(c)).advance * 30;
    EXPECT_NEAR(text.GetPreferredWidth(), expected, 1e-3f);
    // At 100 units wide each word takes a line (one word is about 70 units, two are 150).
    EXPECT_NEAR(text.GetPreferredHeight(), 3 * 30 * UIFont::Default().LineHeight(), 1e-3f);
}

}  // namespace
}  // namespace UITests
