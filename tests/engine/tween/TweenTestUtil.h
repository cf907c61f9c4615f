#pragma once
// The virtual clock for tween tests: a manager of the test's own, stepped with a fixed delta, and
// a recorder that notes every callback of a tween with the frame it fired in.
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::TweenTest {

class TweenFixture : public ::testing::Test {
protected:
    // 1/64 s: close to 60 frames per second and exact in binary, so expected values are exact.
    static constexpr float kStep = 1.0f / 64.0f;

    void Step(int frames = 1, float dt = kStep) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            manager.Update(dt, dt);
        }
    }
    // Game time scaled by timeScale, real time not.
    void StepScaled(int frames, float dt, float timeScale) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            manager.Update(dt * timeScale, dt);
        }
    }

    // Notes "<frame> <Callback>" for every callback of t (waypoints as "Waypoint <i>").
    Tween& Record(Tween& t) {
        return t.OnStart([this] { Note("Start"); })
            .OnPlay([this] { Note("Play"); })
            .OnPause([this] { Note("Pause"); })
            .OnUpdate([this] { Note("Update"); })
            .OnRewind([this] { Note("Rewind"); })
            .OnComplete([this] { Note("Complete"); })
            .OnStepComplete([this] { Note("StepComplete"); })
            .OnKill([this] { Note("Kill"); })
            .OnWaypointChange([this](int i) { Note("Waypoint " + std::to_string(i)); });
    }
    void Note(const std::string& what) { log.push_back(std::to_string(frame) + " " + what); }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    // A float the tests animate, with its accessors.
    struct Value {
        float v = 0;
        int sets = 0;
    };
    Tween& FloatTween(Value& value, float end, float duration) {
        return manager.To([&value] { return value.v; },
                          [&value](float x) {
                              value.v = x;
                              ++value.sets;
                          },
                          end, duration);
    }

    TweenManager manager;
    std::vector<std::string> log;
    int frame = 0;
};

using Lines = std::vector<std::string>;

}  // namespace Engine::TweenTest
