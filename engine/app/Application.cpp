/*
 * Takes the game from command-line options to an exit status. Start checks the options, opens the
 * data folder, builds the world with its systems, loads the first scene and opens a window; Run
 * then repeats RunFrame while FramesLeft allows, and FinishRun reports and saves. A frame's time
 * step comes from the recording, a fixed rate or the clock, and the same world update follows in
 * all three cases. Start may still switch m_Options.headless on when no window opens, so BeginRun,
 * which reads it, has to come after Start. The destructor also copes with a start that stopped
 * halfway.
 */
#include "engine/app/Application.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/UITypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/math/Random.h"
#include "engine/services/Haptics.h"
#include "engine/storage/SafeFile.h"
#include "engine/tween/TweenAnimation.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "engine/app/WebPage.h"

#include <emscripten.h>
#endif

namespace Engine {

// The caller's extraOptions land between the option list and the notes on signals and exit status,
// so they need the same layout and their own closing line break.
std::string UsageText(std::string_view extraOptions) {
    std::string text =
           "usage: sarvo [options]\n"
           "  --headless        run without a window (nothing is drawn; fixed 1/60 s frames)\n"
           "  --frames N        stop after N frames\n"
           "  --scene PATH      start with this scene (asset path, e.g. scenes/Start)\n"
           "  --data-dir DIR    where stored settings and the log are kept\n"
           "  --assets DIR      the assets folder\n"
           "  --autoplay        let the autopilot play\n"
           "  --screenshot FILE write the last frame as a PNG (offscreen when there is no display)\n"
           "  --bench           print CPU milliseconds per frame: update, physics and render\n"
           "  --record FILE     write the run's input, frame by frame, to FILE when it ends\n"
           "  --replay FILE     play the input and time steps recorded in FILE, in the scene it was\n"
           "                    recorded in (not with --autoplay or --record)\n"
           "  --seed N          draw the game's random values from seed N (0 to 4294967295), so that\n"
           "                    runs and pictures repeat\n"
           "  --help            show this text\n";
    text += extraOptions;
    text +=
           "SIGTERM or SIGINT (Ctrl-C) ends the run after the frame under way: the settings are saved\n"
           "and a --record file written as at any end; a second signal ends it at once.\n"
           "exit status: 0 the run ended; 1 it could not start, or its recording could not be\n"
           "written; 2 bad arguments; 128+N stopped by signal N (143 SIGTERM, 130 SIGINT)\n";
    return text;
}

// Options are written as they are read, so after a false return some of them are already changed.
// --help does not stop the parsing: a bad argument after it still gives false, with help set.
bool ParseArguments(const std::vector<std::string>& args, ApplicationOptions& options, bool& help, std::string& error) {
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // the value as an option of its own.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--autoplay") {
            options.autoplay = true;
        } else if (a == "--frames") {
            std::string text;
            if (!value(text)) return false;
            long n = 0;
            // from_chars stops at the first character that doesn't fit, so the end is compared
            // too: "12x" yields 12 with the end at "x" and is refused. Negative numbers parse into
            // a long and need their own test; 0 is accepted.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
                error = "--frames takes a whole number of frames, not '" + text + "'";
                return false;
            }
            options.frames = n;
        } else if (a == "--scene") {
            if (!value(options.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(options.dataDirectory)) return false;
        } else if (a == "--assets") {
            if (!value(options.assetsDirectory)) return false;
        } else if (a == "--screenshot") {
            if (!value(options.screenshot)) return false;
        } else if (a == "--seed") {
            std::string text;
            if (!value(text)) return false;
            uint32_t n = 0;
            // The unsigned type sets the range: a minus sign is not parsed at all, and 4294967296
            // comes back as out of range.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
                return false;
            }
            options.seed = n;
        } else if (a == "--bench") {
            options.bench = true;
        } else if (a == "--record") {
            if (!value(options.record)) return false;
        } else if (a == "--replay") {
            if (!value(options.replay)) return false;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    // Combinations can be judged only once all arguments are read, since their order is free. This
    // also touches the disk when --record is given.
    error = CheckOptions(options);
    return error.empty();
}

