/*
 * Reads the project's physics settings from JSON and checks each member's type and range before a
 * world is made from them. ParsePhysicsSettings (text in hand) and LoadPhysicsSettings (the file
 * in the assets folder) both go through ReadPhysicsSettings, whose ReadContext carries the file
 * and JSON path that errors name. The settings are built in a local value, so a refused file
 * changes nothing for the caller. ApplyLayers is a separate step, for once a physics world exists.
 */
#include "engine/app/PhysicsSettings.h"

#include "engine/assets/JsonFile.h"
#include "engine/core/Serialization.h"
#include "engine/log/Log.h"

#include <cmath>

namespace Engine {

// Only turns collisions off: a pair missing from the list keeps whatever setting the world already
// has.
void PhysicsSettings::ApplyLayers(PhysicsWorld& physics) const {
    for (const auto& [a, b] : ignoredLayerPairs) physics.SetLayerCollision(a, b, false);
}

namespace {

constexpr int LayerCount = 32;
// The ranges a setting may take: beyond them a step takes too long to finish (passes), the
// solver blows up (erp) or the world stops making sense (gravity, offsets).
constexpr int MaxPasses = 1000;
constexpr float MaxGravity = 1000.0f;  // m/s² along each axis
constexpr float MaxContactOffset = 1.0f;  // m

// Writes out only once both layers have passed, in the order given: [9, 10] becomes (9, 10), while
// [9, 32] is refused.
void ReadLayerPair(const Json& j, std::pair<int, int>& out, ReadContext& c) {
    if (!j.is_array() || j.size() != 2) c.Fail("expected a pair of layers: [a, b]");
    int layers[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        // Puts the index in the error's path, so the message points at the wrong half of the pair.
        PathScope scope(c, i);
        Serializer<int>::Read(j.at(i), layers[i], c);
        if (layers[i] < 0 || layers[i] >= LayerCount) c.Fail("expected a layer from 0 to 31");
    }
    out = {layers[0], layers[1]};
}

PhysicsSettings ReadPhysicsSettings(const Json& j, const std::string& file) {
    ReadContext c(file);
    if (!j.is_object()) c.Fail("expected an object of physics settings");
    PhysicsSettings s;
    PhysicsWorldDef& w = s.world;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        PathScope scope(c, key);
        if (key == "gravity") {
            Serializer<Vector3>::Read(value, w.gravity, c);
            // Written as a negated "within range" so that a NaN, which fails every comparison, is
            // refused too.
            for (float part : {w.gravity.x, w.gravity.y, w.gravity.z})
                if (!(std::fabs(part) <= MaxGravity))
                    c.Fail(fmt::format("expected an acceleration from -{0} to {0} m/s² along each axis", MaxGravity));
        } else if (key == "solverIterations" || key == "jointSolverIterations") {
            // Both counts share one range, so the key only picks which field is written.
            int& passes = key == "solverIterations" ? w.solverIterations : w.jointSolverIterations;
            Serializer<int>::Read(value, passes, c);
            if (passes < 1 || passes > MaxPasses)
                c.Fail(fmt::format("expected a whole number of passes, 1 or more and at most {}", MaxPasses));
        } else if (key == "jointErp") {
            Serializer<float>::Read(value, w.jointErp, c);
            // Zero is refused and 1 accepted; the negated form also catches NaN.
            if (!(w.jointErp > 0.0f && w.jointErp <= 1.0f)) c.Fail("expected a number above 0 and at most 1");
        } else if (key == "contactOffset") {
            Serializer<float>::Read(value, w.contactOffset, c);
            if (!(w.contactOffset >= 0.0f && w.contactOffset <= MaxContactOffset))
                c.Fail(fmt::format("expected a distance in metres, 0 or more and at most {}", MaxContactOffset));
        } else if (key == "ignoreLayerCollisions") {
            if (!value.is_array()) c.Fail("expected an array of layer pairs: [[a, b], ...]");
            // Sized first so each pair is read in place; an empty array ignores no pairs.
            s.ignoredLayerPairs.resize(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                PathScope item(c, i);
                ReadLayerPair(value.at(i), s.ignoredLayerPairs[i], c);
            }
        } else {
            // A misspelt key stops here instead of silently leaving the default in force.
            c.Fail("no setting of that name (expected gravity, solverIterations, jointSolverIterations, jointErp, "
                   "contactOffset or ignoreLayerCollisions)");
        }
    }
    return s;
}

}  // namespace

PhysicsSettings ParsePhysicsSettings(const std::string& text, const std::string& file) {
    Json j = ParseJson(text, file);
    return ReadJsonGuarded(file, [&] { return ReadPhysicsSettings(j, file); });
}

bool LoadPhysicsSettings(const std::string& assetsDirectory, PhysicsSettings& out) {
    const std::string file = assetsDirectory + "/" + PhysicsSettings::FileName;
    std::string problem;
    // FileExists says false in two cases: with no problem text the file is simply absent, which
    // counts as success; with one, the lookup itself failed.
    if (!FileExists(file, problem) && problem.empty()) return true;
    try {
        // Thrown inside the try so a failed lookup is logged by the same handler as a bad file.
        if (!problem.empty()) throw LoadError(file, "", "the file could not be looked up (" + problem + ")");
        Json j = ReadJsonFile(file);
        // Assigned only after the whole read has succeeded, so on failure out keeps its old
        // values.
        out = ReadJsonGuarded(file, [&] { return ReadPhysicsSettings(j, file); });
        return true;
    } catch (const LoadError& e) {
        Log::Error(fmt::format("The physics settings were not read: {}", e.what()));
        return false;
    }
}

}  // namespace Engine
