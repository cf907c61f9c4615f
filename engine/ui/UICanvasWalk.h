#pragma once
// UICanvasWalk: one pass over a root canvas's tree, shared by the renderer and the event system:
// it lays every UI transform out (parents first) and lists the graphics in drawing order with
// the canvas-group alpha and pointer blocking in force for each, and the rectangle masks that
// clip them. The lists are reused between walks, so a walk allocates nothing in steady state.
#include <vector>

namespace Engine {

class Canvas;
class SceneObject;
class UIGraphic;
class UIOutline;
class UITransform;

struct UIDrawItem {
    UIGraphic* graphic;
    const UITransform* transform;
    const UIOutline* outline;  // the object's enabled outline, or null
    float groupAlpha;
    bool blocksRaycasts;
    int clip;  // index into clips of the innermost mask above, or -1
};

struct UIClipItem {
    const UITransform* mask;
    int parent;  // the mask above it, or -1
};

class UICanvasWalk {
public:
    void Collect(const Canvas& root);

    std::vector<UIDrawItem> items;
    std::vector<UIClipItem> clips;

private:
    void Visit(const SceneObject& object, const UITransform* parentUI, float alpha, bool blocks, int clip);
};

}  // namespace Engine