// Returns the first conflict found, or an empty string when the options go together.
std::string CheckOptionConflicts(const ApplicationOptions& options) {
    if (!options.replay.empty() && options.autoplay) return "--replay and --autoplay can't be combined";
    if (!options.replay.empty() && !options.record.empty()) return "--record and --replay can't be combined";
    if (!options.screenshot.empty() && options.headless) return "--screenshot needs drawing; it can't be combined with --headless";
    return {};
}

// Finds out before the run whether its recording could be stored, because SaveRecording writes the
// file only at the end. An empty result means no problem was found.
std::string CheckOutputPlaces(const ApplicationOptions& options) {
    if (options.record.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(options.record);
    if (fs::is_directory(target, ec)) return fmt::format("--record \"{}\": a folder, not a file", options.record);
    fs::path folder = target.parent_path();
    // A bare file name such as "run.rec" has no parent path; it will be written to the working
    // directory.
    if (folder.empty()) folder = ".";
    // Tested ahead of the next check so that a file standing where the folder should be gets its
    // own message instead of "does not exist".
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return fmt::format("--record \"{}\": \"{}\" is not a folder", options.record, folder.string());
    if (!fs::is_directory(folder, ec))
        return fmt::format("--record \"{}\": the folder \"{}\" does not exist", options.record, folder.string());
    // Tried, not judged from the permission bits: root passes those, a read-only mount does not.
    const fs::path probe = folder / fmt::format(".sarvo-record-probe-{}", getpid());
    // O_EXCL makes the open fail if the name is taken, so the unlink below can't remove a file
    // that was there before. The process id in the name keeps runs started side by side apart.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return fmt::format("--record \"{}\": the folder \"{}\" can't be written to", options.record, folder.string());
    close(fd);
    unlink(probe.c_str());
    return {};
}

// Conflicts come first: they need no disk access, and the probe file is not created for options
// that are refused anyway.
std::string CheckOptions(const ApplicationOptions& options) {
    std::string problem = CheckOptionConflicts(options);
    return problem.empty() ? CheckOutputPlaces(options) : problem;
}

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterPhysics2DTypes();
    RegisterTweenTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUITypes();
}

namespace {
// The pointer stream into the UI's event system (the UI layer sits below the app).
struct UIPointerSink final : IPointerSink {
    // Keeps a reference, so the event system has to outlive the sink; the destructor of
    // Application resets m_UIPointer before m_UIEvents for that reason.
    explicit UIPointerSink(UIEventSystem& ui) : events(ui) {}
    void PointerDown(const Vector2& p, int id) override { events.PointerDown(p, id); }
    void PointerMove(const Vector2& p, int id) override { events.PointerMove(p, id); }
    void PointerUp(const Vector2& p, int id) override { events.PointerUp(p, id); }
    void BackKey() override { events.BackKey(); }
    UIEventSystem& events;
};
}  // namespace

Application::Application(ApplicationOptions options) : m_Options(std::move(options)) {}

// Runs after a failed Start as well, so any of these members may still be null. The order is
// largely that of CreateSystems and LoadFirstScene backwards.
Application::~Application() {
    // The scene manager was built on the world and the asset store, so it goes before both.
    m_Scenes.reset();
    // The active scene goes first (its assets may save into the settings) while the systems its
    // components talk to still exist; then the systems leave the world; then the world goes with
    // the persistent scene and the data assets.
    if (m_World) {
        m_World->MakeCurrent();
        m_World->UnloadActiveScene();
    }
    m_Tweens.reset();
    m_UIPointer.reset();
    m_UIEvents.reset();
    m_Audio.reset();  // before SDL goes (CloseWindow)
    m_Physics2D.reset();
    m_Physics.reset();
    m_World.reset();
    // Uninstalled while the object still exists, so that nothing is left registered that points to
    // a destroyed one. The haptics backend and the current settings below are detached first in
    // the same way.
    if (m_Services) m_Services->Uninstall();
    m_Services.reset();
    Haptics::SetBackend(nullptr);
    m_Haptics.reset();
    m_Assets.reset();
    StoredSettings::SetCurrent(nullptr);  // closing the store makes its commits durable
    m_Settings.reset();
    CloseWindow();
    // The file sink leaves the log last, so messages from the teardown above still reach it. It
    // must leave before m_LogFile itself is destroyed with the members.
    if (m_LogFile) Log::RemoveSink(m_LogFile.get());
}

