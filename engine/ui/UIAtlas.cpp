#include "engine/ui/UIAtlas.h"

#include "engine/render/Image.h"
#include "engine/ui/UIFont.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr int kSpriteTop = UIFont::kBitmapHeight;  // sprites start below the font's rows

void Put(std::vector<uint8_t>& pixels, int x, int y, const Rgba& c) {
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint8_t* p = &pixels[(static_cast<size_t>(y) * UIAtlas::kSize + static_cast<size_t>(x)) * 4];
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

float RoundedSquareDistance(float x, float y, float size, float radius) {
    // Distance from the pixel centre to a square [0, size]^2 with rounded corners.
    const float h = 0.5f * size;
    const float qx = std::fabs(x - h) - (h - radius), qy = std::fabs(y - h) - (h - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

bool InsideStar(float x, float y, float outer, float inner) {
    // A five-pointed star with a point straight up, as a polygon of ten vertices (even-odd test).
    std::array<float, 20> v{};
    for (int k = 0; k < 10; ++k) {
        const float angle = 1.5707963f + static_cast<float>(k) * 0.62831853f;
        const float r = k % 2 == 0 ? outer : inner;
        v[static_cast<size_t>(k * 2)] = r * std::cos(angle);
        v[static_cast<size_t>(k * 2 + 1)] = r * std::sin(angle);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const float xi = v[static_cast<size_t>(i * 2)], yi = v[static_cast<size_t>(i * 2 + 1)];
        const float xj = v[static_cast<size_t>(j * 2)], yj = v[static_cast<size_t>(j * 2 + 1)];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The coin at a point (x, y) relative to its centre, y up, radius R: rim, face shaded as lit
// from the top left, an inner groove and an embossed star.
Rgba CoinAt(float x, float y, float R) {
    const float d = std::hypot(x, y);
    if (d > R) return {};
    const float light = (-x * 0.7071f + y * 0.7071f) / R;  // -1..1, brightest at the top left
    Rgba c;
    c.a = 1;
    if (d > 0.84f * R) {  // rim
        c = {0.80f + 0.12f * light, 0.52f + 0.10f * light, 0.08f, 1};
    } else if (d > 0.78f * R) {  // bevel between rim and face, lit the other way
        c = {0.93f - 0.10f * light, 0.70f - 0.10f * light, 0.16f, 1};
    } else {
        c = {1.0f, 0.80f + 0.08f * light, 0.22f + 0.10f * light, 1};
        if (std::fabs(d - 0.66f * R) < 0.025f * R) c = {0.86f, 0.60f, 0.10f, 1};  // groove
        if (InsideStar(x, y, 0.46f * R, 0.19f * R)) c = {0.92f + 0.06f * light, 0.64f + 0.06f * light, 0.10f, 1};
    }
    return c;
}

// Draws a `size` square sprite at (left, top) by sampling `shade(x, y)` (pixel units from the
// sprite's bottom left, y up) on a 4 x 4 grid per pixel; colours are averaged by coverage.
template <class Shade>
void Supersample(std::vector<uint8_t>& pixels, int left, int top, int size, Shade shade) {
    constexpr int n = 4;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const float x = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / n;
                    const float y = static_cast<float>(size - py) - (static_cast<float>(sy) + 0.5f) / n;
                    const Rgba c = shade(x, y);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            Rgba out;
            if (sum.a > 0) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (n * n)};
            else out = {1, 1, 1, 0};  // transparent texels keep a white colour so filtering does not darken edges
            Put(pixels, left + px, top + py, out);
        }
    }
}

UISpriteRegion RegionAt(int left, int top, int size, float border, int inset = 0) {
    const float s = static_cast<float>(UIAtlas::kSize);
    UISpriteRegion r;
    r.u0 = static_cast<float>(left + inset) / s;
    r.v0 = static_cast<float>(top + inset) / s;
    r.u1 = static_cast<float>(left + size - inset) / s;
    r.v1 = static_cast<float>(top + size - inset) / s;
    r.border = border;
    r.pixels = static_cast<float>(size - 2 * inset);
    return r;
}

}  // namespace

const UIAtlas& UIAtlas::Default() {
    static const UIAtlas atlas(UIFont::Default());
    return atlas;
}

UIAtlas::UIAtlas(const UIFont& font) {
    m_Pixels.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    // Font coverage as white with alpha; texels without ink stay white so edges filter cleanly.
    const std::vector<uint8_t>& bitmap = font.Bitmap();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            const bool inFont = y < UIFont::kBitmapHeight && x < UIFont::kBitmapWidth && !bitmap.empty();
            p[3] = inFont ? bitmap[static_cast<size_t>(y) * UIFont::kBitmapWidth + static_cast<size_t>(x)] : 0;
        }

    // Solid: 8 x 8 opaque texels; drawn from the middle 4 x 4 so filtering never reaches an edge.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put(m_Pixels, x, kSpriteTop + y, {1, 1, 1, 1});
    m_Regions[static_cast<int>(UISprite::Solid)] = RegionAt(0, kSpriteTop, 8, 0, 2);

    constexpr int kRounded = 72, kRadius = 32;
    Supersample(m_Pixels, 16, kSpriteTop, kRounded, [](float x, float y) {
        return Rgba{1, 1, 1, RoundedSquareDistance(x, y, kRounded, kRadius) <= 0 ? 1.0f : 0.0f};
    });
    m_Regions[static_cast<int>(UISprite::Rounded)] = RegionAt(16, kSpriteTop, kRounded, kRadius);

    constexpr int kDisc = 256;
    Supersample(m_Pixels, 96, kSpriteTop, kDisc, [](float x, float y) {
        const float d = std::hypot(x - 0.5f * kDisc, y - 0.5f * kDisc) - (0.5f * kDisc - 1.0f);
        return Rgba{1, 1, 1, d <= 0 ? 1.0f : 0.0f};
    });
    m_Regions[static_cast<int>(UISprite::Circle)] = RegionAt(96, kSpriteTop, kDisc, 0);

    Supersample(m_Pixels, 360, kSpriteTop, kDisc,
                [](float x, float y) { return CoinAt(x - 0.5f * kDisc, y - 0.5f * kDisc, 0.5f * kDisc - 1.0f); });
    m_Regions[static_cast<int>(UISprite::Coin)] = RegionAt(360, kSpriteTop, kDisc, 0);
}

