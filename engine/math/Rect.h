#pragma once
// Rect: an axis-aligned rectangle by its corner (x, y), width and height. Stored as [x, y, w, h].
#include "engine/math/Vector.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    Vector2 Size() const { return Vector2(width, height); }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    bool operator==(const Rect&) const = default;
};

}  // namespace Engine
