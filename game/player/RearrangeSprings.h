#pragma once
// RearrangeSprings: a stand-alone chain of spring segments without joints. Before its first frame
// it makes m_InitSpringCount segments from m_SpringTemplate (a template with children "Start" and
// "End") as its children; every physics step it lines them up from m_LowerBodyConnection, each
// one's "Start" on the previous one's "End", and carries the upper body (the parent of
// m_UpperBodyConnection) to the last one's "End". In the first step only, each segment is also
// turned about the world right axis through its "Start" by m_CurrentRotation.x degrees.
//
// Moves are applied in the moved transform's own axes, as the offsets were measured in world
// axes: the two agree while the segments and the upper body are not rotated.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"

#include <vector>

class RearrangeSprings final : public Engine::Component {
public:
    // Makes m_InitSpringCount more segments.
    void Initialize();
    // Makes one segment from the template as a child of this object (no count limit).
    void AddSpring();
    // One arrangement, as every physics step does. Nothing happens while there are no segments.
    void Arrange();

    const std::vector<Engine::Ref<Engine::Transform>>& Springs() const { return m_Springs; }

    static void RegisterFields(Engine::FieldList<RearrangeSprings>& f) {
        f.Add("m_UpperBodyConnection", &RearrangeSprings::m_UpperBodyConnection)
            .Add("m_LowerBodyConnection", &RearrangeSprings::m_LowerBodyConnection)
            .Add("m_SpringTemplate", &RearrangeSprings::m_SpringTemplate)
            .Add("m_Springs", &RearrangeSprings::m_Springs)
            .Add("m_UpperBodyOffset", &RearrangeSprings::m_UpperBodyOffset)
            .Add("m_CurrentRotation", &RearrangeSprings::m_CurrentRotation)
            .Add("m_InitSpringCount", &RearrangeSprings::m_InitSpringCount)
            .Add("m_isRotated", &RearrangeSprings::m_isRotated);
    }

protected:
    void OnStart() override { Initialize(); }
    void OnStep() override { Arrange(); }

private:
    Engine::Ref<Engine::Transform> m_UpperBodyConnection;
    Engine::Ref<Engine::Transform> m_LowerBodyConnection;
    Engine::Ref<Engine::SceneObject> m_SpringTemplate;
    std::vector<Engine::Ref<Engine::Transform>> m_Springs;
    Engine::Vector3 m_UpperBodyOffset;
    Engine::Vector3 m_CurrentRotation;  // only x: degrees about the world right axis
    int m_InitSpringCount = 5;
    bool m_isRotated = false;
};
