#pragma once
// InputRecording: the input of a run, frame by frame (each frame's time step and the pointer and
// back-key events that reached the app's pointer sink before that frame's world step), so a replay
// feeds the world exactly what it saw and comes out the same.
//
// Text form, one item a line, fields separated by spaces:
//   sarvo-input 2          the header: format name and version
//   scene <asset path>     the scene the run started in (the rest of the line)
//   f <dt>                 a frame and its time step in seconds, written as a hexadecimal float
//                          (0x1.1111111111111p-6) so it reads back bit-exact; a decimal also reads
//   d <x> <y> <id>         pointer down, move, up (drawable pixels, y up; the pointer's id)
//   m <x> <y> <id>
//   u <x> <y> <id>
//   b                      the back key
//   end <frames>           the last line: the number of frames, so a file cut short is refused
// Events belong to the "f" line above them. Empty lines are skipped.
//
// RecordingPointerSink is the app's pointer sink: it passes input on to the sink behind it and,
// while recording, keeps each event for the next frame the app commits.
#include "engine/app/InputPump.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class InputEventKind : uint8_t { PointerDown, PointerMove, PointerUp, BackKey };

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerDown;
    Vector2 position{};  // zero for the back key
    int pointerId = 0;   // zero for the back key
    bool operator==(const InputEvent&) const = default;
};

// Hands one event to a sink.
void Deliver(const InputEvent& event, IPointerSink& sink);

class InputRecording {
public:
    static constexpr std::string_view FormatName = "sarvo-input";
    static constexpr int FormatVersion = 2;

    // Empties the frames and events; the scene stays.
    void Clear();
    void Reserve(size_t frames, size_t events);
    // Starts a frame; the events added after it belong to it.
    void AddFrame(double deltaTime);
    // Adds an event to the last frame; false (and nothing added) when there is no frame yet.
    bool AddEvent(const InputEvent& event);

    // The asset path of the scene the recorded run started in.
    const std::string& Scene() const { return m_Scene; }
    void SetScene(std::string scene) { m_Scene = std::move(scene); }
    // The line of the file the scene was read from (0 when not read from a file).
    size_t SceneLine() const { return m_SceneLine; }

    size_t FrameCount() const { return m_Frames.size(); }
    size_t EventCount() const { return m_Events.size(); }
    double DeltaTime(size_t frame) const { return m_Frames[frame].deltaTime; }
    // Valid until the recording changes.
    std::span<const InputEvent> Events(size_t frame) const;

    std::string ToText() const;
    // Replaces the contents (scene included) with the parsed text. On failure: false,
    // "<file>:<line>: <what>" in error, and the recording left empty.
    bool FromText(std::string_view text, const std::string& file, std::string& error);
    // Writes the text form through WriteFileAtomically: the file is whole or not there (or old).
    bool Save(const std::string& path, std::string& error) const;
    bool Load(const std::string& path, std::string& error);

private:
    struct Frame {
        double deltaTime = 0;
        uint32_t firstEvent = 0;
    };
    std::string m_Scene;
    size_t m_SceneLine = 0;
    std::vector<Frame> m_Frames;
    std::vector<InputEvent> m_Events;
};

class RecordingPointerSink final : public IPointerSink {
public:
    // Where input goes on to (not owned; null: nowhere).
    void SetTarget(IPointerSink* target) { m_Target = target; }
    IPointerSink* Target() const { return m_Target; }
    // While recording, events are kept until CommitFrame hands them to `recording` (not owned).
    void SetRecording(InputRecording* recording) { m_Recording = recording; }
    // Muted, nothing passes (a replay feeds the target itself; the recording already holds this input).
    void SetMuted(bool muted) { m_Muted = muted; }
    // Starts a frame of deltaTime in the recording with the events kept since the last commit.
    void CommitFrame(double deltaTime);

    void PointerDown(const Vector2& position, int pointerId) override;
    void PointerMove(const Vector2& position, int pointerId) override;
    void PointerUp(const Vector2& position, int pointerId) override;
    void BackKey() override;

private:
    void Pass(const InputEvent& event);

    IPointerSink* m_Target = nullptr;
    InputRecording* m_Recording = nullptr;
    bool m_Muted = false;
    std::vector<InputEvent> m_Pending;  // cleared, not freed, at each commit
};

}  // namespace Engine
