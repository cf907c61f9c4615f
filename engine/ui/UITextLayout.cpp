/*
 * Turns UTF-8 text with optional tags into textured quads placed in a rectangle. Layout runs three
 * steps in a fixed order: Parse resolves tags into a flat list of characters that carry their own
 * size, colour and advance, BreakLines cuts that list into lines, and the last step aligns the
 * lines and emits a quad for each visible glyph. Lines are index ranges into the character list,
 * so they are valid only until the next Parse. Distances are in the rectangle's units, with y
 * growing upwards.
 */
#include "engine/ui/UITextLayout.h"

#include "engine/ui/UIFont.h"

#include <algorithm>
#include <charconv>

namespace Engine {
namespace {

// Measured in bytes from '<' to '>'; a '<' whose '>' lies further away is treated as ordinary
// text.
constexpr size_t kLongestTag = 40;  // "<color=#RRGGBBAA>" and friends fit easily

bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::White()},   {"black", Color::Black()},     {"red", Color::Red()},
        {"green", Color::Green()},   {"blue", Color::Blue()},       {"yellow", Color::Yellow()},
        {"cyan", Color::Cyan()},     {"magenta", Color::Magenta()}, {"grey", Color::Grey()},
        {"gray", Color::Gray()},     {"orange", Color(1, 0.647f, 0, 1)},
    };
    for (const Named& n : kNames)
        if (n.name == name) {
            out = n.color;
            return true;
        }
    return false;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// These two rely on the enum's numbering, three columns to a row: MiddleRight is 5, so 5 / 3 gives
// row 1 and 5 % 3 gives column 2. Reordering the enum would break alignment.
bool IsVertical(UITextAlignment a, int row) { return static_cast<int>(a) / 3 == row; }
int Column(UITextAlignment a) { return static_cast<int>(a) % 3; }

// The lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

UITextSettings UITextSettings::Of(const UIText& text) {
    UITextSettings s;
    s.fontSize = text.GetFontSize();
    s.color = text.GetColor();
    s.alignment = text.GetAlignment();
    s.wordWrap = text.GetWordWrap();
    s.richText = text.GetRichText();
    s.lineSpacing = text.GetLineSpacing();
    return s;
}

// On success i moves past the '>' and the matching stack or counter has changed. On failure i and
// the stacks are untouched, so Parse goes on to read the '<' as a plain character.
bool UITextLayout::ReadTag(std::string_view text, size_t& i) {
    const size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos || close - i > kLongestTag) return false;
    const std::string_view body = text.substr(i + 1, close - i - 1);
    // Lets an inner tag be read on its own: in "<b <i>" the first '<' is shown as text and "<i>"
    // still works.
    if (body.find('<') != std::string_view::npos) return false;

    const auto pushColor = [&](const Color& c) {
        if (m_ColorDepth >= kMaxDepth) return false;
        m_Colors[m_ColorDepth++] = c;
        return true;
    };
    bool known = false;
    if (body.rfind("color=", 0) == 0) {
        const std::string_view value = Unquote(body.substr(6));
        Color c;
        if ((Color::FromHex(value, c) || NamedColor(value, c))) known = pushColor(c);
    } else if (body == "/color") {
        known = m_ColorDepth > 0;
        if (known) --m_ColorDepth;
    } else if (body.rfind("size=", 0) == 0) {
        const std::string_view value = Unquote(body.substr(5));
        float size = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be consumed, so "12px" is refused; size >= 0 also turns away NaN.
        if (error == std::errc() && end == value.data() + value.size() && size >= 0 && m_SizeDepth < kMaxDepth) {
            m_Sizes[m_SizeDepth++] = size;
            known = true;
        }
    } else if (body == "/size") {
        known = m_SizeDepth > 0;
        if (known) --m_SizeDepth;
    } else if (body == "b" || body == "i") {
        // Only the depth is kept, so that a closing tag can be matched to an open one; it does not
        // affect the characters.
        int& depth = body == "b" ? m_BoldDepth : m_ItalicDepth;
        known = depth < kMaxDepth;
        if (known) ++depth;
    } else if (body == "/b" || body == "/i") {
        int& depth = body == "/b" ? m_BoldDepth : m_ItalicDepth;
        known = depth > 0;
        if (known) --depth;
    }
    if (known) i = close + 1;
    return known;
}

void UITextLayout::Parse(const UIFont& font, std::string_view text, const UITextSettings& settings) {
    m_Chars.clear();
    m_ColorDepth = m_SizeDepth = m_BoldDepth = m_ItalicDepth = 0;
    m_BaseColor = settings.color;
    m_BaseSize = settings.fontSize;
    size_t i = 0;
    while (i < text.size()) {
        if (settings.richText && text[i] == '<' && ReadTag(text, i)) continue;
        const uint32_t cp = NextCodePoint(text, i);
        // Dropped so that "\r\n" makes a single line break.
        if (cp == '\r') continue;
        Char c;
        c.codePoint = cp;
        c.size = m_SizeDepth > 0 ? m_Sizes[m_SizeDepth - 1] : m_BaseSize;
        c.color = m_ColorDepth > 0 ? m_Colors[m_ColorDepth - 1] : m_BaseColor;
        // A line break stays in the list with no width: BreakLines needs to find it, and AddLine
        // takes an empty line's size from it.
        c.advance = cp == '\n' ? 0 : font.Glyph(cp).advance * c.size;
        m_Chars.push_back(c);
    }
}

