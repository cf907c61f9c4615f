#pragma once
// Application: what the `sarvo` executable runs: the world, the stored settings, the asset store
// and the scene manager, and the frame loop — in a window, or headless on a fixed frame step.
//
// Headless runs are deterministic: every frame advances the virtual clock by exactly 1/60 s
// (or 1/targetFrameRate), and nothing is drawn. A replay takes each frame's time step and input
// from a recording instead, so the same recording gives the same world.
//
// One frame of Run: window events (live input into PointerInput()) → recorded input when
// replaying → BeforeFrame → the world's frame → AfterFrame → render (and the screenshot on the
// last frame). While recording, the input that reached PointerInput() since the previous world
// frame is stored with this frame.
#include "engine/assets/AssetStore.h"
#include "engine/app/InputPump.h"
#include "engine/app/InputRecording.h"
#include "engine/app/PhysicsSettings.h"
#include "engine/app/StopSignals.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2DComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/ControllerRumbleHaptics.h"
#include "engine/services/EventLogServices.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/TweenWorldSystem.h"

#include <chrono>
#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ApplicationOptions {
    bool headless = false;
    std::optional<long> frames;   // stop after this many frames
    std::string scene;            // asset path of the scene to start with; empty: the build's first
    std::string dataDirectory;    // where stored settings and the log go
    std::string assetsDirectory;  // the assets folder
    bool autoplay = false;
    std::string screenshot;       // write the last frame here as a PNG (renders offscreen without a display)
    bool bench = false;           // print CPU milliseconds per frame: update, physics, render
    int width = 540, height = 960;  // the window's size in points
    std::string record;           // write the run's input here when it ends (see InputRecording)
    std::string replay;           // play this recording's input and time steps; the run ends with it
    std::optional<uint32_t> seed;  // gameplay randomness from this seed (pictures that compare); else from the device
};

// Why the options can't be used together, or empty when they can.
std::string CheckOptionConflicts(const ApplicationOptions& options);
// Why a file the run is to write can't be written where asked (a --record path that is a folder,
// or in a folder missing or closed to writing), or empty. Checked before the run, which would
// otherwise lose its input at the end.
std::string CheckOutputPlaces(const ApplicationOptions& options);
// Both checks above: the first problem, or empty.
std::string CheckOptions(const ApplicationOptions& options);

// Registers every engine type scene files may name (idempotent).
void RegisterEngineTypes();

// Parses the command line. Returns false with a message in `error` for an unknown or malformed
// argument and for options CheckOptions refuses; `help` is set for --help.
bool ParseArguments(const std::vector<std::string>& args, ApplicationOptions& options, bool& help, std::string& error);
// The options, how signals stop a run, and the exit statuses; `extraOptions` (lines in the same
// form) joins the list of options.
std::string UsageText(std::string_view extraOptions = {});

class Application {
public:
    explicit Application(ApplicationOptions options);
    ~Application();

    // Sets up and loads the first scene. False when nothing can be played (the error is logged):
    // options CheckOptions refuses, a missing assets folder, a data folder that can't be made, a
    // recording to replay that can't be read or was made in another scene than --scene, physics
    // settings (<assets>/physics.json, see PhysicsSettings) that can't be used, a first scene
    // that does not load. A replay without --scene plays the recording's scene.
    // From here on SIGTERM and SIGINT stop the run (see StopSignals).
    bool Start();
    // Runs the loop until the frame limit, a stop request, a stop signal, the end of the replayed
    // recording or the window closing. Then writes the recording, if asked. Returns the exit
    // status: 128 + the signal's number after a stop signal, else 1 when the recording could not
    // be written, else 0.
    int Run();
    // Ends the loop after the frame under way (or before the first, when asked before Run); that
    // frame is the last one rendered, so the screenshot shows it.
    void RequestStop() { m_StopRequested = true; }
    bool StopRequested() const { return m_StopRequested; }

    World& GetWorld() { return *m_World; }
    AssetStore& Assets() { return *m_Assets; }
    SceneManager& Scenes() { return *m_Scenes; }
    long FramesRun() const { return m_FramesRun; }

