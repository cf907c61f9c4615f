#include "game/autoplay/Autopilot.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"

#include <algorithm>

namespace Tovik::Sarvo::Autoplay {

using PlayerControlling::PlayerController;
using PlayerControlling::PlayerMovementState;

namespace {
constexpr int kFinger = 0;
constexpr float kStartStep = 12;  // pixels: past the drag threshold
}

Autopilot::Autopilot(Engine::World& world, Mode mode) : Autopilot(world, mode, Settings{}) {}

Autopilot::Autopilot(Engine::World& world, Mode mode, const Settings& settings)
    : m_World(world), m_Mode(mode), m_Settings(settings), m_HumanRandom(settings.human.seed) {}

void Autopilot::Update(Engine::IPointerSink& sink, Engine::Vector2 screen) {
    // Looked up once, and again only when it is gone (after a full game over, or with its scene): a
    // player found then is a level's new run, played from its start.
    if (!m_Player) {
        m_Player = m_World.FindComponent<PlayerController>();
        if (m_Player) StartOver(sink);
    }
    PlayerController* player = m_Player.Get();
    if (!player || !player->Movement()) {
        if (m_Down) Release(sink);
        return;
    }
    if (!m_TrackRead) {
        m_Track = ReadTrack(m_World);
        m_TrackRead = true;
    }
    const PlayerControlling::PlayerMovement& movement = *player->Movement();
    if (!m_Started && movement.State() == PlayerMovementState::Run) m_Started = true;

    bool bend;
    if (!m_Started) {
        bend = true;  // the starting drag, held until the run is on
    } else if (m_Mode == Mode::StartOnly) {
        bend = false;
    } else {
        // A person decides on where the character will be once the move is made.
        const float ahead = m_Settings.human.on ? movement.m_MovementSpeed * m_Settings.human.anticipation : 0.0f;
        const float z = player->GetTransform().GetPosition().z + ahead;
        const Engine::Transform* head = player->Head();
        const float headZ = head ? head->GetPosition().z + ahead : z;
        bend = WantsBend(z, headZ, movement, player->SpringCount(), player->CanPlayerJump());
    }
    if (m_Settings.human.on && m_Mode == Mode::Play) bend = HumanBend(bend);

    if (!m_Down) {
        if (bend) Press(sink, screen);
        return;
    }
    ++m_DragFrame;
    if (m_DragFrame == 1) {  // a small first step starts the drag
        m_At = m_DownAt - Engine::Vector2(0, kStartStep);
        sink.PointerMove(m_At, kFinger);
        return;
    }
    const bool letGo = player->CanPlayerJump() || m_Mode == Mode::StartOnly || !m_Started ||
                       AtBendForward(player->GetTransform().GetPosition().z);
    if (!bend && letGo) {
        Release(sink);  // a jump (or the start, or the ending's bend forward) wants the release at once
        return;
    }
    // Bending goes to the full drag at once; straightening eases back so the spine does not whip
    // forward, and the finger lifts once it is back where the drag began.
    const float full = m_Settings.dragFraction * screen.y;
    const float step = full / static_cast<float>(m_Settings.straightenFrames);
    m_Drag = bend ? full * m_DepthFactor : std::max(0.0f, m_Drag - step);
    if (!bend && m_Drag <= 0.0f) {
        Release(sink);
        return;
    }
    Engine::Vector2 at = m_DownAt - Engine::Vector2(0, kStartStep + m_Drag);
    // The bend is applied on pointer moves only, so a spring added or lost under a still finger
    // would keep the old bend on the old joints: a finger is never that still, so it moves a pixel.
    const int springs = player->SpringCount();
    if (springs != m_Springs && at.y == m_At.y) at.y -= 1.0f;
    m_Springs = springs;
    if (at.y != m_At.y) {
        m_At = at;
        sink.PointerMove(m_At, kFinger);
    }
}

bool Autopilot::WantsBend(float z, float headZ, const PlayerControlling::PlayerMovement& movement, int springs,
                          bool canJump) {
    const float speed = movement.m_MovementSpeed;
    // A longer spine folds more slowly.
    const float lead = m_Settings.bendLead + m_Settings.bendLeadPerSpring * static_cast<float>(springs);
    for (size_t i = 0; i < m_Track.size(); ++i) {
        const TrackFeature& f = m_Track[i];
        switch (f.kind) {
            case TrackFeatureKind::Bar: {
                const float barZ = (f.start + f.end) * 0.5f;
                if (headZ > barZ + m_Settings.headClearance + m_ReleaseShift) continue;  // wholly past it
                // Already bent: the next bar close behind is not worth straightening up for.
                const float window = lead + (m_Down ? m_Settings.stayBent : 0.0f);
                if (barZ - z < speed * window + 1.0f) return true;
                break;
            }
            case TrackFeatureKind::Jump: {
                const float releaseAt = ReleasePoint(i);
                if (z >= releaseAt + m_ReleaseShift) {
                    // Past the release point: let go once inside the zone (or once past it).
                    if (m_Down && !canJump && z < f.end) return true;
                    continue;
                }
                if (z >= releaseAt - speed * JumpHold(i, movement)) return true;
                break;
            }
            case TrackFeatureKind::Charge: {
                if (!m_Settings.chargeTiles || z > f.end) continue;
                const float window = lead + (m_Down ? m_Settings.stayBent : 0.0f);
                if (f.start - z < speed * window + 1.0f) return true;
                break;
            }
            default:
                break;
        }
    }
    return false;
}

bool Autopilot::AtBendForward(float z) const {
    for (const TrackFeature& f : m_Track)
        if (f.kind == TrackFeatureKind::BendForward && z >= f.start) return true;
    return false;
}

float Autopilot::ReleasePoint(size_t index) const {
    const TrackFeature& jump = m_Track[index];
    const float nearEnd =
        jump.end - m_Settings.releaseBeforeEnd - (m_Settings.human.on ? m_Settings.human.zoneMargin : 0.0f);
    for (size_t i = index + 1; i < m_Track.size() && m_Track[i].start <= jump.end + m_Settings.wallReach; ++i)
        if (m_Track[i].kind == TrackFeatureKind::Wall)
            return std::max(jump.start, std::min(nearEnd, m_Track[i].start - m_Settings.wallLead));
    return nearEnd;
}

float Autopilot::JumpHold(size_t index, const PlayerControlling::PlayerMovement& movement) const {
    const TrackFeature& jump = m_Track[index];
    // The far side of the water and walls just after the zone.
    float farSide = jump.end;
    bool gap = false;
    for (size_t i = index + 1; i < m_Track.size() && m_Track[i].start <= jump.end + m_Settings.wallReach; ++i)
        if (m_Track[i].kind == TrackFeatureKind::Water || m_Track[i].kind == TrackFeatureKind::Wall) {
            farSide = std::max(farSide, m_Track[i].end);
            gap = true;
        }
    if (!gap) return m_Settings.jumpHold;
    const float margin = m_Settings.landingMargin + (m_Settings.human.on ? m_Settings.human.landingMargin : 0.0f);
    const float distance = farSide + margin - ReleasePoint(index);
    // The shortest hold, to a frame, whose jump carries that far.
    constexpr float kFrame = 1.0f / 60.0f;
    for (float hold = kFrame; hold < m_Settings.maxJumpHold; hold += kFrame)
        if (movement.JumpDistance(hold) >= distance) return hold;
    return m_Settings.maxJumpHold;
}

bool Autopilot::HumanBend(bool want) {
    const Settings::Human& human = m_Settings.human;
    const double now = Engine::Time::UnscaledTime();
    if (want != (m_MovePending ? m_MoveBend : m_HumanBend)) {
        // A change of mind before the move is made calls it off; a new move waits its own delay.
        m_MovePending = want != m_HumanBend;
        m_MoveBend = want;
        if (m_MovePending) m_MoveAt = now + HumanUniform(human.reactionMin, human.reactionMax);
    }
    if (m_MovePending && now >= m_MoveAt) {
        m_MovePending = false;
        m_HumanBend = m_MoveBend;
        if (m_HumanBend) {
            m_DepthFactor = 1.0f + HumanUniform(-human.depthError, human.depthError);
            m_ReleaseShift = HumanUniform(-human.releaseError, human.releaseError);
        }
    }
    return m_HumanBend;
}

float Autopilot::HumanUniform(float lo, float hi) {
    // 24 bits of the generator's output, mapped here rather than by <random>'s distributions, whose
    // results differ between standard libraries.
    const float unit = static_cast<float>(m_HumanRandom() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

void Autopilot::Press(Engine::IPointerSink& sink, Engine::Vector2 screen) {
    m_DownAt = Engine::Vector2(screen.x * 0.5f, screen.y * 0.65f);
    m_At = m_DownAt;
    sink.PointerDown(m_DownAt, kFinger);
    m_Down = true;
    m_DragFrame = 0;
    m_Drag = 0;
}

void Autopilot::StartOver(Engine::IPointerSink& sink) {
    if (m_Down) Release(sink);
    m_Track.clear();
    m_TrackRead = false;
    m_Started = false;
    m_DragFrame = 0;
    m_Drag = 0;
    m_Springs = 0;
    // A move decided in the old run is not made in the new one; the generator goes on, so each run
    // of a seed draws its own faults.
    m_HumanBend = false;
    m_MovePending = false;
    m_MoveBend = false;
    m_DepthFactor = 1;
    m_ReleaseShift = 0;
}

void Autopilot::Release(Engine::IPointerSink& sink) {
    sink.PointerUp(m_At, kFinger);
    m_Down = false;
}

}  // namespace Tovik::Sarvo::Autoplay
