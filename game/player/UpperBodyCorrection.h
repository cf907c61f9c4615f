#pragma once
// UpperBodyCorrection: after all frame updates (so after the animation has posed the body) puts the
// chest bone of the animated body at the position of its holder, which rides on the spring spine.
// The bone's rotation stays as the animation left it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Sarvo::PlayerControlling {

class UpperBodyCorrection final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<UpperBodyCorrection>& f) {
        f.Add("m_ChestBone", &UpperBodyCorrection::m_ChestBone)
            .Add("m_ChestBoneHolder", &UpperBodyCorrection::m_ChestBoneHolder);
    }

protected:
    void OnLateFrame() override;

private:
    Engine::Ref<Engine::Transform> m_ChestBone;
    Engine::Ref<Engine::Transform> m_ChestBoneHolder;
};

}  // namespace Tovik::Sarvo::PlayerControlling
