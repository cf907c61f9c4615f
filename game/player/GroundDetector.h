#pragma once
// GroundDetector: the character's ground test. It sits on its own scene object, whose position is
// the centre of the test, owns the sphere trigger volume there and tells its subscribers each time
// a ground collider (one on a layer of m_GroundLayer) enters or leaves that volume.
//
// The scene object needs a kinematic Rigidbody as well, or the static ground never pairs with the
// trigger (static against static reports nothing).
#include "framework/events/TypedCallable.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
class SphereCollider;
}  // namespace Engine

namespace Tovik::Sarvo::PlayerControlling {

// The subscribers of GroundDetector::OnGroundTrigger, a list of callables taking one bool that are
// called in the order added. The same callable may be added twice; Remove takes out its last
// occurrence (equal: same target and method). A subscriber removed while the list is being called
// is not called afterwards in that call; one added then is called from the next call on. Calling
// allocates nothing.
class GroundTriggerCallbacks {
public:
    using Callback = Framework::GenericEventSystem::TypedCallable<bool>;

    void Add(const Callback& callback);
    void Remove(const Callback& callback);
    void Invoke(bool isEnteredGround);
    size_t Count() const;

private:
    std::vector<Callback> m_Callbacks;
    int m_Invoking = 0;
    bool m_HasRemoved = false;  // entries emptied during a call, erased when the outer call ends
};

class GroundDetector final : public Engine::Component {
public:
    // True when the collider's scene object is on a layer whose bit is set in m_GroundLayer.
    bool IsGround(const Engine::Collider& incoming) const;

    int GroundLayer() const { return m_GroundLayer; }
    Engine::SphereCollider* Area() const { return m_Area.Get(); }

    // Called with true when a ground collider enters the volume, false when one leaves.
    GroundTriggerCallbacks OnGroundTrigger;

    static void RegisterFields(Engine::FieldList<GroundDetector>& f) {
        f.Add("m_GroundLayer", &GroundDetector::m_GroundLayer);
    }

protected:
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    int m_GroundLayer = 0;  // layer mask: bit n set = layer n is ground
    Engine::Ref<Engine::SphereCollider> m_Area;
};

}  // namespace Tovik::Sarvo::PlayerControlling