void UITextLayout::AddLine(int begin, int end, float baseSize) {
    // The range keeps its trailing spaces even though the width leaves them out, and the tallest
    // character, spaces included, sets the line's size.
    Line line{begin, end, 0, 0};
    int last = end;  // trailing spaces do not count towards the width
    while (last > begin && m_Chars[static_cast<size_t>(last - 1)].codePoint == ' ') --last;
    for (int k = begin; k < end; ++k) {
        const Char& c = m_Chars[static_cast<size_t>(k)];
        if (k < last) line.width += c.advance;
        line.size = std::max(line.size, c.size);
    }
    // An empty line takes the size in force where it is (the size of its line break).
    if (begin == end) line.size = end < static_cast<int>(m_Chars.size()) ? m_Chars[static_cast<size_t>(end)].size : baseSize;
    m_Lines.push_back(line);
}

// Greedy breaking in one pass. With advances of 10 and a width of 50, "aaa bbb" overflows at the
// second b (50 + 10), so the line ends at the space and the next one starts at the first b.
void UITextLayout::BreakLines(float maxWidth, bool wrap, float baseSize) {
    m_Lines.clear();
    const int count = static_cast<int>(m_Chars.size());
    constexpr float kSlack = 1e-3f;  // a line exactly as wide as the rectangle still fits
    int lineStart = 0, lastSpace = -1;
    float x = 0;
    for (int i = 0; i < count; ++i) {
        const Char& c = m_Chars[static_cast<size_t>(i)];
        if (c.codePoint == '\n') {
            AddLine(lineStart, i, baseSize);
            lineStart = i + 1;
            lastSpace = -1;
            x = 0;
            continue;
        }
        // Spaces may hang past the edge; anything else that would pass it starts a new line.
        if (wrap && c.codePoint != ' ' && i > lineStart && x + c.advance > maxWidth + kSlack) {
            if (lastSpace >= lineStart) {
                AddLine(lineStart, lastSpace, baseSize);
                // The space that caused the break belongs to neither line.
                lineStart = lastSpace + 1;
            } else {
                AddLine(lineStart, i, baseSize);  // one word wider than the line: cut it here
                lineStart = i;
            }
            lastSpace = -1;
            x = 0;
            // Characters after the space have already been passed, so their advances are added up
            // again as the start of the new line; after a cut inside a word there are none.
            for (int k = lineStart; k < i; ++k) x += m_Chars[static_cast<size_t>(k)].advance;
        }
        if (c.codePoint == ' ') lastSpace = i;
        x += c.advance;
    }
    // Runs even with nothing left, so empty text still has one line and a final '\n' adds an empty
    // one.
    AddLine(lineStart, count, baseSize);
}

void UITextLayout::Layout(const UIFont& font, std::string_view text, const UITextSettings& settings, const Rect& rect) {
    m_Glyphs.clear();
    m_Width = m_Height = 0;
    Parse(font, text, settings);
    // A rectangle without width turns wrapping off, as otherwise words would be cut into single
    // characters.
    const bool wrap = settings.wordWrap && rect.width > 0;
    BreakLines(rect.width, wrap, settings.fontSize);

    const float lineEm = font.LineHeight() * settings.lineSpacing;
    for (const Line& line : m_Lines) {
        m_Width = std::max(m_Width, line.width);
        m_Height += line.size * lineEm;
    }
    // The block's upper edge. In a rectangle from y = 0 with height 100, a block 40 high starts at
    // 100 for upper, 70 for middle and 40 for lower alignment.
    float top = rect.YMax();
    if (IsVertical(settings.alignment, 1)) top = rect.y + 0.5f * (rect.height + m_Height);
    else if (IsVertical(settings.alignment, 2)) top = rect.y + m_Height;

    const int column = Column(settings.alignment);
    for (const Line& line : m_Lines) {
        // One baseline per line, set by its largest size, so that characters of mixed sizes stand
        // on the same level.
        const float baseline = top - line.size * font.Ascent();
        float x = rect.x;
        if (column == 1) x = rect.x + 0.5f * (rect.width - line.width);
        else if (column == 2) x = rect.XMax() - line.width;
        for (int k = line.begin; k < line.end; ++k) {
            const Char& c = m_Chars[static_cast<size_t>(k)];
            const UIGlyph& g = font.Glyph(c.codePoint);
            // Glyphs with an empty box, as a space may have, add no quad but still move x.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                m_Glyphs.push_back({x + g.x0 * c.size, baseline + g.y0 * c.size, x + g.x1 * c.size, baseline + g.y1 * c.size,
                                    g.u0, g.v0, g.u1, g.v1, c.color});
            }
            x += c.advance;
        }
        top -= line.size * lineEm;
    }
}

// Gives the text as laid out by the last Layout: tags are gone, and so is the line break or space
// at which the line was broken. An index out of range gives an empty string.
std::string UITextLayout::LineText(int index) const {
    std::string out;
    if (index < 0 || index >= LineCount()) return out;
    const Line& line = m_Lines[static_cast<size_t>(index)];
    for (int k = line.begin; k < line.end; ++k) AppendUtf8(out, m_Chars[static_cast<size_t>(k)].codePoint);
    return out;
}

}  // namespace Engine
