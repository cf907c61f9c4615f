// Loading the UI font: files that are not fonts are refused with an error naming the file, without
// the rasteriser reading past their data, and the font stays empty.
#include "engine/log/Log.h"
#include "engine/ui/UIFont.h"
#include "testing/BadFontFiles.h"

#include <gtest/gtest.h>

namespace UITests {
namespace {

using namespace Engine;

TEST(UIFontTest, RefusesFilesThatAreNotFontsNamingThem) {
    Testing::ForEachBadFontFile(UIFont::kDefaultPath, [](const std::string& path) {
        LogCapture log;
        UIFont font;
        EXPECT_FALSE(font.Load(path));
        EXPECT_FALSE(font.IsLoaded());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"" + path + "\"")) << ::testing::PrintToString(log.Messages());
        EXPECT_FALSE(font.HasGlyph('A'));
        EXPECT_EQ(font.Glyph('A').advance, 0.0f);
    });
}

}  // namespace
}  // namespace UITests
