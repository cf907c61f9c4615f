#pragma once
// What colour and fade tweens drive: anything with one colour (UI graphics, 3D text labels,
// renderers that opt in).
#include "engine/math/Color.h"

namespace Engine {

class IColorTweenTarget {
public:
    virtual ~IColorTweenTarget() = default;
    virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(const Color& color) = 0;
};

}  // namespace Engine
