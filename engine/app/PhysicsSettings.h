#pragma once
// PhysicsSettings: the project's 3D physics settings, from <assets>/physics.json: the definition the
// physics world is made from and the layer pairs that never collide.
//
//   {"gravity": [0, -9.81, 0], "solverIterations": 10, "jointSolverIterations": 200, "jointErp": 0.3,
//    "contactOffset": 0.02, "ignoreLayerCollisions": [[9, 10], [9, 11]]}
//
// Every member is optional (PhysicsWorldDef's default stands in); an unknown member, a wrong type
// or a value out of range refuses the whole file. Ranges: each part of gravity from -1000 to 1000
// m/s², solverIterations and jointSolverIterations from 1 to 1000, jointErp above 0 and at most 1,
// contactOffset from 0 to 1 m, layers from 0 to 31.
#include "engine/physics/PhysicsWorld.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct PhysicsSettings {
    static constexpr const char* FileName = "physics.json";

    PhysicsWorldDef world;
    std::vector<std::pair<int, int>> ignoredLayerPairs;  // layers 0..31

    // Turns the ignored pairs off in the world's layer matrix.
    void ApplyLayers(PhysicsWorld& physics) const;
};

// Parses the text of a settings file; throws LoadError naming `file`, the JSON path and what was
// expected.
PhysicsSettings ParsePhysicsSettings(const std::string& text, const std::string& file);

// Reads <assetsDirectory>/physics.json into out when the file exists (out is left as it is when it
// does not). False, with the error logged, when the file is there but can't be used.
bool LoadPhysicsSettings(const std::string& assetsDirectory, PhysicsSettings& out);

}  // namespace Engine
