#pragma once
// What a player sees of the track: the limbo bars, jump zones, water gaps and walls, read from the
// zones of the loaded scene and the stored wiring that gives each zone its meaning (a zone wired to
// Damage is a bar's, to EnterJumpZone a jump zone, to DrownGameOver water, to TryToDestroyWall a
// wall's, to CheckPlayerBending a charge tile's), plus the end zone (the zone on the scene object
// named "Finish Line") and the ending manager's bend-forward zone.
//
// Distances are world z along the track; heights world y.
#include "engine/core/World.h"
#include "game/environment/Zone.h"

#include <vector>

namespace Tovik::Sarvo::Autoplay {

enum class TrackFeatureKind { Bar, Jump, Water, End, Wall, Charge, BendForward };

struct TrackFeature {
    TrackFeatureKind kind;
    float start;   // z where its zone begins
    float end;     // z where its zone ends
    float bottom;  // y of the zone's underside (for a bar: the bar's underside)
    Environment::Zone* zone;
};

// Every feature of the loaded scenes, ordered by start.
std::vector<TrackFeature> ReadTrack(const Engine::World& world);

}  // namespace Tovik::Sarvo::Autoplay
