/*
 * Turns the loaded scene into a list of track features sorted by where they start. ReadTrack
 * visits each scene object and looks for the finish line's name, an ending manager and stored
 * event registrations. For a registration, the handler's type and action index together decide the
 * kind. Each find goes through one add step, which measures the zone with Bounds and drops
 * repeats.
 */
#include "game/autoplay/TrackReading.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/events/EventRegisteror.h"
#include "framework/events/RegisterData.h"
#include "game/ending/ChargeTile.h"
#include "game/ending/EndingManager.h"
#include "game/environment/WallDestroyer.h"

#include <algorithm>
#include <cmath>

namespace Tovik::Sarvo::Autoplay {

namespace Events = Framework::GenericEventSystem;
using Environment::Zone;
using Environment::ZonePlayerActions;

namespace {

// ZonePlayerActions' action positions that tell what a zone is.
constexpr int kDamage = 2;
constexpr int kEnterJumpZone = 5;
constexpr int kDrownGameOver = 7;
// WallPlayerImpactor's action position of TryToDestroyWall, ChargeTile's of CheckPlayerBending.
constexpr int kTryToDestroyWall = 0;
// Action positions are numbered per handler class, so this 0 and the one above mean different
// actions; the handler's type has to be known before the index is compared.
constexpr int kCheckPlayerBending = 0;
// Zone's event position of OnEnterPlayer.
constexpr int kOnEnterPlayer = 0;

// False, with out untouched, when the zone's area is missing or not a box.
bool Bounds(const Zone& zone, TrackFeature& out) {
    const auto* box = dynamic_cast<const Engine::BoxCollider*>(zone.Area());
    if (!box) return false;
    const Engine::Transform& t = box->GetTransform();
    const Engine::Vector3 centre = t.TransformPoint(box->GetCenter());
    const Engine::Vector3 scale = t.GetLossyScale();
    // The absolute value keeps a mirrored scale from swapping start and end. A centre z of 50,
    // size 2 and scale -3 give a half of 3, so 47 to 53. The box's own axes are taken as the
    // world's.
    const Engine::Vector3 half(std::fabs(box->GetSize().x * scale.x) * 0.5f, std::fabs(box->GetSize().y * scale.y) * 0.5f,
                               std::fabs(box->GetSize().z * scale.z) * 0.5f);
    out.start = centre.z - half.z;
    out.end = centre.z + half.z;
    out.bottom = centre.y - half.y;
    return true;
}

}  // namespace

std::vector<TrackFeature> ReadTrack(const Engine::World& world) {
    std::vector<TrackFeature> features;
    auto add = [&](TrackFeatureKind kind, Zone* zone) {
        TrackFeature f{kind, 0, 0, 0, zone};
        // Callers may pass a null zone; it is dropped here, as is one without a box.
        if (!zone || !Bounds(*zone, f)) return;
        // Several records can wire one zone to the same action, which makes one feature; a zone
        // with two different kinds is kept once for each.
        for (const TrackFeature& seen : features)
            if (seen.zone == zone && seen.kind == kind) return;
        features.push_back(f);
    };
    world.ForEachSceneObject([&](Engine::SceneObject& object) {
        if (object.GetName() == "Finish Line")
            if (Zone* zone = object.GetComponent<Zone>()) add(TrackFeatureKind::End, zone);
        for (Engine::Component* c : object.GetComponents()) {
            if (auto* ending = dynamic_cast<Ending::EndingManager*>(c)) add(TrackFeatureKind::BendForward, ending->BendForwardZone());
            auto* registeror = dynamic_cast<Events::EventRegisteror*>(c);
            if (!registeror) continue;
            for (const Events::RegisterData& record : registeror->Registers()) {
                if (record.m_EventIndex != kOnEnterPlayer) continue;
                Events::IMultipleEventHandler* handler = Events::HolderOf<Events::IMultipleEventHandler>(record.m_Action);
                auto* zone = dynamic_cast<Zone*>(Events::HolderOf<Events::IMultipleEvent>(record.m_Event));
                if (!zone) continue;
                // A null handler fails this cast and the two below, so its record is skipped.
                if (dynamic_cast<Ending::ChargeTile*>(handler)) {
                    if (record.m_ActionIndex == kCheckPlayerBending) add(TrackFeatureKind::Charge, zone);
                    // Leaves even when the index did not match, so it is not compared with another
                    // class's positions.
                    continue;
                }
                if (dynamic_cast<Environment::WallPlayerImpactor*>(handler)) {
                    if (record.m_ActionIndex == kTryToDestroyWall) add(TrackFeatureKind::Wall, zone);
                    continue;
                }
                if (!dynamic_cast<ZonePlayerActions*>(handler)) continue;
                switch (record.m_ActionIndex) {
                    case kDamage: add(TrackFeatureKind::Bar, zone); break;
                    case kEnterJumpZone: add(TrackFeatureKind::Jump, zone); break;
                    case kDrownGameOver: add(TrackFeatureKind::Water, zone); break;
                    default: break;
                }
            }
        }
    });
    // Stable, so features with the same start keep the order in which they were found.
    std::stable_sort(features.begin(), features.end(),
                     [](const TrackFeature& a, const TrackFeature& b) { return a.start < b.start; });
    return features;
}

}  // namespace Tovik::Sarvo::Autoplay
