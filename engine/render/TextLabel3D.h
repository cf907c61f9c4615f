#pragma once
// TextLabel3D: a line (or lines) of text placed in the world, in its transform's x-y plane,
// reading along +x with +y up and facing -z (towards a camera that looks along +z). Drawn with
// the renderer's baked DejaVu Sans, blended like a transparent object, fogged, not lit.
//
// Stored fields: m_Text, m_Color (alpha fades it), m_FontSize (the height of one line in local
// units; the transform's scale applies on top), m_Alignment (0 left, 1 centre, 2 right, about
// the transform's origin; lines are centred vertically on it).
//
// A colour tween target: colour and fade tweens (a TweenAnimation, Tweens::ToAlpha) drive m_Color.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/tween/IColorTweenTarget.h"

#include <string>
#include <vector>

namespace Engine {

class TextLabel3D : public Component, public IColorTweenTarget {
public:
    TextLabel3D() = default;
    ~TextLabel3D() override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    Color GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float GetAlpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    Color GetTweenColor() const override { return m_Color; }
    void SetTweenColor(const Color& color) override { m_Color = color; }
    float GetFontSize() const { return m_FontSize; }
    void SetFontSize(float lineHeight) { m_FontSize = lineHeight; }
    TextAlignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(TextAlignment alignment) { m_Alignment = alignment; }

    // The glyph quads of the current text laid out with `font` (layout units). Laid out again
    // only when the text or alignment changed since the last call; valid until then.
    const std::vector<GlyphQuad>& Glyphs(const Font& font);

    static void RegisterFields(FieldList<TextLabel3D>& f) {
        f.Add("m_Text", &TextLabel3D::m_Text)
            .Add("m_Color", &TextLabel3D::m_Color)
            .Add("m_FontSize", &TextLabel3D::m_FontSize)
            .Add("m_Alignment", &TextLabel3D::m_Alignment);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class, bool>
    friend class RegistryList;
    std::string m_Text;
    Color m_Color = Color::White();
    float m_FontSize = 1;
    TextAlignment m_Alignment = TextAlignment::Center;

    std::vector<GlyphQuad> m_Glyphs;
    std::string m_LaidOutText;
    TextAlignment m_LaidOutAlignment = TextAlignment::Center;
    const Font* m_LaidOutFont = nullptr;
    int m_RegistryIndex = -1;
};

}  // namespace Engine
