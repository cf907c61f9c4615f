/*
 * Makes new identifiers from the engine's random GUIDs; NewID() wraps the text of NewStringID().
 */
#include "framework/resources/UniqueID.h"

#include "engine/math/Random.h"

namespace Tovik::Framework::ResourceCore {

UniqueID UniqueID::NewID() { return UniqueID(NewStringID()); }

std::string UniqueID::NewStringID() { return Engine::Random::NewGuid(); }

}  // namespace Tovik::Framework::ResourceCore
