#pragma once
// RenderRegistry: the live (active and enabled) renderables, cameras, lights and rig parts of
// every world, kept up to date by the components' OnEnable and OnDisable, so that the renderer
// and Camera::Main() never walk the scene tree. Entries carry no world: readers compare
// component.GetWorld() with the world they serve.
//
// Order: cameras, lights, render settings and virtual cameras keep the order in which they were
// enabled (Camera::Main() takes the first); mesh renderers, particle systems and text labels are
// unordered (the renderer sorts what it draws). Adding and removing cost O(1) (O(n) for the
// ordered lists, which stay short) and allocate only while a list grows past its largest size.
#include <cstddef>
#include <vector>

namespace Engine {

class Camera;
class CameraBrain;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class TextLabel3D;
class VirtualCamera;

// A list of T* where each T keeps its own index in `m_RegistryIndex` (-1 when not listed).
template <class T, bool Ordered>
class RegistryList {
public:
    void Add(T& item) {
        if (item.m_RegistryIndex >= 0) return;
        item.m_RegistryIndex = static_cast<int>(m_Items.size());
        m_Items.push_back(&item);
    }
    void Remove(T& item) {
        const int index = item.m_RegistryIndex;
        if (index < 0 || index >= static_cast<int>(m_Items.size()) || m_Items[static_cast<std::size_t>(index)] != &item) return;
        if constexpr (Ordered) {
            m_Items.erase(m_Items.begin() + index);
            for (std::size_t i = static_cast<std::size_t>(index); i < m_Items.size(); ++i) m_Items[i]->m_RegistryIndex = static_cast<int>(i);
        } else {
            T* last = m_Items.back();
            m_Items[static_cast<std::size_t>(index)] = last;
            last->m_RegistryIndex = index;
            m_Items.pop_back();
        }
        item.m_RegistryIndex = -1;
    }
    const std::vector<T*>& Items() const { return m_Items; }

private:
    std::vector<T*> m_Items;
};

class RenderRegistry {
public:
    // The one registry of the process (never destroyed, so components may leave it at exit).
    static RenderRegistry& Instance();

    RegistryList<MeshRenderer, false> meshRenderers;
    RegistryList<ParticleSystem, false> particleSystems;
    RegistryList<TextLabel3D, false> textLabels;
    RegistryList<Camera, true> cameras;
    RegistryList<Light, true> lights;
    RegistryList<RenderSettings, true> renderSettings;
    RegistryList<VirtualCamera, true> virtualCameras;
};

}  // namespace Engine
