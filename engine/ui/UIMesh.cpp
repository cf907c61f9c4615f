/*
 * Turns images and laid-out glyphs into coloured, textured triangles, appended to the caller's
 * vertex array. AppendImage finds the sprite's atlas region, fits the box to the kept aspect, then
 * takes one of three paths: a fan for a partial radial fill, a single clipped quad, or nine
 * clipped slices for rounded corners. AppendText emits one quad per visible glyph. Both go through
 * an Emitter, which applies the element's matrix and stamps one colour and atlas page on the
 * vertices. No state is kept between calls.
 */
#include "engine/ui/UIMesh.h"

#include "engine/math/Mathf.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Holds references to the vertex array and the matrix, so it must not outlive either; the colour
// is converted to bytes once, at construction.
struct Emitter {
    std::vector<UIVertex>& out;
    const glm::mat4& m;
    uint8_t r, g, b, a;
    float page;

    Emitter(std::vector<UIVertex>& o, const glm::mat4& matrix, const Color& c, int atlasPage = 0)
        : out(o), m(matrix), r(Byte(c.r)), g(Byte(c.g)), b(Byte(c.b)), a(Byte(c.a)), page(static_cast<float>(atlasPage)) {}

    void Vertex(float x, float y, float u, float v) {
        const glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        out.push_back({p.x, p.y, p.z, u, v, page, r, g, b, a});
    }
    // A rectangle from (x0, y0) to (x1, y1) with texture coordinates u0..u1 and vBottom..vTop.
    void Quad(float x0, float y0, float x1, float y1, float u0, float vBottom, float u1, float vTop) {
        if (x1 <= x0 || y1 <= y0) return;
        Vertex(x0, y0, u0, vBottom);
        Vertex(x0, y1, u0, vTop);
        Vertex(x1, y1, u1, vTop);
        Vertex(x0, y0, u0, vBottom);
        Vertex(x1, y1, u1, vTop);
        Vertex(x1, y0, u1, vBottom);
    }
    // The part of that rectangle inside [cx0, cx1] x [cy0, cy1], texture coordinates following.
    void ClippedQuad(float x0, float y0, float x1, float y1, float u0, float vb, float u1, float vt, float cx0, float cy0,
                     float cx1, float cy1) {
        const float nx0 = std::max(x0, cx0), nx1 = std::min(x1, cx1);
        const float ny0 = std::max(y0, cy0), ny1 = std::min(y1, cy1);
        if (nx1 <= nx0 || ny1 <= ny0) return;
        // Texture coordinates are interpolated over the unclipped box, so clipping cuts the sprite
        // instead of squeezing it: with x 0..10 and u 0.2..0.6, a clip at x = 5 gives u = 0.4.
        const auto u = [&](float x) { return x1 > x0 ? u0 + (u1 - u0) * (x - x0) / (x1 - x0) : u0; };
        const auto v = [&](float y) { return y1 > y0 ? vb + (vt - vb) * (y - y0) / (y1 - y0) : vb; };
        Quad(nx0, ny0, nx1, ny1, u(nx0), v(ny0), u(nx1), v(ny1));
    }
};

// The filled part of the rectangle for a horizontal or vertical fill, as a clip box.
void FillClip(const UIImage& image, float x0, float y0, float x1, float y1, float& cx0, float& cy0, float& cx1, float& cy1) {
    cx0 = x0;
    cy0 = y0;
    cx1 = x1;
    cy1 = y1;
    // An origin other than 1 counts as 0. For x 0..200 and amount 0.25, origin 0 keeps 0..50 and
    // origin 1 keeps 150..200. With no fill or a radial one the box stays whole.
    const float a = image.GetFillAmount();
    if (image.GetFillMethod() == UIFillMethod::Horizontal) {
        if (image.GetFillOrigin() == 1) cx0 = x1 - (x1 - x0) * a;
        else cx1 = x0 + (x1 - x0) * a;
    } else if (image.GetFillMethod() == UIFillMethod::Vertical) {
        if (image.GetFillOrigin() == 1) cy0 = y1 - (y1 - y0) * a;
        else cy1 = y0 + (y1 - y0) * a;
    }
}

