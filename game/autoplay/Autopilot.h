#pragma once
// Autopilot: plays the level as a good player would, through the same pointer input a finger
// gives. Each frame (before the world's frame) it looks at the character and the track ahead and
// decides whether the finger should be down and dragged (the body bent back) or up:
// - to start, one drag that bends past the start angle, then release;
// - a limbo bar coming: bend fully back early enough for the spine to fold, and hold until the
//   head (the rearmost point of the bent body) is past the bar;
// - a jump zone: bend back before it, so that the hold time gives a jump long enough for the water
//   gap and the walls after it (the shortest hold whose jump lands a margin past them), and
//   release inside the zone, near its end;
// - a wall: it gives way only to a character in the air (or in fever), so the jump from a zone
//   with a wall soon after it is released early enough to meet the wall high in its flight.
// - coins: it takes those its line passes through and never leaves that line for one: a bend or a
//   jump held longer for a coin could meet a bar or miss the landing.
// - the ending: it bends fully back over the charge tiles (each one passed bent back counts
//   towards the run through the wall tiles) and lets go at the bend-forward zone, where the drag
//   surface goes off; with `chargeTiles` off it runs over them straight.
// In start-only mode it gives the starting drag and then nothing more (the character runs
// straight into everything).
// When its player goes (a game over, or the scene with it) and a new one appears, as after a
// restart or the next level's load, it plays the new run from its start.
// In human mode (Settings::human) it plays the same line as a person would, with a person's faults:
// - a reaction delay before each move (press, release), uniform in 0.15-0.3 s and drawn per move; it
//   decides on where the character will be 0.225 s on, as a player who knows their own reaction
//   time does, so a move comes up to 0.075 s early or late;
// - each bend goes to the full drag off by up to +-25 % of it (uniform, per press; below about
//   80 % of it the spine does not fold all the way);
// - each release point (where it straightens after a bar, where it lets go for a jump) is off by up
//   to +-0.6 units along the track (uniform, per press);
// - knowing all that, it plays a jump safe: it lets go 0.6 units earlier in the zone and holds for
//   a jump 2.5 units longer, as far as the longest hold allows (so a wide gap leaves it less room).
// Its random numbers come from a generator of its own, seeded from Human::seed: the game's own
// randomness is untouched, and one seed always gives the same run.
#include "engine/app/InputPump.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "game/autoplay/TrackReading.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Tovik::Sarvo::PlayerControlling {
class PlayerController;
class PlayerMovement;
}

namespace Tovik::Sarvo::Autoplay {

class Autopilot {
public:
    enum class Mode { Play, StartOnly };

    // Tuning of the player it imitates.
    struct Settings {
        float bendLead = 0.35f;       // s before a bar when the bend starts (the spine folds in ~0.3 s)
        float bendLeadPerSpring = 0.02f;  // s more per spring
        float stayBent = 0.7f;        // s: a bar this soon after the last one is passed still bent
        float headClearance = 0.5f;   // units the head must be past a bar before straightening
        float jumpHold = 0.6f;        // s of bend before releasing in a jump zone with nothing after it
        float maxJumpHold = 1.5f;     // s: the longest hold it gives a jump
        float landingMargin = 1.5f;   // units past the far side of a gap where a jump should land
        float releaseBeforeEnd = 0.6f;  // units before the jump zone's end where it releases
        float wallLead = 2.8f;        // units before a wall's zone where a jump into it is released at
                                      // the latest (half a jump: the wall is met near its top)
        float wallReach = 5.0f;       // units past a jump zone's end within which a wall is jumped into
        float dragFraction = 0.3f;    // of the screen height: past the full-bend drag
        int straightenFrames = 18;    // frames over which the finger eases back after a bar
        bool chargeTiles = true;      // bend back over the ending's charge tiles
        // Human mode: a person's reaction time and aim (see above).
        struct Human {
            bool on = false;
            uint32_t seed = 0;
            float reactionMin = 0.15f;   // s: the shortest delay before a move
            float reactionMax = 0.3f;    // s: the longest
            float anticipation = 0.225f; // s: how far ahead it decides
            float depthError = 0.25f;    // +- this share of the full drag
            float releaseError = 0.6f;   // +- units along the track
            float zoneMargin = 0.6f;     // units more it keeps from a jump zone's end, room for its lateness
            float landingMargin = 2.5f;  // units more it jumps past a gap, room for a short jump
        } human;
    };

    Autopilot(Engine::World& world, Mode mode);
    Autopilot(Engine::World& world, Mode mode, const Settings& settings);

    // One frame's decision; pointer events go to `sink`. `screen` is the screen size in pixels.
    void Update(Engine::IPointerSink& sink, Engine::Vector2 screen);

    bool IsFingerDown() const { return m_Down; }

private:
    bool WantsBend(float z, float headZ, const PlayerControlling::PlayerMovement& movement, int springs, bool canJump);
    // Human mode: the decision `want` (made ahead) turned into the bend the finger acts on now,
    // after the reaction delay.
    bool HumanBend(bool want);
    // A uniform value in [lo, hi) from the human's own generator.
    float HumanUniform(float lo, float hi);
    // The character is at or past the ending's bend-forward zone: the finger lifts at once.
    bool AtBendForward(float z) const;
    // Where the jump from the jump zone at m_Track[index] is released.
    float ReleasePoint(size_t index) const;
    // How long that jump is held, s.
    float JumpHold(size_t index, const PlayerControlling::PlayerMovement& movement) const;
    // A new run (a level loaded or reloaded): the track is read again, the start drag given again.
    void StartOver(Engine::IPointerSink& sink);
    void Press(Engine::IPointerSink& sink, Engine::Vector2 screen);
    void Release(Engine::IPointerSink& sink);

    Engine::World& m_World;
    Mode m_Mode;
    Settings m_Settings;
    Engine::Ref<PlayerControlling::PlayerController> m_Player;
    std::vector<TrackFeature> m_Track;
    bool m_TrackRead = false;
    bool m_Started = false;
    bool m_Down = false;
    int m_DragFrame = 0;  // frames since the finger went down
    Engine::Vector2 m_DownAt;  // where the finger went down
    Engine::Vector2 m_At;      // where it is now
    float m_Drag = 0;          // pixels dragged down past the first step
    int m_Springs = 0;         // the spring count at the last move
    // Human mode.
    std::mt19937 m_HumanRandom;
    bool m_HumanBend = false;     // the bend the finger acts on
    bool m_MovePending = false;   // a decided move waits out its reaction delay
    bool m_MoveBend = false;      // that move: bend or straighten
    double m_MoveAt = 0;          // unscaled time when it is made
    float m_DepthFactor = 1;      // this press's drag, of the full drag
    float m_ReleaseShift = 0;     // units this press's release point is off
};

}  // namespace Tovik::Sarvo::Autoplay