// ReadStartInput may fill in the scene that LoadFirstScene loads and reads the physics settings
// that CreateSystems uses, so these steps can't change places.
bool Application::Start() {
    // Each step needs the ones before it; the first that fails ends the start with its error logged.
    // Nothing is loaded until the options and folders are known to be usable.
    return CheckStartOptions() && OpenDataFolder() && ReadStartInput() && CreateSystems() && LoadFirstScene() &&
           OpenWindowUnlessHeadless();
}

bool Application::CheckStartOptions() {
    // Options that were filled in without ParseArguments get the same checks here.
    if (std::string problem = CheckOptions(m_Options); !problem.empty()) {
        Log::Error(problem + ".");
        return false;
    }
    // Seeded before any system or scene exists, so random values drawn while the first scene loads
    // repeat as well.
    if (m_Options.seed) Random::InitState(*m_Options.seed);
    std::error_code ec;
    if (!std::filesystem::is_directory(m_Options.assetsDirectory, ec)) {
        Log::Error(fmt::format("The assets folder \"{}\" does not exist.", m_Options.assetsDirectory));
        return false;
    }
    // Before any part of SDL starts (the controllers' does even headless): a stop signal must reach
    // the frame loop, not become a quit event nobody pumps.
    NoSdlSignalHandlers();
    // From here on a stop signal is noted, and FramesLeft sees it through StopSignals::Received
    // between frames.
    m_StopSignals = std::make_unique<StopSignals>();
    return true;
}

bool Application::OpenDataFolder() {
    if (m_Options.dataDirectory.empty()) m_Options.dataDirectory = DefaultDataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(m_Options.dataDirectory, ec);
    // A separate error code, so the reason from create_directories survives for the message.
    // Whether the folder is there now decides, not whether creating it reported an error.
    std::error_code isFolder;
    if (!std::filesystem::is_directory(m_Options.dataDirectory, isFolder)) {
        Log::Error(fmt::format("The data folder \"{}\" can't be made{}.", m_Options.dataDirectory,
                               ec ? ": " + ec.message() : std::string(": a file of that name is in the way")));
        return false;
    }
    const std::string logPath = m_Options.dataDirectory + "/" + LogFileName;
    m_LogFile = std::make_unique<FileSink>(logPath);
    // A log file that can't be opened does not end the start; the sink is simply not added.
    if (m_LogFile->IsOpen()) Log::AddSink(m_LogFile.get());
    else Log::Error(fmt::format("The log can't be written to \"{}\": {}; it goes to the console only.", logPath, m_LogFile->Problem()));

    // Made current before the systems and the first scene are created, so the settings are in
    // place for whatever those start.
    m_Settings = std::make_unique<StoredSettings>(m_Options.dataDirectory + "/" + SettingsFileName);
    StoredSettings::SetCurrent(m_Settings.get());
    return true;
}

