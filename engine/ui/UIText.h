#pragma once
// UIText: a text label laid out in its UITransform's rectangle with the UI's DejaVu Sans.
//
// m_FontSize is the em size in local units (a 40-unit label's capitals are about 29 units high;
// one line takes 1.164 em, DejaVu Sans's ascent plus descent, times m_LineSpacing).
// m_Alignment places the block of lines in the rectangle (upper/middle/lower, left/centre/right).
// With m_WordWrap, lines break at spaces before they pass the rectangle's width (a word longer
// than the width is broken between characters); '\n' always breaks. Text that does not fit
// vertically overflows the rectangle (it is not cut).
// With m_RichText these tags are read (anything else, or a tag that does not parse, is shown as
// written):
//   <color=#RRGGBB>..</color>, <color=#RRGGBBAA>..</color>, <color=name>..</color> (white,
//   black, red, green, blue, yellow, cyan, magenta, grey/gray, orange): the colour replaces the
//   label's colour (alpha included); canvas groups still fade it
//   <size=N>..</size>: em size N local units
//   <b>..</b>, <i>..</i>: accepted and drawn as normal text
// Tags nest up to 16 deep per kind; a closing tag with nothing open is shown as written.
// UTF-8; the baked characters are Latin-1 and Latin Extended-A, general punctuation, the euro
// sign and the Arabic-Indic and Persian digits; any other character shows as '?'.
#include "engine/ui/UIGraphic.h"

#include <string>

namespace Engine {

enum class UITextAlignment {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

class UIText final : public UIGraphic {
public:
    UIText() = default;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    float GetFontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    UITextAlignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(UITextAlignment alignment) { m_Alignment = alignment; }
    bool GetWordWrap() const { return m_WordWrap; }
    void SetWordWrap(bool wrap) { m_WordWrap = wrap; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool rich) { m_RichText = rich; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }

    // The width of the widest line without wrapping, and the height of the text as it is laid
    // out in the current rectangle, in local units. They lay the text out (allocating): call them
    // when the text changes, not every frame.
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;

    static void RegisterFields(FieldList<UIText>& f) {
        f.Add("m_Text", &UIText::m_Text)
            .Add("m_FontSize", &UIText::m_FontSize)
            .Add("m_Alignment", &UIText::m_Alignment)
            .Add("m_WordWrap", &UIText::m_WordWrap)
            .Add("m_RichText", &UIText::m_RichText)
            .Add("m_LineSpacing", &UIText::m_LineSpacing);
    }

private:
    std::string m_Text;
    float m_FontSize = 32;
    UITextAlignment m_Alignment = UITextAlignment::UpperLeft;
    bool m_WordWrap = true;
    bool m_RichText = true;
    float m_LineSpacing = 1;
};

}  // namespace Engine