// A sector of the rectangle about its centre, by angle: starting at the origin's side, sweeping
// amount x 360 degrees, drawn as a fan from the centre through the border points and the corners
// the sweep passes.
void RadialFill(Emitter& e, const UIImage& image, float x0, float y0, float x1, float y1, const UISpriteRegion& s) {
    const float amount = image.GetFillAmount();
    const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
    const float hw = 0.5f * (x1 - x0), hh = 0.5f * (y1 - y0);
    if (hw <= 0 || hh <= 0) return;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const int origin = std::clamp(image.GetFillOrigin(), 0, 3);
    const float start = kStart[origin];
    const float sweep = amount * 360.0f;
    const float direction = image.GetFillClockwise() ? -1.0f : 1.0f;  // y up: clockwise lowers the angle

    // Follows the ray at this angle to the nearer of the vertical and horizontal edges; 1e30
    // stands for an edge the ray runs parallel to. With hw = 100 and hh = 50, 45 degrees gives tx
    // = 141.4 and ty = 70.7, so the point lies (50, 50) from the centre.
    const auto border = [&](float degrees, float& px, float& py) {
        const float c = std::cos(degrees * Mathf::Deg2Rad), sn = std::sin(degrees * Mathf::Deg2Rad);
        const float tx = std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f;
        const float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f;
        const float t = std::min(tx, ty);
        px = cx + c * t;
        py = cy + sn * t;
    };
    // Room for the start point, up to four corners and the end point.
    float px[6], py[6], progress[4];
    int n = 0;
    border(start, px[n], py[n]);
    ++n;
    // The corners, by how far along the sweep each lies.
    const float cornerX[4] = {x1, x0, x0, x1}, cornerY[4] = {y1, y1, y0, y0};
    int order[4], corners = 0;
    for (int k = 0; k < 4; ++k) {
        const float angle = std::atan2(cornerY[k] - cy, cornerX[k] - cx) * Mathf::Rad2Deg;
        // The angle is measured in the sweep's direction and brought into 0..360, as fmod keeps
        // the sign. On a square swept clockwise from the top (90), the corner at 45 lies 45 along,
        // and the one at 135 gives -45, hence 315.
        float along = std::fmod(direction * (angle - start), 360.0f);
        if (along < 0) along += 360.0f;
        // A corner exactly at the start or the end is left out, since the border point there
        // already covers it.
        if (along > 0 && along < sweep) {
            progress[corners] = along;
            order[corners++] = k;
        }
    }
    // Insertion sort by progress; the fan needs its corners in sweep order or its triangles would
    // overlap.
    for (int i = 1; i < corners; ++i)
        for (int j = i; j > 0 && progress[j] < progress[j - 1]; --j) {
            std::swap(progress[j], progress[j - 1]);
            std::swap(order[j], order[j - 1]);
        }
    for (int i = 0; i < corners; ++i) {
        px[n] = cornerX[order[i]];
        py[n] = cornerY[order[i]];
        ++n;
    }
    border(start + direction * sweep, px[n], py[n]);
    ++n;

    const auto u = [&](float x) { return s.u0 + (s.u1 - s.u0) * (x - x0) / (x1 - x0); };
    // v1 is the sprite's bottom row and v0 its top, while y grows upwards, hence the swapped ends.
    const auto v = [&](float y) { return s.v1 + (s.v0 - s.v1) * (y - y0) / (y1 - y0); };
    for (int i = 0; i + 1 < n; ++i) {
        e.Vertex(cx, cy, u(cx), v(cy));
        e.Vertex(px[i], py[i], u(px[i]), v(py[i]));
        e.Vertex(px[i + 1], py[i + 1], u(px[i + 1]), v(py[i + 1]));
    }
}

}  // namespace

const UISpriteRegion& ImageRegion(const UIAtlas& atlas, const UIImage& image) {
    if (const ImageSprite* sprite = image.GetImage()) return sprite->IsPacked() ? sprite->Region() : atlas.Region(UISprite::Solid);
    return atlas.Region(image.GetSprite());
}

