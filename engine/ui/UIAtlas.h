#pragma once
// UIAtlas: the one RGBA texture (row 0 at the top) everything on a canvas is drawn from, made on
// the CPU at first use: the font's glyph bitmap (white, coverage in alpha) in the top rows and
// the sprites the UI draws in code below it. One texture for all keeps a canvas to one draw call
// per clip rectangle. The UI renderer uploads it once.
//
// Sprites (white unless said): Solid (opaque texels), Rounded (a 72 x 72 rounded square with
// corners of radius 32 px, drawn nine-sliced), Circle (a 256 px disc), Coin (a 256 px gold coin
// with a rim and a star). Edges are anti-aliased; colours are not premultiplied.
//
// Image sprites (PNG files, ImageSprite.h) go on further pages of the same size, packed when they
// load (UIAtlasPages): the renderer holds page 0 and those as the layers of one texture array, so
// images, sprites and text still share a draw call. Image pages are mipmapped and sampled
// trilinearly, so icons drawn smaller than their file stay smooth; page 0 keeps its base level.
#include "engine/ui/UISprite.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class UIFont;
struct Image;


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

// The atlas pages after page 0: image sprites packed in rows as they load, each with a margin
// of its own edge texels so filtering and the smaller mip levels never reach a neighbour. An
// image with the same pixels as one packed before shares its place (levels that load the same
// icons again take no more room). Places are never given back: the pages hold what the game's
// files draw, a bounded set.
class UIAtlasPages {
public:
    static constexpr int kMargin = 4;
    static constexpr int kMaxSide = UIAtlas::kSize - 2 * kMargin;  // the largest image side that fits
    static constexpr int kMaxPages = 4;

    // The pages every renderer draws from.
    static UIAtlasPages& Shared();

    // Finds the image a place, or the place of the same pixels packed before. False, with `error`
    // set and nothing changed, for an empty image, a side over kMaxSide or full pages.
    bool Pack(const Image& image, UISpriteRegion& out, std::string& error);

    // Pages 1 .. Count(); each UIAtlas::kSize square, RGBA, row 0 at the top.
    int Count() const { return static_cast<int>(m_Pages.size()); }
    const std::vector<uint8_t>& Pixels(int page) const { return m_Pages[static_cast<size_t>(page - 1)]; }
    // Changes whenever a new image is packed, so a renderer knows to upload again.
    uint64_t Version() const { return m_Version; }

private:
    std::vector<std::vector<uint8_t>> m_Pages;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;  // the open row of the last page
    std::unordered_map<uint64_t, UISpriteRegion> m_Packed;  // by a hash of size and pixels
    uint64_t m_Version = 0;
};

}  // namespace Engine
