#pragma once
// UIAtlas: the one RGBA texture (row 0 at the top) everything on a canvas is drawn from, made on
// the CPU at first use: the font's glyph bitmap (white, coverage in alpha) in the top rows and
// the sprites the UI draws in code below it. One texture for all keeps a canvas to one draw call
// per clip rectangle. The UI renderer uploads it once.
//
// Sprites (white unless said): Solid (opaque texels), Rounded (a 72 x 72 rounded square with
// corners of radius 32 px, drawn nine-sliced), Circle (a 256 px disc), Coin (a 256 px gold coin
// with a rim and a star). Edges are anti-aliased; colours are not premultiplied.
#include "engine/ui/UIImage.h"

#include <cstdint>
#include <vector>

namespace Engine {

class UIFont;

struct UISpriteRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates 0..1 (v0 the top row)
    float border = 0;                      // nine-slice border, in the sprite's pixels (0: none)
    float pixels = 0;                      // the sprite's width (= height) in pixels
};

class UIAtlas {
public:
    static constexpr int kSize = 1024;

    // Built once, with the default font (UIFont::Default()).
    static const UIAtlas& Default();
    explicit UIAtlas(const UIFont& font);

    int Width() const { return kSize; }
    int Height() const { return kSize; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }  // Width() * Height() * 4
    const UISpriteRegion& Region(UISprite sprite) const;
    // Texture coordinates of a font bitmap pixel position.
    static float FontU(float x) { return x / static_cast<float>(kSize); }
    static float FontV(float y) { return y / static_cast<float>(kSize); }

    // The RGBA texel at (x, y), for tests.
    const uint8_t* Texel(int x, int y) const { return &m_Pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4]; }

private:
    std::vector<uint8_t> m_Pixels;
    UISpriteRegion m_Regions[4];
};

}  // namespace Engine
