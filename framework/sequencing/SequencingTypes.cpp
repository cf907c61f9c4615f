/*
 * Puts the sequencing types into the type registry in one pass, the state record ahead of the
 * machine whose m_States field is a list of it.
 */
#include "framework/sequencing/SequencingTypes.h"

#include "framework/extensions/ExtensionTypes.h"
#include "framework/sequencing/SudoStraightStateMachine.h"

#include "engine/core/TypeRegistry.h"

#include <string>

namespace Tovik::Framework::GenericEventSystem::Sequencing {

void RegisterSequencingTypes() {
    using Engine::TypeRegistry;
    Extensions::RegisterExtensionTypes();
    // With this prefix the state record's name ends in Sequencing.SudoStraightStateMachine.State,
    // nested under its machine's name.
    const std::string ns = "Tovik.Framework.GenericEventSystem.Sequencing.";
    TypeRegistry::Register<SudoStraightStateMachine::State>(ns + "SudoStraightStateMachine.State");
    TypeRegistry::Register<SudoStraightStateMachine, Engine::Component>(ns + "SudoStraightStateMachine");
    TypeRegistry::Register<StraightStateMachineIsInState, Engine::Component>(ns + "StraightStateMachineIsInState");
}

}  // namespace Tovik::Framework::GenericEventSystem::Sequencing
