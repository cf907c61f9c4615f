#pragma once
// Level01 (or another level) played headless through the app, a frame at a time, for the tests of the shipped
// character: a finger's input before each frame, a look at the player after it.
#include "engine/app/Application.h"
#include "engine/physics/Joint.h"
#include "engine/render/Screen.h"
#include "game/flow/GameTypes.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerController.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Level01Run {

using Tovik::Sarvo::PlayerControlling::PlayerController;

// Runs `frames` frames; `input(frame, pointer)` may press, drag and lift (the pointer is the app's
// input), `sample(frame, player)` looks after each frame while there is a player.
// A headless run of `scene` in `assets` (Level01 of the game's assets by default) for `frames`
// frames over the data folder `data` (a test's own: tests run side by side), with the game's types
// registered.
inline Engine::ApplicationOptions Options(long frames, const Testing::TempFolder& data,
                                          const std::string& scene = "levels/Level01",
                                          const std::string& assets = SARVO_SOURCE_DIR "/assets") {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::ApplicationOptions options;
    options.headless = true;
    options.frames = frames;
    options.scene = scene;
    options.dataDirectory = data.Path();
    options.assetsDirectory = assets;
    return options;
}

inline void Play(long frames, const std::function<void(long, Engine::IPointerSink&)>& input,
                 const std::function<void(long, PlayerController&)>& sample, const std::string& scene = "levels/Level01",
                 const std::string& assets = SARVO_SOURCE_DIR "/assets") {
    Testing::TempFolder data("sarvo-level01-run");
    Engine::Application app(Options(frames, data, scene, assets));
    ASSERT_TRUE(app.Start()) << scene << " did not start";
    app.BeforeFrame = [&] { input(app.FramesRun(), app.PointerInput()); };
    app.AfterFrame = [&] {
        if (auto* player = app.GetWorld().FindComponent<PlayerController>()) sample(app.FramesRun(), *player);
    };
    app.Run();
}

// A drag down by `fraction` of the screen height: down at frame `at`, past the threshold at the
// next frame, the full drag at the one after.
inline void Drag(long frame, long at, float fraction, Engine::IPointerSink& pointer) {
    const float w = static_cast<float>(Engine::Screen::Width()), h = static_cast<float>(Engine::Screen::Height());
    const Engine::Vector2 start(w * 0.5f, h * 0.6f);
    if (frame == at) pointer.PointerDown(start, 0);
    if (frame == at + 1) pointer.PointerMove(start - Engine::Vector2(0, 10), 0);
    if (frame == at + 2) pointer.PointerMove(start - Engine::Vector2(0, 10 + fraction * h), 0);
}

// The sum of the spine's hinge angles, degrees (negative is back).
inline float Bend(const PlayerController& player) {
    float sum = 0;
    for (const auto& joint : player.Spine()->Joints())
        if (const Engine::HingeJoint* j = joint.Get()) sum += j->GetAngle();
    return sum;
}

// The highest point of the spring chain: the tops of its segments.
inline float TopOfSpine(const PlayerController& player) {
    float top = -1e9f;
    for (const auto& joint : player.Spine()->Joints())
        if (const Engine::HingeJoint* j = joint.Get())
            if (const Engine::Transform* end = j->GetTransform().Find("End")) top = std::max(top, end->GetPosition().y);
    return top;
}

}  // namespace Level01Run
