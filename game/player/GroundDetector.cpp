/*
 * Filters trigger contacts by layer and passes them to a list of subscribers. The list may shrink
 * during a call: Remove then empties a slot instead of erasing it, and Invoke clears such slots
 * once no call is running. No count of overlaps is kept, so leaving one ground collider sends
 * false even while another is still inside the volume.
 */
#include "game/player/GroundDetector.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Tovik::Sarvo::PlayerControlling {

void GroundTriggerCallbacks::Add(const Callback& callback) { m_Callbacks.push_back(callback); }

void GroundTriggerCallbacks::Remove(const Callback& callback) {
    for (size_t i = m_Callbacks.size(); i-- > 0;) {
        if (m_Callbacks[i].IsEmpty() || !(m_Callbacks[i] == callback)) continue;
        if (m_Invoking > 0) {
            // Erasing would shift the entries the running call still walks.
            m_Callbacks[i] = Callback();
            m_HasRemoved = true;
        } else {
            m_Callbacks.erase(m_Callbacks.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void GroundTriggerCallbacks::Invoke(bool isEnteredGround) {
    ++m_Invoking;
    const size_t count = m_Callbacks.size();  // later additions wait for the next call
    for (size_t i = 0; i < count; ++i) {
        const Callback& callback = m_Callbacks[i];
        if (!callback.IsEmpty()) callback(isEnteredGround);
    }
    // Calls can nest: an inner one ends with m_Invoking at 1 and leaves the slots alone, as the
    // outer loop still walks them by index.
    if (--m_Invoking == 0 && m_HasRemoved) {
        std::erase_if(m_Callbacks, [](const Callback& c) { return c.IsEmpty(); });
        m_HasRemoved = false;
    }
}

size_t GroundTriggerCallbacks::Count() const {
    return static_cast<size_t>(std::count_if(m_Callbacks.begin(), m_Callbacks.end(),
                                             [](const Callback& c) { return !c.IsEmpty(); }));
}

bool GroundDetector::IsGround(const Engine::Collider& incoming) const {
    const int layer = incoming.GetSceneObject().GetLayer();
    // Shifting a 32-bit value by a negative count or by more than 31 is undefined, so such layers
    // are refused first.
    if (layer < 0 || layer > 31) return false;
    // With mask 264 (bits 3 and 8), layer 3 gives 33, whose low bit is 1, so it is ground; layer 4
    // gives 16, whose low bit is 0.
    return ((static_cast<uint32_t>(m_GroundLayer) >> layer) & 1u) != 0;
}

void GroundDetector::OnCreate() { m_Area = GetComponent<Engine::SphereCollider>(); }

void GroundDetector::OnTriggerEnter(Engine::Collider& other) {
    if (IsGround(other)) OnGroundTrigger.Invoke(true);
}

void GroundDetector::OnTriggerExit(Engine::Collider& other) {
    if (IsGround(other)) OnGroundTrigger.Invoke(false);
}

}  // namespace Tovik::Sarvo::PlayerControlling
