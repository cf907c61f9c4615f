#pragma once
// UIComponent: the minimal base of UI behaviours. IsActivated: its scene object is active in the
// hierarchy. UpdateUI does nothing (for subclasses to redraw). GetRect: the UI transform's
// rectangle, or, without one, a rectangle of no size at the object's world x and y.
// Activate / Deactivate set its scene object active or inactive.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace Tovik::Framework::UI {

class UIComponent : public Engine::Component {
public:
    virtual bool IsActivated() const;
    virtual void UpdateUI() {}
    virtual Engine::Rect GetRect() const;
    virtual void Activate();
    virtual void Deactivate();
};

}  // namespace Tovik::Framework::UI
