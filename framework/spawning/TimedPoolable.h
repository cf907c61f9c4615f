#pragma once
// TimedPoolable: a spawnable that goes back to its pool by itself. While active it drifts by
// m_Velocity (world units per second, default none) on game time, and m_LifeTime seconds (default
// 2; 0 or less: never) after it was last activated it returns itself (PoolSelf), so a staged
// spawner over it keeps a steady stream of short-lived items from a few warm pools. Its spawners
// are registered as TimedPoolableSpawner and TimedPoolableStagingSpawner (SpawningTypes.cpp). A
// frame allocates nothing.
#include "framework/spawning/Spawner.h"

#include "engine/math/Vector.h"

namespace Tovik::Framework::Spawning {

class TimedPoolable final : public PoolableComponent<TimedPoolable> {
public:
    float Age() const { return m_Age; }

    float m_LifeTime = 2;
    Engine::Vector3 m_Velocity{0, 0, 0};

    static void RegisterFields(Engine::FieldList<TimedPoolable>& f) {
        f.Add("m_LifeTime", &TimedPoolable::m_LifeTime).Add("m_Velocity", &TimedPoolable::m_Velocity);
    }

protected:
    void OnEnable() override { m_Age = 0; }
    void OnFrame() override;

private:
    float m_Age = 0;
};

}  // namespace Tovik::Framework::Spawning