void AppendImage(std::vector<UIVertex>& out, const UIAtlas& atlas, const UIImage& image, const Rect& rect,
                 const glm::mat4& toWorld, const Color& color, const Vector2& offset) {
    float x0 = rect.x + offset.x, y0 = rect.y + offset.y;
    float x1 = x0 + rect.width, y1 = y0 + rect.height;
    const UISpriteRegion& s = ImageRegion(atlas, image);
    if (image.GetPreserveAspect() && s.aspect > 0) {  // the largest box of the sprite's shape
        // In a 200 x 100 rectangle, aspect 1 gives a 100 x 100 box and aspect 4 gives 200 x 50,
        // both centred.
        const float width = std::min(rect.width, rect.height * s.aspect);
        const float height = width / s.aspect;
        const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
        x0 = cx - 0.5f * width;
        x1 = cx + 0.5f * width;
        y0 = cy - 0.5f * height;
        y1 = cy + 0.5f * height;
    }
    if (x1 <= x0 || y1 <= y0) return;
    const UIFillMethod fill = image.GetFillMethod();
    if (fill != UIFillMethod::None && image.GetFillAmount() <= 0) return;
    Emitter e(out, toWorld, color, s.page);

    // A complete radial fill falls through to the ordinary paths, so a full Rounded image gets its
    // nine slices back.
    if (fill == UIFillMethod::Radial360 && image.GetFillAmount() < 1) {
        RadialFill(e, image, x0, y0, x1, y1, s);
        return;
    }
    float cx0, cy0, cx1, cy1;
    FillClip(image, x0, y0, x1, y1, cx0, cy0, cx1, cy1);
    if (image.GetImage() || image.GetSprite() != UISprite::Rounded || s.border <= 0) {
        e.ClippedQuad(x0, y0, x1, y1, s.u0, s.v1, s.u1, s.v0, cx0, cy0, cx1, cy1);
        return;
    }
    // Nine slices: corners of the corner radius, edges and middle stretched.
    const float r = std::clamp(image.GetCornerRadius(), 0.0f, 0.5f * std::min(x1 - x0, y1 - y0));
    // The border as a share of the region: a border a quarter of the sprite's pixels wide takes a
    // quarter of its u and v range.
    const float bu = (s.u1 - s.u0) * s.border / s.pixels, bv = (s.v1 - s.v0) * s.border / s.pixels;
    const float xs[4] = {x0, x0 + r, x1 - r, x1}, ys[4] = {y0, y0 + r, y1 - r, y1};
    const float us[4] = {s.u0, s.u0 + bu, s.u1 - bu, s.u1};
    const float vs[4] = {s.v1, s.v1 - bv, s.v0 + bv, s.v0};  // bottom to top
    // The slices share one fill clip box, so a fill may cut through any of them. Slices with no
    // size, such as the corners at radius 0, are dropped by ClippedQuad.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            e.ClippedQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], cx0, cy0, cx1, cy1);
}

void AppendText(std::vector<UIVertex>& out, const std::vector<UILaidGlyph>& glyphs, const glm::mat4& toWorld,
                const UITextPaint& paint, const Vector2& offset) {
    for (const UILaidGlyph& g : glyphs) {
        Color c;
        // With replace set, the colour channels of multiply are ignored and its alpha still
        // counts.
        if (paint.replace) {
            c = paint.replaceColor;
            if (paint.keepGlyphAlpha) c.a *= g.color.a;
            c.a *= paint.multiply.a;
        } else {
            c = g.color * paint.multiply;
        }
        if (c.a <= 0) continue;
        Emitter e(out, toWorld, c);
        e.Quad(g.x0 + offset.x, g.y0 + offset.y, g.x1 + offset.x, g.y1 + offset.y, UIAtlas::FontU(g.u0), UIAtlas::FontV(g.v1),
               UIAtlas::FontU(g.u1), UIAtlas::FontV(g.v0));
    }
}

// Sums absolute areas, so winding does not matter and overlapping triangles count repeatedly.
// Leftover vertices that do not make a triangle are ignored.
float TriangleArea(const std::vector<UIVertex>& vertices, size_t first) {
    double area = 0;
    for (size_t i = first; i + 2 < vertices.size(); i += 3) {
        const UIVertex &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return static_cast<float>(area);
}

}  // namespace Engine
