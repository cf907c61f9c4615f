/*
 * Keeps background layers filling the rectangle an area reports, either with a row of tiles or
 * with one object that follows the view. The components register with the area, which then
 * initialises them and calls them on every update. The row is ordered from left to right; tiles
 * that leave one side are moved to the other, and copies are made only when none can be moved.
 * Tiles are reached through an interface, so a position may mean the transform or the centre of
 * the rendered bounds.
 */
#include "framework/repeating/Repeaters.h"

#include "framework/utilities/ObjectPool.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Tovik::Framework::AreaRepeating2D {

// ---- registration ---------------------------------------------------------------------------------

IRectArea2D* Repeater2DComponent::RectArea() const {
    const Links::IObjectLink<IRectArea2D>* link = m_RectArea.Get();
    return link ? link->LinkedObject() : nullptr;
}

// Before the first frame and when enabled alike: once, and only when the link reaches an area.
void Repeater2DComponent::Register() {
    // The flag is set before the area is called, and it prevents a second entry in the area's
    // list, which does not check for duplicates itself.
    if (m_IsAddedToRect || !m_RectArea) return;
    if (IRectArea2D* area = RectArea()) {
        m_IsAddedToRect = true;
        area->AddRepeater(this);
    }
}

// Clearing the flag lets the next enable register again. Removal is harmless if the area never
// held this repeater.
void Repeater2DComponent::OnDisable() {
    m_IsAddedToRect = false;
    if (IRectArea2D* area = RectArea()) area->RemoveRepeater(this);
}

// ---- the tile row ---------------------------------------------------------------------------------

float TileRepeater2D::CurrentPositionZ() const {
    const ITile2D* first = m_FirstTile.Get();
    return first ? first->Position().z : 0.0f;
}

void TileRepeater2D::Initialize(const Engine::Rect& currentRect) {
    ITile2D* first = m_FirstTile.Get();
    if (!first) return;
    ForgetDestroyedTiles();
    if (m_Tiles.empty()) {
        // A row made before (registered again after being disabled) is kept, not made twice.
        m_Tiles.assign(1, first);
        // A weak reference is kept beside each raw tile pointer, at the same index, to tell when
        // the tile is destroyed. Every change to one vector must be made to the other.
        m_TileObjects.assign(1, Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(first)));
        Engine::Transform* parent = m_TilesParent.Get();
        first->OwnedSceneObject().SetParent(parent ? &parent->GetSceneObject() : nullptr, true);
    }
    FitRight(currentRect);
    FitLeft(currentRect);
}

// Tiles of an ordinary layer stay where they are in the world and are only recycled at the ends.
// An infinitely distant layer is first moved along with the view.
void TileRepeater2D::UpdateTransform(const Engine::Rect& previousRect, const Engine::Rect& currentRect,
                                     float distanceScaleChange) {
    if (!m_FirstTile.Get()) return;
    // Must come before any tile is used, since the raw pointers of destroyed tiles would dangle.
    ForgetDestroyedTiles();
    if (m_Tiles.empty()) return;
    const Engine::Vector2 previousCentre = previousRect.Center();
    const Engine::Vector2 currentCentre = currentRect.Center();
    const bool rescaled = distanceScaleChange != 1;
    // The threshold is on the squared distance, so shifts of the centre below about 0.00001 units
    // are ignored unless the scale changed.
    if (m_IsInfiniteDistant && (rescaled || Engine::Vector2(currentCentre - previousCentre).SqrMagnitude() >= 1e-10f)) {
        const Engine::Vector3 first = m_Tiles.front()->Position();
        // The first tile keeps its offset from the view centre. With the tile at -10 and the
        // centre moving from 0 to 3, the row starts at -7; with a scale of 2 the offset becomes
        // -20 and the row starts at -17.
        Engine::Vector2 offset = Engine::Vector2(first.x, first.y) - previousCentre;
        if (rescaled) {
            // Scaling comes before LayOut, which reads the width to space the tiles; in the
            // reverse order the row would be spaced for the old size.
            for (ITile2D* tile : m_Tiles) {
                Engine::Transform& t = tile->OwnedSceneObject().GetTransform();
                t.SetLocalScale(t.GetLocalScale() * distanceScaleChange);
            }
            offset = offset * distanceScaleChange;
        }
        LayOut(currentCentre + offset);
    }
    FitRight(currentRect);
    FitLeft(currentRect);
}

