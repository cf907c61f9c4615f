#pragma once
// The game's clips as recipes: each makes one mono buffer from the synth's parts and a fixed seed.
#include "tools/sound-maker/Synth.h"

#include <string>
#include <vector>

namespace SoundMaker {

struct Clip {
    std::string name;  // file and asset name: "Coin" → Coin.wav, Coin.asset.json
    Buffer sound;
};

// Every clip, in a fixed order, all at 48 kHz: the mixer's rate, so that none is converted when
// the game starts.
std::vector<Clip> MakeAllClips();

}  // namespace SoundMaker