// Despite its name this also loads the physics settings, and their result is the return value when
// the recording raised no objection.
bool Application::ReadStartInput() {
    if (IsReplaying()) {
        std::string error;
        if (!m_Recording.Load(m_Options.replay, error)) {
            Log::Error("The recording was not replayed: " + error);
            return false;
        }
        // A recording plays in the scene it was made in: another would give another run.
        if (m_Options.scene.empty()) {
            // Without --scene the recording chooses the scene; LoadFirstScene then finds the
            // option filled in and does not turn to the build list.
            m_Options.scene = m_Recording.Scene();
        } else if (m_Options.scene != m_Recording.Scene()) {
            Log::Error(fmt::format("The recording was not replayed: {}:{}: it was made in the scene \"{}\", not in \"{}\"",
                                   m_Options.replay, m_Recording.SceneLine(), m_Recording.Scene(), m_Options.scene));
            return false;
        }
        m_ReplayFrame = 0;
    }
    if (IsRecording()) {
        // One m_Recording serves both directions. Clearing it can't wipe a loaded replay, because
        // CheckOptionConflicts refuses --record together with --replay.
        m_Recording.Clear();
        m_Recording.Reserve(4096, 16384);  // about a minute of play before the first reallocation
    }
    return LoadPhysicsSettings(m_Options.assetsDirectory, m_PhysicsSettings);
}

bool Application::CreateSystems() {
    // The world comes first and is made current at once, since the systems below are constructed
    // on it.
    m_World = std::make_unique<World>();
    m_World->MakeCurrent();
    m_Physics = std::make_unique<PhysicsSystem>(*m_World, m_PhysicsSettings.world);
    m_PhysicsSettings.ApplyLayers(m_Physics->GetPhysicsWorld());
    m_Physics2D = std::make_unique<Physics2DSystem>(*m_World);
    m_Tweens = std::make_unique<TweenWorldSystem>(*m_World);
    m_UIEvents = std::make_unique<UIEventSystem>(*m_World);
    // A starting value from the options; RenderFrame replaces it with the real drawable size. A
    // headless run keeps this one.
    m_UIEvents->SetScreenSize(m_Options.width, m_Options.height);
    m_UIPointer = std::make_unique<UIPointerSink>(*m_UIEvents);
    m_PointerInput.SetTarget(m_UIPointer.get());
    m_PointerInput.SetRecording(IsRecording() ? &m_Recording : nullptr);
    // Live input is silenced during a replay so that it can't mix with the recorded events, which
    // RunFrame hands straight to the target.
    m_PointerInput.SetMuted(IsReplaying());
    AudioSystemOptions audio;
    audio.openDevice = !m_Options.headless;  // headless runs are silent and never touch a device
    m_Audio = std::make_unique<AudioSystem>(*m_World, audio);
    m_Haptics = std::make_unique<ControllerRumbleHaptics>();
    Haptics::SetBackend(m_Haptics.get());
    EventLogServices::Options services;
    services.folder = m_Options.dataDirectory;
    m_Services = std::make_unique<EventLogServices>(services);
    m_Services->Install();
    // RunFrame derives its fixed step from this rate: 60 gives 1/60 s per frame. Game code that
    // sets another rate later changes the headless step with it.
    if (m_Options.headless) Time::SetTargetFrameRate(60);
    // PrintBench is the reader of these costs and prints nothing without --bench, so they are
    // measured only then.
    m_World->SetMeasureCosts(m_Options.bench);
    return true;
}

bool Application::LoadFirstScene() {
    m_Assets = std::make_unique<AssetStore>(*m_World, m_Options.assetsDirectory);
    m_Scenes = std::make_unique<SceneManager>(*m_World, *m_Assets);
    m_Scenes->LoadBuildList();
    std::string first = m_Options.scene;
    // A scene given in the options is loaded even when the build list is empty; the list matters
    // only when there is no such choice.
    if (first.empty()) {
        if (m_Scenes->SceneCountInBuildSettings() == 0) {
            Log::Error("The build's scene list is empty: there is nothing to play.");
            return false;
        }
        first = m_Scenes->BuildList().front();
    }
    // The name goes into the recording so that a later replay can check, in ReadStartInput, that
    // it plays in the same scene.
    m_Recording.SetScene(first);
    return m_Scenes->LoadSceneNow(first);
}

// A missing window ends the start only when a screenshot was asked for; otherwise the run goes on
// without drawing.
bool Application::OpenWindowUnlessHeadless() {
    if (m_Options.headless || OpenWindow()) return true;
    if (!m_Options.screenshot.empty()) {
        Log::Error("No window could be opened, so no screenshot can be taken.");
        return false;
    }
    Log::Warning("No window could be opened; running headless.");
    // Set before BeginRun reads it, so the run gets the headless frame limit and fixed step, and
    // RunFrame leaves out event pumping and drawing.
    m_Options.headless = true;
    return true;
}