    PhysicsSystem& Physics() { return *m_Physics; }

    // Called once per frame before the world's frame (input, autopilot).
    std::function<void()> BeforeFrame;
    // Called once per frame after the world's frame, before rendering; FramesRun() counts that frame.
    std::function<void()> AfterFrame;
#ifdef __EMSCRIPTEN__
    // In a web page Run hands the frames to the browser and does not return: this is called with
    // the exit status when the run ends.
    std::function<void(int)> AfterRun;
#endif
    // Where pointer input and the back key go; the UI's event system unless set otherwise. Not owned.
    void SetPointerSink(IPointerSink* sink) { m_PointerInput.SetTarget(sink); }
    // The app's pointer sink: everything fed here (window, controller, autopilot) goes on to the
    // sink set above and into the recording. During a replay it passes nothing on: the recording
    // feeds the sink instead.
    IPointerSink& PointerInput() { return m_PointerInput; }
    bool IsReplaying() const { return !m_Options.replay.empty(); }
    bool IsRecording() const { return !m_Options.record.empty(); }
    UIEventSystem& UIEvents() { return *m_UIEvents; }
    bool IsHeadless() const { return m_Options.headless; }

    // The log's file name in the data folder.
    static constexpr const char* LogFileName = "sarvo.log";

private:
    // The steps of Start, in order.
    bool CheckStartOptions();
    bool OpenDataFolder();
    bool ReadStartInput();
    bool CreateSystems();
    bool LoadFirstScene();
    bool OpenWindowUnlessHeadless();

    // The pieces of Run: what stays the same through the run, whether frames are left, one frame
    // (false when the window closed), and the end (the exit status).
    void BeginRun();
    bool FramesLeft() const;
    bool RunFrame();
    int FinishRun();

    bool OpenWindow();
    void CloseWindow();
    bool PumpEvents();
    void RenderFrame(bool lastFrame);
    void PrintBench() const;
    bool SaveRecording();

    ApplicationOptions m_Options;
    std::unique_ptr<StopSignals> m_StopSignals;
    PhysicsSettings m_PhysicsSettings;
    std::unique_ptr<StoredSettings> m_Settings;
    std::unique_ptr<World> m_World;
    std::unique_ptr<PhysicsSystem> m_Physics;
    std::unique_ptr<Physics2DSystem> m_Physics2D;
    std::unique_ptr<TweenWorldSystem> m_Tweens;
    std::unique_ptr<AudioSystem> m_Audio;
    std::unique_ptr<ControllerRumbleHaptics> m_Haptics;
    std::unique_ptr<EventLogServices> m_Services;
    std::unique_ptr<AssetStore> m_Assets;
    std::unique_ptr<SceneManager> m_Scenes;
    std::unique_ptr<FileSink> m_LogFile;
    std::unique_ptr<Renderer> m_Renderer;
    std::unique_ptr<UIRenderer> m_UIRenderer;
    std::unique_ptr<UIEventSystem> m_UIEvents;
    std::unique_ptr<IPointerSink> m_UIPointer;  // feeds the pointer stream to m_UIEvents
    InputPump m_Input;
    WindowState m_WindowState;
    RecordingPointerSink m_PointerInput;
    InputRecording m_Recording;  // what is recorded, or what is replayed
    size_t m_ReplayFrame = 0;    // the next recorded frame to replay
    bool m_StopRequested = false;
    void* m_Window = nullptr;
    void* m_GlContext = nullptr;
    long m_FramesRun = 0;
    using SteadyClock = std::chrono::steady_clock;
    struct RunState {
        long limit = -1;         // frames to run; -1: no limit
        bool fixedStep = false;  // every frame 1/60 s (or 1/targetFrameRate) of game time
        SteadyClock::time_point last;
    } m_Run;
    bool m_Fullscreen = false;
    double m_UpdateSeconds = 0, m_PhysicsSeconds = 0, m_RenderSeconds = 0;
};

}  // namespace Engine
