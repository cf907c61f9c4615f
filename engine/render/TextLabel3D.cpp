/*
 * Lists enabled labels in the shared render registry and rebuilds a label's glyph quads lazily,
 * when Glyphs is called.
 */
#include "engine/render/TextLabel3D.h"

#include "engine/render/RenderRegistry.h"

namespace Engine {

TextLabel3D::~TextLabel3D() { RenderRegistry::Instance().textLabels.Remove(*this); }

void TextLabel3D::OnEnable() { RenderRegistry::Instance().textLabels.Add(*this); }
void TextLabel3D::OnDisable() { RenderRegistry::Instance().textLabels.Remove(*this); }

const std::vector<GlyphQuad>& TextLabel3D::Glyphs(const Font& font) {
    // Colour and font size are not compared, so tweening them never triggers a new layout.
    if (m_LaidOutFont != &font || m_LaidOutText != m_Text || m_LaidOutAlignment != m_Alignment) {
        m_Glyphs.clear();
        font.Layout(m_Text, m_Alignment, m_Glyphs);
        m_LaidOutText = m_Text;
        m_LaidOutAlignment = m_Alignment;
        m_LaidOutFont = &font;
    }
    return m_Glyphs;
}

}  // namespace Engine