// Takes the centre of the first tile and spaces the rest by that tile's width, so the tiles are
// expected to be equally wide. From -7 with width 10 the centres are -7, 3 and 13.
void TileRepeater2D::LayOut(const Engine::Vector2& from) {
    const float width = m_Tiles.front()->Width();
    const float z = m_Tiles.front()->Position().z;
    for (size_t k = 0; k < m_Tiles.size(); ++k)
        m_Tiles[k]->SetPosition(Engine::Vector3(from.x + static_cast<float>(k) * width, from.y, z));
}

// Needs at least one tile in the row, and the new one must not be in it already, because its place
// is worked out from the current last tile.
void TileRepeater2D::Append(ITile2D& tile) {
    const ITile2D& last = *m_Tiles.back();
    const Engine::Vector3 at = last.Position();
    tile.SetPosition(Engine::Vector3(at.x + last.Width(), at.y, at.z));
    m_Tiles.push_back(&tile);
    m_TileObjects.emplace_back(dynamic_cast<Engine::Component*>(&tile));
}

void TileRepeater2D::Prepend(ITile2D& tile) {
    const ITile2D& first = *m_Tiles.front();
    const Engine::Vector3 at = first.Position();
    tile.SetPosition(Engine::Vector3(at.x - first.Width(), at.y, at.z));
    m_Tiles.insert(m_Tiles.begin(), &tile);
    m_TileObjects.emplace(m_TileObjects.begin(), dynamic_cast<Engine::Component*>(&tile));
}

// Covers the right side in three steps: jump the whole row if it lies entirely to the left, then
// move hidden tiles from the left end, then add a copy if there is still a gap. At most one copy
// is made per call, so a wide gap closes over several calls.
void TileRepeater2D::FitRight(const Engine::Rect& area) {
    auto first = [this] { return m_Tiles.front()->Position(); };
    auto rightEdge = [this] { return m_Tiles.back()->Position().x + m_Tiles.back()->Width() / 2; };
    float half = m_Tiles.back()->Width() / 2;
    float right = rightEdge();
    if (area.x > right) {
        const float width = m_Tiles.back()->Width();
        const Engine::Vector3 at = first();
        // Moves by whole widths, so the pattern keeps its phase. With width 10, the first centre
        // at 5 and the area starting at 100, ceil((100 - 10) / 10) = 9 widths put the centre at 95
        // and its right edge at 100. The width is a divisor and must be above zero.
        LayOut(Engine::Vector2(at.x + width * std::ceil((area.x - (at.x + half)) / width), at.y));
        right = rightEdge();
    }
    if (right >= area.XMax()) return;
    // A tile is moved only when it is entirely left of the area, and the last remaining tile is
    // never taken, since Append needs a neighbour to place it against.
    while (m_Tiles.size() > 1 && first().x + half < area.x && right < area.XMax()) {
        ITile2D* moved = m_Tiles.front();
        m_Tiles.erase(m_Tiles.begin());
        m_TileObjects.erase(m_TileObjects.begin());
        Append(*moved);
        half = m_Tiles.back()->Width() / 2;
        right = rightEdge();
    }
    if (right < area.XMax())
        if (ITile2D* made = MakeTile()) Append(*made);
}

// Mirrors FitRight for the left side, and likewise makes at most one copy per call.
void TileRepeater2D::FitLeft(const Engine::Rect& area) {
    auto last = [this] { return m_Tiles.back()->Position(); };
    auto leftEdge = [this] { return m_Tiles.front()->Position().x - m_Tiles.front()->Width() / 2; };
    float half = m_Tiles.front()->Width() / 2;
    float left = leftEdge();
    if (area.XMax() < left) {
        const float width = m_Tiles.front()->Width();
        const Engine::Vector3 at = m_Tiles.front()->Position();
        // Brings the row's left edge to the area's left edge or just beyond it. With width 10, a
        // left edge at 100 and the area starting at 0, the row moves 10 widths back.
        LayOut(Engine::Vector2(at.x - width * std::ceil((left - area.x) / width), at.y));
        // After the jump the left side is covered, so only the right side can still have a gap.
        FitRight(area);
        return;
    }
    if (left <= area.x) return;
    while (m_Tiles.size() > 1 && last().x - half > area.XMax() && left > area.x) {
        ITile2D* moved = m_Tiles.back();
        m_Tiles.pop_back();
        m_TileObjects.pop_back();
        Prepend(*moved);
        half = m_Tiles.front()->Width() / 2;
        left = leftEdge();
    }
    if (left > area.x)
        if (ITile2D* made = MakeTile()) Prepend(*made);
}

