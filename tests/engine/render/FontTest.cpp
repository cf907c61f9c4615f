// Loading the 3D text font: files that are not fonts are refused with an error naming the file,
// without the rasteriser reading past their data.
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "testing/BadFontFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace RenderTests {
namespace {

using namespace Engine;

TEST(FontTest, RefusesFilesThatAreNotFontsNamingThem) {
    Testing::ForEachBadFontFile(Font::kDefaultPath, [](const std::string& path) {
        LogCapture log;
        Font font;
        EXPECT_FALSE(font.Load(path));
        EXPECT_FALSE(font.IsLoaded());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"" + path + "\"")) << ::testing::PrintToString(log.Messages());
        std::vector<GlyphQuad> quads;
        font.Layout("text", TextAlignment::Left, quads);
        EXPECT_TRUE(quads.empty());
    });
}

TEST(FontTest, LaysOutTextWithTheShippedFont) {
    Font font;
    ASSERT_TRUE(font.Load(Font::kDefaultPath));
    const std::string text = "Hi\u00e9\u0080";
    std::vector<GlyphQuad> left, centred, question;
    font.Layout(text, TextAlignment::Left, left);
    font.Layout(text, TextAlignment::Center, centred);
    font.Layout("Hi\u00e9?", TextAlignment::Left, question);
    ASSERT_EQ(left.size(), 4u);
    // A control character is not baked and shows as '?'.
    EXPECT_EQ(std::memcmp(left.data(), question.data(), sizeof(GlyphQuad) * left.size()), 0);
    const float width = font.MeasureWidth(text);
    EXPECT_GT(width, left.back().x1 - 0.2f);
    EXPECT_LT(width, left.back().x1 + 0.2f);
    ASSERT_EQ(centred.size(), left.size());
    for (size_t k = 0; k < left.size(); ++k) {
        EXPECT_LT(left[k].x0, left[k].x1);
        EXPECT_LT(left[k].y0, left[k].y1);
        if (k > 0) {
            EXPECT_GT(left[k].x0, left[k - 1].x0);
        }
        EXPECT_NEAR(centred[k].x0, left[k].x0 - 0.5f * width, 1e-5f);
        // One line: its box is centred on y = 0, one unit high.
        EXPECT_GE(left[k].y0, -0.5f);
        EXPECT_LE(left[k].y1, 0.5f);
    }
}

}  // namespace
}  // namespace RenderTests
