#pragma once
// The sprites a UI image draws with: the ones made in code (UIAtlas.h) by name, and where any
// sprite lies in the atlas.
namespace Engine {

enum class UISprite { Solid = 0, Rounded = 1, Circle = 2, Coin = 3 };

struct UISpriteRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates 0..1 (v0 the top row)
    float border = 0;                      // nine-slice border, in the sprite's pixels (0: none)
    float pixels = 0;                      // the sprite's width in pixels
    float aspect = 1;                      // width / height
    int page = 0;                          // the atlas page (texture array layer)
};

}  // namespace Engine
