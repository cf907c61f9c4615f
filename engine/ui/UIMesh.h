#pragma once
// The triangles a canvas is drawn with, built on the CPU: images (sprites, nine-slicing, fills,
// kept aspect) and laid-out text, in world space, appended to a vertex array the renderer reuses.
// Every triangle samples the UI atlas (UIAtlas.h); three vertices per triangle, no indices.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/UITextLayout.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

class UIAtlas;
class UIImage;
struct UISpriteRegion;

struct UIVertex {
    float x, y, z;     // world space (pixels on an overlay canvas)
    float u, v;        // atlas coordinates
    float page;        // atlas page (texture array layer); only image sprites are past 0
    uint8_t r, g, b, a;
};

// The atlas region an image draws: its image sprite's (Solid when the atlas could not take it)
// or its code-made sprite's.
const UISpriteRegion& ImageRegion(const UIAtlas& atlas, const UIImage& image);

// Appends the image's triangles. `rect` is the element's rectangle in its local space, `toWorld`
// its local-to-world matrix, `color` the final colour (groups and tint applied), `offset` a shift
// in local units (outline copies).
void AppendImage(std::vector<UIVertex>& out, const UIAtlas& atlas, const UIImage& image, const Rect& rect,
                 const glm::mat4& toWorld, const Color& color, const Vector2& offset = Vector2::Zero());

// Appends laid-out glyphs. Each glyph's colour is multiplied by `multiply` (tint, with the group
// alpha in its alpha); with `replace` set, the colour is `replaceColor` instead and the glyph's
// own alpha counts only when `keepGlyphAlpha` (outline copies).
struct UITextPaint {
    Color multiply = Color::White();
    bool replace = false;
    Color replaceColor;
    bool keepGlyphAlpha = true;
};
void AppendText(std::vector<UIVertex>& out, const std::vector<UILaidGlyph>& glyphs, const glm::mat4& toWorld,
                const UITextPaint& paint, const Vector2& offset = Vector2::Zero());

// The area of the triangles in out[first..] measured in the x-y plane (for tests of the fills).
float TriangleArea(const std::vector<UIVertex>& vertices, size_t first = 0);

}  // namespace Engine