// Copies the first tile, whatever its place in the row, and puts the copy under the same parent.
// The copy is not in the row yet; the caller positions and adds it. Returns null when the first
// tile is gone or is not a component.
ITile2D* TileRepeater2D::MakeTile() {
    auto* original = dynamic_cast<Engine::Component*>(m_FirstTile.Get());
    if (!original) return nullptr;
    Engine::Component* copy = Collections::Detail::CopyEngineObject(*original, true);
    Engine::Transform* parent = m_TilesParent.Get();
    copy->GetSceneObject().SetParent(parent ? &parent->GetSceneObject() : nullptr, true);
    return dynamic_cast<ITile2D*>(copy);
}

// Runs backwards so that erasing an entry does not shift the ones still to be checked.
void TileRepeater2D::ForgetDestroyedTiles() {
    for (size_t i = m_Tiles.size(); i-- > 0;)
        if (!m_TileObjects[i]) {
            m_Tiles.erase(m_Tiles.begin() + static_cast<std::ptrdiff_t>(i));
            m_TileObjects.erase(m_TileObjects.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// ---- the object at infinite distance --------------------------------------------------------------

float InfiniteDistanceObject2D::CurrentPositionZ() const { return GetTransform().GetPosition().z; }

// The rectangle is not needed: only the starting position is remembered, as the base for the first
// update's offset.
void InfiniteDistanceObject2D::Initialize(const Engine::Rect&) { m_PreviousPosition = GetTransform().GetPosition(); }

void InfiniteDistanceObject2D::UpdateTransform(const Engine::Rect& previousRect, const Engine::Rect& currentRect,
                                               float distanceScaleChange) {
    Engine::Transform& t = GetTransform();
    const Engine::Vector2 stored(m_PreviousPosition.x, m_PreviousPosition.y);
    // Keeps the offset from the view centre, scaled. Stored at 5 with the centre going from 2 to
    // 4, the object lands at 7, or at 10 with a scale of 2. The stored position is used, so x and
    // y changes made elsewhere since the last update are overwritten, while z is kept.
    const Engine::Vector2 at = currentRect.Center() + (stored - previousRect.Center()) * distanceScaleChange;
    t.SetPosition(Engine::Vector3(at.x, at.y, t.GetPosition().z));
    if (distanceScaleChange != 1) t.SetLocalScale(t.GetLocalScale() * distanceScaleChange);
    m_PreviousPosition = t.GetPosition();
}

// ---- tiles ----------------------------------------------------------------------------------------

Engine::Vector3 ObjectTile2D::Position() const { return GetTransform().GetPosition(); }

void ObjectTile2D::SetPosition(const Engine::Vector3& position) { GetTransform().SetPosition(position); }

// Reports the centre of the rendered bounds, which may differ from the transform's position when
// the mesh is off its pivot.
Engine::Vector3 RendererTile2D::Position() const {
    const Engine::MeshRenderer* renderer = m_RendererTile.Get();
    return renderer ? renderer->WorldBounds().center : GetTransform().GetPosition();
}

void RendererTile2D::SetPosition(const Engine::Vector3& position) {
    Engine::Transform& t = GetTransform();
    // Moves by the difference, so that the bounds' centre, not the pivot, reaches the target. With
    // the pivot at 0, the centre at 3 and a target of 10, the pivot goes to 7.
    t.SetPosition(t.GetPosition() + (position - Position()));
}

// World bounds include the scale, so the width follows a rescaled layer. Without a renderer it is
// zero.
float RendererTile2D::Width() const {
    const Engine::MeshRenderer* renderer = m_RendererTile.Get();
    return renderer ? renderer->WorldBounds().Size().x : 0.0f;
}

float RendererTile2D::Height() const {
    const Engine::MeshRenderer* renderer = m_RendererTile.Get();
    return renderer ? renderer->WorldBounds().Size().y : 0.0f;
}

}  // namespace Tovik::Framework::AreaRepeating2D
