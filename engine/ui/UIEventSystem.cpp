/*
 * Keeps a state record per pointer id and turns down, move and up into handler calls: Raycast
 * finds the hit object, FindHandler climbs from it to a target, and Execute calls the matching
 * components there. Handlers may destroy objects or send further pointer events, so targets are
 * kept as Ref between events, and records are looked up again after calls that may have moved
 * them. All live systems sit in one list, which Current() searches.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UITransform.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<UIEventSystem*>& Systems() {
    // Allocated once and never freed, so a system destroyed while the program exits can still
    // remove itself.
    static auto* list = new std::vector<UIEventSystem*>();
    return *list;
}

template <class H>
bool HasHandler(const SceneObject& object) {
    for (Component* c : object.GetComponents())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    return false;
}

// The first object from `start` upwards with an active and enabled handler of type H.
template <class H>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->GetParent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls f on every active and enabled H of the object. By index: a handler may add components.
template <class H, class F>
void Execute(SceneObject* object, F f) {
    if (!object || !object->IsActiveInHierarchy()) return;
    const std::vector<Component*>& components = object->GetComponents();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<H*>(c)) f(*handler);
    }
}

bool Inside(const UITransform& ui, const Vector2& screen, const Camera* camera) {
    Vector2 local;
    return ui.ScreenPointToLocalPoint(screen, camera, local) && ui.GetRect().Contains(local);
}

}  // namespace

UIEventSystem::UIEventSystem(World& world) : m_World(world) {
    m_World.AddSystem(*this, Order);
    Systems().push_back(this);
}

UIEventSystem::~UIEventSystem() {
    m_World.RemoveSystem(*this);
    std::erase(Systems(), this);
}

UIEventSystem* UIEventSystem::Current() {
    const World* world = World::TryCurrent();
    const std::vector<UIEventSystem*>& systems = Systems();
    // Newest first; without a current world, the newest system of any world is returned.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
        if (!world || &(*it)->m_World == world) return *it;
    return nullptr;
}

void UIEventSystem::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }

SceneObject* UIEventSystem::Raycast(const Vector2& screen) {
    Canvas::RootCanvasesInDrawOrder(m_World, m_Canvases);
    for (auto canvas = m_Canvases.rbegin(); canvas != m_Canvases.rend(); ++canvas) {
        const Camera* camera = (*canvas)->GetEventCamera();
        // Only an overlay canvas can be hit-tested without a camera.
        if ((*canvas)->EffectiveRenderMode() != CanvasRenderMode::ScreenSpaceOverlay && !camera) continue;
        // Walking lays the canvas out again, so the test uses the rectangles as they are now. The
        // lists hold one canvas at a time.
        m_Walk.Collect(**canvas);
        for (auto item = m_Walk.items.rbegin(); item != m_Walk.items.rend(); ++item) {
            if (!item->graphic->IsRaycastTarget() || !item->blocksRaycasts) continue;
            if (!Inside(*item->transform, screen, camera)) continue;
            bool clipped = false;
            // Follows the masks from the innermost outwards until one does not contain the point
            // or -1 ends the chain.
            for (int c = item->clip; c >= 0 && !clipped; c = m_Walk.clips[static_cast<size_t>(c)].parent)
                clipped = !Inside(*m_Walk.clips[static_cast<size_t>(c)].mask, screen, camera);
            if (!clipped) return &item->graphic->GetSceneObject();
        }
    }
    return nullptr;
}

// An unknown id gets a new record, and records are never removed. Adding one may move the others,
// so a reference from an earlier call must not be used after code that can reach Find with a new
// id.
UIEventSystem::Pointer& UIEventSystem::Find(int pointerId) {
    for (Pointer& p : m_Pointers)
        if (p.id == pointerId) return p;
    m_Pointers.push_back({});
    m_Pointers.back().id = pointerId;
    return m_Pointers.back();
}

PointerEventData UIEventSystem::Data(const Pointer& p, const Vector2& delta, SceneObject* hit) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.pointerCurrentRaycast = hit;
    d.pointerPress = p.press.Get();
    d.pointerDrag = p.drag.Get();
    d.dragging = p.dragging;
    d.eligibleForClick = p.eligibleForClick;
    return d;
}

void UIEventSystem::PointerDown(const Vector2& position, int pointerId) {
    if (Find(pointerId).down) PointerUp(Find(pointerId).position, pointerId);  // its up was missed
    // Looked up only now, since the PointerUp above runs handlers that may have grown m_Pointers.
    Pointer& p = Find(pointerId);
    // Clears the hit, targets and flags of the previous press; the id is reset too and has to be
    // set again.
    p = Pointer{};
    p.id = pointerId;
    p.down = true;
    p.position = p.pressPosition = position;
    SceneObject* hit = Raycast(position);
    p.hit = hit;

    SceneObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) {
        // Stored before Data, which copies the press target into the event.
        p.press = press;
        PointerEventData d = Data(p, Vector2::Zero(), hit);
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    } else {
        press = FindHandler<IPointerClickHandler>(hit);
        p.press = press;
    }
    Pointer& after = Find(pointerId);  // handlers may have sent other pointers' events
    after.eligibleForClick = press != nullptr;
    after.drag = FindHandler<IDragHandler>(hit);
    if (SceneObject* drag = after.drag.Get()) {
        PointerEventData d = Data(after, Vector2::Zero(), hit);
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void UIEventSystem::PointerMove(const Vector2& position, int pointerId) {
    Pointer* p = &Find(pointerId);
    if (!p->down) return;  // hovering is not tracked
    const Vector2 delta = position - p->position;
    p->position = position;
    SceneObject* hit = Raycast(position);
    p->hit = hit;
    // Climbing from the hit lets the pointer slide between children of one button, say from its
    // label to its image, without losing the click.
    if (p->eligibleForClick && FindHandler<IPointerClickHandler>(hit) != p->press.Get()) p->eligibleForClick = false;

    SceneObject* drag = p->drag.Get();
    if (!drag) return;
    // With a threshold of 5, a press at (100, 100) moved to (103, 104) is exactly 5 away and
    // begins the drag.
    if (!p->dragging && Vector2::Distance(position, p->pressPosition) >= m_DragThreshold) {
        PointerEventData d = Data(*p, delta, hit);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        p = &Find(pointerId);
        // Set after the call, so OnBeginDrag still sees dragging as false, while the OnDrag sent
        // below in the same move sees true.
        p->dragging = true;
        SceneObject* press = p->press.Get();
        // An object that is both press and drag target keeps its press and gets OnPointerUp at the
        // release instead.
        if (press && press != drag) {
            PointerEventData up = Data(*p, delta, hit);
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            p = &Find(pointerId);
            p->press.Reset();
            p->eligibleForClick = false;
        }
    }
    // Fetched again, as the handlers just called may have destroyed the drag target.
    if (p->dragging && (drag = p->drag.Get())) {
        PointerEventData d = Data(*p, delta, hit);
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void UIEventSystem::PointerUp(const Vector2& position, int pointerId) {
    Pointer& p = Find(pointerId);
    // An up without a matching down sends nothing.
    if (!p.down) return;
    const Vector2 delta = position - p.position;
    p.position = position;
    SceneObject* hit = Raycast(position);
    p.hit = hit;
    // The pointer's state is copied and cleared first, so handlers see the press as over.
    const Pointer released = p;
    p = Pointer{};
    p.id = pointerId;

    const PointerEventData d = Data(released, delta, hit);
    SceneObject* press = released.press.Get();
    if (press) {
        // Handlers take the data by reference, so each event gets its own copy and changes made in
        // one do not reach the next.
        PointerEventData up = d;
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
        // The flag dates from the last move, and the release may be elsewhere, so the new hit is
        // checked too.
        if (released.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press) {
            PointerEventData click = d;
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(click); });
        }
    }
    if (SceneObject* drag = released.drag.Get(); drag && released.dragging) {
        PointerEventData end = d;
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(end); });
    }
}

// PointerMove refreshes the hit, so the answer follows the pointer during a press. An id without a
// record reads as false and, unlike in Find, gets none.
bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    for (const Pointer& p : m_Pointers)
        if (p.id == pointerId) return p.down && p.hit;
    return false;
}

void UIEventSystem::BackKey() {
    // Set before the handlers run, so code they call that polls the flag already sees it.
    m_BackKeyPressed = true;
    // Gathered first: a handler may change the tree it is found in.
    m_BackHandlers.clear();
    m_World.ForEachSceneObject([this](SceneObject& o) {
        if (!o.IsActiveInHierarchy()) return;
        for (Component* c : o.GetComponents())
            if (c->IsActiveAndEnabled() && dynamic_cast<IBackKeyHandler*>(c)) m_BackHandlers.emplace_back(c);
    });
    for (size_t i = 0; i < m_BackHandlers.size(); ++i) {
        // Checked again at its turn, so a component that an earlier handler destroyed or disabled
        // is skipped.
        Component* c = m_BackHandlers[i].Get();
        if (c && c->IsActiveAndEnabled())
            if (auto* handler = dynamic_cast<IBackKeyHandler*>(c)) handler->OnBackKey();
    }
    BackKeyPressed.Raise();
}

void UIEventSystem::OnEndOfFrame() { m_BackKeyPressed = false; }

}  // namespace Engine
