#pragma once
// Repeating 2D areas: endless side-scrolling backgrounds.
//
// An area (IRectArea2D; here what a camera sees at a repeater's depth) tells each registered
// repeater, every frame, the rectangle it covered in the previous frame, the one it covers now and
// how much nearer or farther the layer has become (distanceScaleChange: 1 when the layer and the
// camera keep their distance). Rectangles are axis-aligned, in world units.
//
// BaseRectArea2D is a component link of itself (m_AssetLink, a RectArea2DAssetLink, lets
// repeaters in other scenes reach it); repeaters refer to either through IObjectLink<IRectArea2D>.
// Initialize gives every registered repeater Initialize(GetRect(repeater)); a repeater that
// registers after that is initialised as it registers. Updating gives each, in registration order,
// UpdateTransform(previous, current, scale).
//
// CameraRectArea2D initialises before its first frame and updates after all frame updates (so the
// camera has moved; late updates run in the order components came alive, so an area must come
// after whatever moves its camera late, a camera brain above all, or its layers trail the view by
// a frame), then stores the camera's position, aspect and view size: twice the
// orthographic size, or the view height at FOVDistance for a perspective camera. Its rectangle for
// a repeater spans the viewport's corners at the repeater's distance along z. The previous one is
// centred on the camera's previous x and y; a perspective camera also scales it, and the layer, by
// how the repeater's distance to the camera changed. Without a camera it does nothing.
#include "framework/infrastructure/ObjectLinks.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

#include <vector>

namespace Tovik::Framework::AreaRepeating2D {

namespace Links = Tovik::Framework::ComponentAssetLinking;

class IRepeater2D;

class IRectArea2D {
public:
    virtual ~IRectArea2D() = default;
    virtual void Initialize() = 0;
    virtual Engine::Rect GetRect(IRepeater2D& repeater) = 0;
    virtual void AddRepeater(IRepeater2D* repeater) = 0;
    virtual void RemoveRepeater(IRepeater2D* repeater) = 0;
};

class IRepeater2D {
public:
    virtual ~IRepeater2D() = default;
    virtual float CurrentPositionZ() const = 0;
    virtual float PreviousPositionZ() const = 0;
    virtual void Initialize(const Engine::Rect& currentRect) = 0;
    virtual void UpdateTransform(const Engine::Rect& previousRect, const Engine::Rect& currentRect,
                                 float distanceScaleChange) = 0;
};

class RectArea2DAssetLink;

class BaseRectArea2D : public Links::ComponentLink<BaseRectArea2D>,
                       public Links::IObjectLink<IRectArea2D>,
                       public IRectArea2D {
public:
    BaseRectArea2D* LinkedObject() const override { return const_cast<BaseRectArea2D*>(this); }
    Links::DataAssetLink<BaseRectArea2D>* LinkedDataAsset() const override;
    void AddRepeater(IRepeater2D* repeater) override;
    void RemoveRepeater(IRepeater2D* repeater) override;
    void Initialize() override;
    virtual void GetUpdateRects(IRepeater2D& repeater, Engine::Rect& previousRect, Engine::Rect& currentRect,
                                float& distanceScaleChange) = 0;

    const std::vector<IRepeater2D*>& Repeaters() const { return m_Repeaters; }
    bool IsInitialized() const { return m_Initialized; }

    Engine::Ref<RectArea2DAssetLink> m_AssetLink;

    static void RegisterFields(Engine::FieldList<BaseRectArea2D>& f);

protected:
    // Gives every registered repeater its rectangles.
    void UpdateRepeaters();

    std::vector<IRepeater2D*> m_Repeaters;
    bool m_Initialized = false;
};

// The asset through which repeaters in other scenes reach an area.
class RectArea2DAssetLink final : public Links::DataAssetLink<BaseRectArea2D>, public Links::IObjectLink<IRectArea2D> {
public:
    BaseRectArea2D* LinkedObject() const override { return DataAssetLink::LinkedObject(); }
};

class CameraRectArea2D : public BaseRectArea2D {
public:
    static constexpr float FOVDistance = 10.0f;

    Engine::Rect GetRect(IRepeater2D& repeater) override;
    void GetUpdateRects(IRepeater2D& repeater, Engine::Rect& previousRect, Engine::Rect& currentRect,
                        float& distanceScaleChange) override;

    Engine::Ref<Engine::Camera> m_Camera;

    static void RegisterFields(Engine::FieldList<CameraRectArea2D>& f) { f.Add("m_Camera", &CameraRectArea2D::m_Camera); }

protected:
    void OnStart() override;
    void OnLateFrame() override;

    Engine::Vector3 m_PrevCameraPosition;
    float m_PrevCameraAspect = 1;
    float m_PrevCameraSize = 0;

private:
    void StoreCameraValues(const Engine::Camera& camera);
};

}  // namespace Tovik::Framework::AreaRepeating2D
