#pragma once
// UIRectMask: clips the graphics below its object to its UITransform's rectangle, for drawing
// (a scissor rectangle: the screen bounds of the rectangle) and for pointer hits (a point outside
// the rectangle reaches nothing below it). A scroll view's viewport carries one. Masks nest: the
// clip is the intersection of every mask above.
#include "engine/core/Component.h"

namespace Engine {

class UIRectMask final : public Component {
public:
    UIRectMask() = default;
};

}  // namespace Engine