bool Application::OpenWindow() {
    // A screenshot wanted without a display renders offscreen.
    if (!m_Options.screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        // The final 0 tells setenv not to overwrite, so a driver already named in the environment
        // is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // nobody is listening either
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return false;
    // SDL applies these attributes when it creates the window and the context, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("Sarvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_Options.width, m_Options.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // CloseWindow looks at the members, which are not set yet, so the local window is
        // destroyed here.
        SDL_DestroyWindow(window);
        return false;
    }
#ifndef __EMSCRIPTEN__  // the browser paces frames itself
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive vsync is refused on some drivers
#endif
    // From here on CloseWindow can undo everything, which the failure path of the renderers below
    // relies on. The renderers need the context that SDL_GL_CreateContext has just made current.
    m_Window = window;
    m_GlContext = context;
    m_Renderer = std::make_unique<Renderer>();
    m_UIRenderer = std::make_unique<UIRenderer>();
    if (!m_Renderer->Initialize() || !m_UIRenderer->Initialize()) {
        CloseWindow();
        return false;
    }
    return true;
}

// Called from the destructor even when there never was a window, and again after a failed
// OpenWindow; the null checks and the clearing at the end make such a call do nothing.
void Application::CloseWindow() {
    m_UIRenderer.reset();  // their GL objects go while the context exists
    m_Renderer.reset();
    if (m_GlContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_GlContext));
    if (m_Window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_Window));
    // m_Window still holds its old value here and serves as the sign that a window had been
    // opened; that is why the pointers are cleared last.
    if (m_Window) SDL_Quit();
    m_GlContext = m_Window = nullptr;
}

