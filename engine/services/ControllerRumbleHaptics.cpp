#include "engine/services/ControllerRumbleHaptics.h"

#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

// The SDL side: opens a controller when first asked.
class ControllerRumbleHaptics::Sdl {
public:
    ~Sdl() {
        // After SDL_Quit the controller is gone already; touch it only while the subsystem lives.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
        if (m_Controller) {
            SDL_GameControllerRumble(m_Controller, 0, 0, 0);
            SDL_GameControllerClose(m_Controller);
        }
    }

    bool IsPresent() { return Controller() != nullptr; }

    void Rumble(uint16_t low, uint16_t high, uint32_t ms) {
        if (SDL_GameController* c = Controller()) SDL_GameControllerRumble(c, low, high, ms);
    }

private:
    // SDL times rumble and learns of controllers only while the app pumps events, so the backend
    // uses the subsystem the app starts with its window and never starts it itself: a headless run,
    // which pumps nothing, stays silent without paying for the controller scan.
    bool SubsystemRunning() {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
        m_Controller = nullptr;  // SDL quit since (or never started): any controller went with it
        return false;
    }

    SDL_GameController* Controller() {
        if (!SubsystemRunning()) return nullptr;
        if (m_Controller) {
            if (SDL_GameControllerGetAttached(m_Controller)) return m_Controller;
            SDL_GameControllerClose(m_Controller);
            m_Controller = nullptr;
        }
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (!c) continue;
            if (SDL_GameControllerHasRumble(c)) {
                m_Controller = c;
                break;
            }
            SDL_GameControllerClose(c);
        }
        return m_Controller;
    }

    SDL_GameController* m_Controller = nullptr;
};

ControllerRumbleHaptics::ControllerRumbleHaptics() : m_Sdl(std::make_unique<Sdl>()) {
    Sdl* sdl = m_Sdl.get();
    m_Sink.isPresent = [sdl] { return sdl->IsPresent(); };
    m_Sink.rumble = [sdl](uint16_t low, uint16_t high, uint32_t ms) { sdl->Rumble(low, high, ms); };
}

ControllerRumbleHaptics::ControllerRumbleHaptics(RumbleSink sink) : m_Sink(std::move(sink)) {}

ControllerRumbleHaptics::~ControllerRumbleHaptics() {
    if (m_Rumbling && m_Sink.rumble) m_Sink.rumble(0, 0, 0);
}

void ControllerRumbleHaptics::SetIntensity(uint16_t lowFrequency, uint16_t highFrequency) {
    m_Low = lowFrequency;
    m_High = highFrequency;
}

void ControllerRumbleHaptics::Initialize() { (void)HasVibrator(); }

bool ControllerRumbleHaptics::HasVibrator() { return m_Sink.isPresent && m_Sink.isPresent(); }

void ControllerRumbleHaptics::Vibrate(int64_t milliseconds) {
    m_Pattern.assign({0, milliseconds});
    Start(-1);
}

void ControllerRumbleHaptics::VibratePattern(const HapticPattern& pattern, int repeat) {
    if (&pattern != &m_Pattern) m_Pattern.assign(pattern.begin(), pattern.end());
    Start(repeat);
}

void ControllerRumbleHaptics::Cancel() { Stop(); }

void ControllerRumbleHaptics::Update(float deltaSeconds) {
    if (!m_Playing || !(deltaSeconds > 0)) return;
    Advance(static_cast<double>(deltaSeconds) * 1000.0);
}

void ControllerRumbleHaptics::Start(int repeat) {
    Stop();
    if (m_Pattern.empty() || !HasVibrator()) return;
    for (int64_t& d : m_Pattern) d = std::max<int64_t>(d, 0);
    const int size = static_cast<int>(m_Pattern.size());
    if (repeat < -1 || repeat >= size) {
        Log::Warning(fmt::format("Haptics: repeat index {0} is outside the pattern of {1} durations; played once",
                                 repeat, size));
        repeat = -1;
    }
    m_CycleMs = 0;
    if (repeat >= 0) {
        for (int i = repeat; i < size; ++i) m_CycleMs += static_cast<double>(m_Pattern[static_cast<size_t>(i)]);
        if (m_CycleMs <= 0) {
            Log::Warning("Haptics: the repeated part of the pattern lasts 0 ms; played once");
            repeat = -1;
        }
    }
    m_Repeat = repeat;
    m_Index = 0;
    m_Into = 0;
    m_Playing = true;
    BeginSegment();
    Advance(0);  // segments of 0 ms pass at once
}

void ControllerRumbleHaptics::BeginSegment() {
    const bool vibration = (m_Index % 2) == 1;
    const int64_t length = m_Pattern[m_Index];
    if (vibration && length > 0) {
        const auto ms = static_cast<uint32_t>(std::min<int64_t>(length, std::numeric_limits<uint32_t>::max()));
        m_Sink.rumble(m_Low, m_High, ms);
        m_Rumbling = true;
    } else if (!vibration && m_Rumbling) {
        m_Sink.rumble(0, 0, 0);
        m_Rumbling = false;
    }
}

void ControllerRumbleHaptics::Advance(double milliseconds) {
    m_Into += milliseconds;
    const size_t size = m_Pattern.size();
    size_t steps = 0;
    // Float seconds in milliseconds carry rounding (0.01f s is 9.99999977 ms): a segment end within a
    // microsecond counts as reached.
    constexpr double kToleranceMs = 0.001;
    while (m_Playing && m_Into + kToleranceMs >= static_cast<double>(m_Pattern[m_Index])) {
        m_Into -= static_cast<double>(m_Pattern[m_Index]);
        if (++m_Index == size) {
            if (m_Repeat < 0) {
                Stop();
                return;
            }
            m_Index = static_cast<size_t>(m_Repeat);
        }
        // A long update over a short repeating pattern: skip whole cycles rather than replay them.
        if (++steps > 2 * size + 2 && m_Repeat >= 0 && m_Into >= m_CycleMs) m_Into = std::fmod(m_Into, m_CycleMs);
        BeginSegment();
    }
}

void ControllerRumbleHaptics::Stop() {
    if (m_Rumbling) m_Sink.rumble(0, 0, 0);
    m_Rumbling = false;
    m_Playing = false;
}

}  // namespace Engine
