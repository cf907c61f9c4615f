#pragma once
// Registers the player's component types (and the engine types they refer to) by their full
// names, for scene and template files. Calling it again changes nothing.
namespace Tovik::Sarvo::PlayerControlling {

void RegisterPlayerTypes();

}  // namespace Tovik::Sarvo::PlayerControlling