// Returns false once the window state asks to quit, which ends the run.
bool Application::PumpEvents() {
    auto* window = static_cast<SDL_Window*>(m_Window);
    // On a high-DPI display the two sizes differ: a window 400 units wide may have a drawable 800
    // pixels wide. RenderFrame gives the UI the drawable size.
    SDL_GetWindowSize(window, &m_WindowState.windowWidth, &m_WindowState.windowHeight);
    SDL_GL_GetDrawableSize(window, &m_WindowState.drawableWidth, &m_WindowState.drawableHeight);
    // Remembered before pumping, so the block at the end acts on a change of focus and not on each
    // frame without focus.
    bool wasFocused = m_WindowState.focused;
    m_Input.PumpAll(m_PointerInput, m_WindowState);  // muted during a replay
    if (m_WindowState.toggleFullscreen) {
        // The flag is a request; left set, it would switch the mode back and forth every frame.
        m_WindowState.toggleFullscreen = false;
        m_Fullscreen = !m_Fullscreen;
        SDL_SetWindowFullscreen(window, m_Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (wasFocused != m_WindowState.focused) {
        if (m_Audio) m_Audio->SetDevicePaused(!m_WindowState.focused);
        // Going to the background is when a phone may end the process: make the settings file whole.
        if (!m_WindowState.focused && m_Settings) m_Settings->Checkpoint();
    }
    return !m_WindowState.quit;
}

void Application::RenderFrame(bool lastFrame) {
    auto* window = static_cast<SDL_Window*>(m_Window);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);  // asked again every frame: the window may have been resized
    // This follows the world's update of the same frame, so after a resize the UI's events use the
    // new size from the next frame on.
    m_UIEvents->SetScreenSize(w, h);
    // CPU time of this thread, taken around the drawing alone: waiting for the display in
    // SDL_GL_SwapWindow is not counted as render cost.
    double start = Time::ThreadCpuSeconds();
    m_Renderer->Render(*m_World, w, h);
    m_UIRenderer->Render(*m_World, w, h);
    m_RenderSeconds += Time::ThreadCpuSeconds() - start;
    // Must come before the swap, after which the contents of the back buffer are undefined. A
    // failed screenshot is logged but does not change the exit status.
    if (lastFrame && !m_Options.screenshot.empty()) {
        if (m_Renderer->WriteScreenshot(m_Options.screenshot)) Log::Information("Screenshot written to " + m_Options.screenshot);
        else Log::Error("The screenshot could not be written to " + m_Options.screenshot);
    }
    SDL_GL_SwapWindow(window);
}

void Application::PrintBench() const {
    // Without a frame there is nothing to average, and the divisions below would be by zero.
    if (!m_Options.bench || m_FramesRun == 0) return;
    double n = static_cast<double>(m_FramesRun);
    double physics = m_PhysicsSeconds * 1000.0 / n;
    // The update total includes physics, so it is taken out here. With 100 frames, 0.5 s of update
    // and 0.2 s of physics, this prints 3 ms of update and 2 ms of physics.
    double update = m_UpdateSeconds * 1000.0 / n - physics;
    std::printf("bench: frames=%ld update_ms=%.3f physics_ms=%.3f render_ms=%.3f\n", m_FramesRun, update, physics,
                m_RenderSeconds * 1000.0 / n);
}

// A false result becomes exit status 1 in FinishRun, unless a signal ended the run.
bool Application::SaveRecording() {
    std::string error;
    if (!m_Recording.Save(m_Options.record, error)) {
        Log::Error(fmt::format("The recording could not be written to \"{}\": {}", m_Options.record, error));
        return false;
    }
    Log::Information(fmt::format("Recorded {} frames to {}", m_Recording.FrameCount(), m_Options.record));
    return true;
}

void Application::BeginRun() {
    const bool replaying = IsReplaying();
    // Headless without a frame limit plays ten seconds of game time; a replay plays its recording.
    m_Run.limit = m_Options.frames.value_or(m_Options.headless && !replaying ? 600 : -1);
    // Headless runs and screenshots step a fixed 1/60 s, so they come out the same every time.
    m_Run.fixedStep = m_Options.headless || !m_Options.screenshot.empty();
#ifdef __EMSCRIPTEN__
    // In a page the autopilot's run comes out as the headless one, whatever the browser's pace.
    if (m_Options.autoplay) m_Run.fixedStep = true;
#endif
    // The first live frame measures its step from here, so the time spent loading is not counted
    // as game time.
    m_Run.last = SteadyClock::now();
}

// Besides steering the loop, this tells RunFrame whether the frame it has just counted was the
// last. With a limit of 3 it turns false once m_FramesRun is 3, so the third frame is drawn as the
// last one.
bool Application::FramesLeft() const {
    if (m_StopRequested || StopSignals::Received() != 0 || (m_Run.limit >= 0 && m_FramesRun >= m_Run.limit)) return false;
    return !IsReplaying() || m_ReplayFrame < m_Recording.FrameCount();
}

// Returns false only when the window asks to quit. A true result does not mean that a frame was
// played: without focus it returns early and counts nothing.
bool Application::RunFrame() {
    const bool replaying = IsReplaying();
    const bool fixedStep = m_Run.fixedStep;
    auto& last = m_Run.last;
    if (!m_Options.headless && !PumpEvents()) return false;
    if (!m_WindowState.focused) {
        // In the background: no game time passes; wait for the window to come back.
#ifndef __EMSCRIPTEN__  // a page's frames stop by themselves while it is hidden
        SDL_WaitEventTimeout(nullptr, 100);
#endif
        // Moves the clock along while waiting, so the first step after the focus returns does not
        // contain the whole time away. The replay position stays where it is too.
        last = SteadyClock::now();
        return true;
    }
    const auto frameStart = SteadyClock::now();
    double delta;
    if (replaying) {
        // Where live input would have arrived: before BeforeFrame.
        delta = m_Recording.DeltaTime(m_ReplayFrame);
        // The recorded events go directly to the target, past m_PointerInput, which is muted
        // during a replay.
        if (IPointerSink* target = m_PointerInput.Target())
            for (const InputEvent& e : m_Recording.Events(m_ReplayFrame)) Deliver(e, *target);
        ++m_ReplayFrame;
    } else if (fixedStep) {
        // A target rate of 30 gives steps of 1/30 s; a rate of 0 or less falls back to 60.
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        delta = 1.0 / fps;
    } else {
        delta = std::chrono::duration<double>(frameStart - last).count();
        // Measuring from frame start to frame start puts the drawing and the sleep at the end of
        // the previous frame into this step.
        last = frameStart;
    }
    if (BeforeFrame) BeforeFrame();
    // Stands after BeforeFrame so that pointer input sent there through m_PointerInput is stored
    // with this frame. The step stored is the very delta passed to the world below, which lets a
    // replay advance alike.
    m_PointerInput.CommitFrame(delta);  // while recording: this frame's step and input so far
    m_World->Frame(delta);
    m_UpdateSeconds += m_World->LastFrameCpuSeconds();
    m_PhysicsSeconds += m_World->LastPhysicsCpuSeconds();
    Haptics::Update(static_cast<float>(delta));
    // Counted before AfterFrame and before FramesLeft is asked below; otherwise the last frame
    // would not be recognised as the last.
    ++m_FramesRun;
    if (AfterFrame) AfterFrame();
    if (!m_Options.headless) {
        // Asked after AfterFrame, so a stop requested there already makes this the last frame.
        RenderFrame(!FramesLeft());
#ifdef __EMSCRIPTEN__
        if (m_FramesRun == 1) WebPage::FirstFrameShown();
#else
        if (replaying && !fixedStep) {
            // A replay in a window plays at the pace it was recorded at.
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(delta)));
        } else if (int fps = Time::TargetFrameRate(); fps > 0 && !fixedStep) {
            // In this branch last equals frameStart, since neither a replay nor a fixed step gets
            // here. At a target rate of 50 the frame therefore ends 20 ms after it began.
            auto frameEnd = last + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
#endif
    }
    return true;
}

