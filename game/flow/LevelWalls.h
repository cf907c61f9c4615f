#pragma once
// The walls of the running level as the progress reporter counts them (TovikBrontelSdk's
// WallCounter): every active, enabled WallDestroyer in the loaded scenes, and those of them that
// have burst. A burst wall keeps its own scene object, so it stays counted.
#include "engine/core/World.h"
#include "game/publisher/TovikBrontelSdk.h"

namespace Tovik::Sarvo {

TovikBrontelSdk::WallTally CountLevelWalls(const Engine::World& world);

}  // namespace Tovik::Sarvo