UIAtlasPages& UIAtlasPages::Shared() {
    static UIAtlasPages pages;
    return pages;
}

bool UIAtlasPages::Pack(const Image& image, UISpriteRegion& out, std::string& error) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        error = "the image is empty";
        return false;
    }
    if (w > kMaxSide || h > kMaxSide) {
        error = fmt::format("the image is {} x {} pixels; the UI atlas takes at most {} a side", w, h, kMaxSide);
        return false;
    }
    // FNV-1a over the size and the pixels.
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (int v : {w, h})
        for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(v >> (8 * i)));
    for (uint8_t byte : image.pixels) mix(byte);
    if (auto it = m_Packed.find(hash); it != m_Packed.end()) {
        out = it->second;
        return true;
    }

    const int boxW = w + 2 * kMargin, boxH = h + 2 * kMargin;
    if (m_Pages.empty() || m_ShelfX + boxW > UIAtlas::kSize) {  // a new row
        m_ShelfY += m_ShelfHeight;
        m_ShelfX = 0;
        m_ShelfHeight = 0;
    }
    if (m_Pages.empty() || m_ShelfY + boxH > UIAtlas::kSize) {  // a new page
        if (static_cast<int>(m_Pages.size()) == kMaxPages) {
            error = fmt::format("the UI atlas is full ({} pages of images)", kMaxPages);
            return false;
        }
        std::vector<uint8_t> page(static_cast<size_t>(UIAtlas::kSize) * UIAtlas::kSize * 4, 0);
        for (size_t i = 0; i < page.size(); i += 4) page[i] = page[i + 1] = page[i + 2] = 255;  // clear white
        m_Pages.push_back(std::move(page));
        m_ShelfX = m_ShelfY = m_ShelfHeight = 0;
    }
    std::vector<uint8_t>& page = m_Pages.back();
    const int left = m_ShelfX + kMargin, top = m_ShelfY + kMargin;
    for (int y = -kMargin; y < h + kMargin; ++y)
        for (int x = -kMargin; x < w + kMargin; ++x) {
            const uint8_t* from = image.At(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
            uint8_t* to = &page[(static_cast<size_t>(top + y) * UIAtlas::kSize + static_cast<size_t>(left + x)) * 4];
            std::copy(from, from + 4, to);
        }
    m_ShelfX += boxW;
    m_ShelfHeight = std::max(m_ShelfHeight, boxH);

    const float size = static_cast<float>(UIAtlas::kSize);
    UISpriteRegion r;
    r.u0 = static_cast<float>(left) / size;
    r.v0 = static_cast<float>(top) / size;
    r.u1 = static_cast<float>(left + w) / size;
    r.v1 = static_cast<float>(top + h) / size;
    r.pixels = static_cast<float>(w);
    r.aspect = static_cast<float>(w) / static_cast<float>(h);
    r.page = static_cast<int>(m_Pages.size());
    m_Packed.emplace(hash, r);
    ++m_Version;
    out = r;
    return true;
}

const UISpriteRegion& UIAtlas::Region(UISprite sprite) const {
    const int index = static_cast<int>(sprite);
    return m_Regions[index >= 0 && index < 4 ? index : 0];
}

}  // namespace Engine
