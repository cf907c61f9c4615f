#pragma once
// UITextLayout: turns a label's text into positioned glyph quads inside a rectangle: rich-text
// tags, word wrap, line heights and alignment (the rules are listed in UIText.h). Works on the
// CPU with the font's metrics; the renderer keeps one and reuses its storage for every label, so
// laying text out each frame allocates nothing once the buffers have grown.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIText.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class UIFont;

struct UITextSettings {
    float fontSize = 32;
    Color color = Color::White();
    UITextAlignment alignment = UITextAlignment::UpperLeft;
    bool wordWrap = true;
    bool richText = true;
    float lineSpacing = 1;

    static UITextSettings Of(const UIText& text);
};

struct UILaidGlyph {
    float x0, y0, x1, y1;  // local units, y up (x0, y0 the bottom left)
    float u0, v0, u1, v1;  // font bitmap pixels (v0 at the glyph's top)
    Color color;           // from the settings or a colour tag
};

class UITextLayout {
public:
    // Lays `text` out in `rect` (local units). Replaces the previous result.
    void Layout(const UIFont& font, std::string_view text, const UITextSettings& settings, const Rect& rect);

    const std::vector<UILaidGlyph>& Glyphs() const { return m_Glyphs; }
    int LineCount() const { return static_cast<int>(m_Lines.size()); }
    // The widest line (trailing spaces left out) and the height of all lines, local units.
    float Width() const { return m_Width; }
    float Height() const { return m_Height; }
    // The characters of line `index` as UTF-8 (tags removed) — for tests and tools; allocates.
    std::string LineText(int index) const;

private:
    struct Char {
        uint32_t codePoint;
        float size;
        float advance;  // local units
        Color color;
    };
    struct Line {
        int begin, end;  // characters [begin, end)
        float width;
        float size;      // the largest em size on the line
    };
    void Parse(const UIFont& font, std::string_view text, const UITextSettings& settings);
    // Reads a tag at text[i] == '<'; true (and i past it) when it is one of the known tags.
    bool ReadTag(std::string_view text, size_t& i);
    void BreakLines(float maxWidth, bool wrap, float baseSize);
    void AddLine(int begin, int end, float baseSize);

    std::vector<Char> m_Chars;
    std::vector<Line> m_Lines;
    std::vector<UILaidGlyph> m_Glyphs;
    float m_Width = 0, m_Height = 0;

    // Open tags while parsing (fixed depth: parsing allocates nothing).
    static constexpr int kMaxDepth = 16;
    Color m_Colors[kMaxDepth];
    float m_Sizes[kMaxDepth];
    int m_ColorDepth = 0, m_SizeDepth = 0, m_BoldDepth = 0, m_ItalicDepth = 0;
    Color m_BaseColor;
    float m_BaseSize = 32;
};

}  // namespace Engine
