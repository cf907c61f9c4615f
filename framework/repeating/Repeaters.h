#pragma once
// Repeaters of a 2D area (RectArea2D.h) and the tiles they lay out.
//
// Both repeaters find their area through m_RectArea (an area component or its asset link) and
// register with it before their first frame, or when enabled once the link resolves; disabling
// unregisters them.
//
// TileRepeater2D keeps a row of copies of m_FirstTile (the template and the row's first tile),
// left to right under m_TilesParent, spanning the area: each frame, tiles that fell off one end
// move to the other, a row wholly off the area is laid out again where the area is, and when the
// row is still short one new copy is added at each end that needs it (so a wide area is covered
// over a few frames). A layer marked m_IsInfiniteDistant also follows the area's moves (and is
// scaled with its distance), as a far layer does. Without a first tile it does nothing.
// InfiniteDistanceObject2D (a sun, a moon) keeps its place in the view.
//
// ObjectTile2D: a tile at its transform's world position, of m_HorizontalLength by
// m_VerticalLength. RendererTile2D: a tile the size of its mesh renderer's world bounds, placed by
// their centre.
#include "framework/events/InterfaceRef.h"
#include "framework/repeating/RectArea2D.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Tovik::Framework::AreaRepeating2D {

class ITile2D {
public:
    virtual ~ITile2D() = default;
    virtual Engine::SceneObject& OwnedSceneObject() const = 0;
    virtual Engine::Vector3 Position() const = 0;
    virtual void SetPosition(const Engine::Vector3& position) = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
};

using RectAreaLink = GenericEventSystem::InterfaceRef<Links::IObjectLink<IRectArea2D>>;

// The registration both repeaters share.
class Repeater2DComponent : public Engine::Component, public IRepeater2D {
public:
    // The area the link resolves to, or none.
    IRectArea2D* RectArea() const;
    bool IsAddedToRect() const { return m_IsAddedToRect; }

    RectAreaLink m_RectArea;

    static void RegisterFields(Engine::FieldList<Repeater2DComponent>& f) {
        f.Add("m_RectArea", &Repeater2DComponent::m_RectArea);
    }

protected:
    void OnStart() override { Register(); }
    void OnEnable() override { Register(); }
    void OnDisable() override;

    bool m_IsAddedToRect = false;

private:
    void Register();
};

class TileRepeater2D : public Repeater2DComponent {
public:
    float CurrentPositionZ() const override;
    float PreviousPositionZ() const override { return CurrentPositionZ(); }
    void Initialize(const Engine::Rect& currentRect) override;
    void UpdateTransform(const Engine::Rect& previousRect, const Engine::Rect& currentRect,
                         float distanceScaleChange) override;

    // The row, left to right.
    const std::vector<ITile2D*>& Tiles() const { return m_Tiles; }

    GenericEventSystem::InterfaceRef<ITile2D> m_FirstTile;
    bool m_IsInfiniteDistant = false;
    Engine::Ref<Engine::Transform> m_TilesParent;

    static void RegisterFields(Engine::FieldList<TileRepeater2D>& f) {
        f.Add("m_FirstTile", &TileRepeater2D::m_FirstTile)
            .Add("m_IsInfiniteDistant", &TileRepeater2D::m_IsInfiniteDistant)
            .Add("m_TilesParent", &TileRepeater2D::m_TilesParent);
    }

protected:
    std::vector<ITile2D*> m_Tiles;

private:
    void LayOut(const Engine::Vector2& from);
    void Append(ITile2D& tile);
    void Prepend(ITile2D& tile);
    void FitRight(const Engine::Rect& area);
    void FitLeft(const Engine::Rect& area);
    ITile2D* MakeTile();
    // Drops tiles whose objects are gone.
    void ForgetDestroyedTiles();
    std::vector<Engine::Ref<Engine::Component>> m_TileObjects;  // beside m_Tiles, to see them go
};

class InfiniteDistanceObject2D : public Repeater2DComponent {
public:
    float CurrentPositionZ() const override;
    float PreviousPositionZ() const override { return m_PreviousPosition.z; }
    void Initialize(const Engine::Rect& currentRect) override;
    void UpdateTransform(const Engine::Rect& previousRect, const Engine::Rect& currentRect,
                         float distanceScaleChange) override;

protected:
    Engine::Vector3 m_PreviousPosition;
};

class ObjectTile2D : public Engine::Component, public ITile2D {
public:
    Engine::SceneObject& OwnedSceneObject() const override { return GetSceneObject(); }
    Engine::Vector3 Position() const override;
    void SetPosition(const Engine::Vector3& position) override;
    float Width() const override { return m_HorizontalLength; }
    float Height() const override { return m_VerticalLength; }

    float m_HorizontalLength = 1;
    float m_VerticalLength = 1;

    static void RegisterFields(Engine::FieldList<ObjectTile2D>& f) {
        f.Add("m_HorizontalLength", &ObjectTile2D::m_HorizontalLength)
            .Add("m_VerticalLength", &ObjectTile2D::m_VerticalLength);
    }
};

class RendererTile2D : public Engine::Component, public ITile2D {
public:
    Engine::SceneObject& OwnedSceneObject() const override { return GetSceneObject(); }
    Engine::Vector3 Position() const override;
    void SetPosition(const Engine::Vector3& position) override;
    float Width() const override;
    float Height() const override;

protected:
    void OnCreate() override { m_RendererTile = GetComponent<Engine::MeshRenderer>(); }

    Engine::Ref<Engine::MeshRenderer> m_RendererTile;
};

}  // namespace Tovik::Framework::AreaRepeating2D