int Application::FinishRun() {
    PrintBench();
    // Read once, so the message and the exit status speak of the same signal even if another
    // arrives meanwhile.
    const int signal = StopSignals::Received();
    if (signal != 0) Log::Information(fmt::format("Stopped by signal {} ({}) after {} frames.", signal, strsignal(signal), m_FramesRun));
    // The recording is saved before the signal decides the status, so a run stopped with Ctrl-C
    // keeps it. The signal's status then takes precedence over a failed save.
    const bool saved = !IsRecording() || SaveRecording();
    if (signal != 0) return StopSignals::ExitStatus(signal);
    return saved ? 0 : 1;
}

#ifdef __EMSCRIPTEN__
int Application::Run() {
    BeginRun();
    // The browser calls each frame at its own pace; this call does not return. The end of the run
    // goes to AfterRun, and the settings are made whole as when a window closes.
    emscripten_set_main_loop_arg(
        [](void* self) {
            // Emscripten takes a plain function pointer, so the lambda can't capture anything and
            // gets the Application as its argument. The object therefore has to stay alive until
            // the loop is cancelled.
            auto& app = *static_cast<Application*>(self);
            if (app.FramesLeft() && app.RunFrame()) return;
            // Cancelled first, so the browser does not call another frame once the run has been
            // finished.
            emscripten_cancel_main_loop();
            const int status = app.FinishRun();
            if (app.m_Settings) app.m_Settings->Checkpoint();
            if (app.AfterRun) app.AfterRun(status);
        },
        this, 0, 1);
    // Not reached: the last argument above makes Emscripten leave the calling code instead of
    // returning. The real status goes to AfterRun.
    return 0;
}
#else
// Closing the window breaks out of the loop but still passes through FinishRun, so the bench line
// is printed and a recording saved as at any other end.
int Application::Run() {
    BeginRun();
    while (FramesLeft())
        if (!RunFrame()) break;
    return FinishRun();
}
#endif

}  // namespace Engine
