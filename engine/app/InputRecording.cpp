/*
 * Keeps a run's input as a list of frames and one flat list of events, and converts both to
 * line-based text and back. While recording, RecordingPointerSink passes input to its target at
 * once and holds a copy; CommitFrame then opens a frame and files the held copies under it. ToText
 * writes header, scene, frames with their events, and a closing count; FromText insists on that
 * order and leaves the recording empty when it fails. Finite numbers are written so that they read
 * back to the same value.
 */
#include "engine/app/InputRecording.h"

#include "engine/storage/SafeFile.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

// Pass uses this for live input as well, so a stored event reaches a sink through the same calls
// as a live one.
void Deliver(const InputEvent& event, IPointerSink& sink) {
    switch (event.kind) {
        case InputEventKind::PointerDown: sink.PointerDown(event.position, event.pointerId); break;
        case InputEventKind::PointerMove: sink.PointerMove(event.position, event.pointerId); break;
        case InputEventKind::PointerUp: sink.PointerUp(event.position, event.pointerId); break;
        case InputEventKind::BackKey: sink.BackKey(); break;
    }
}

// ---------------------------------------------------------------------------------------------
// The recording

void InputRecording::Clear() {
    // The scene stays; FromText and Load reset it themselves.
    m_Frames.clear();
    m_Events.clear();
}

void InputRecording::Reserve(size_t frames, size_t events) {
    m_Frames.reserve(frames);
    m_Events.reserve(events);
}

// The frame stores only where its events begin: the index the next event will get. With 3 events
// so far it stores 3, and whatever AddEvent appends before the next AddFrame belongs to it.
void InputRecording::AddFrame(double deltaTime) {
    m_Frames.push_back({deltaTime, static_cast<uint32_t>(m_Events.size())});
}

// An event belongs to the latest frame, so before the first AddFrame it is refused and nothing is
// stored.
bool InputRecording::AddEvent(const InputEvent& event) {
    if (m_Frames.empty()) return false;
    m_Events.push_back(event);
    return true;
}

// A frame's events end where the next frame's begin, or at the end of the list for the last frame.
// With starts 0, 2, 2 and 5 events, frame 0 has events 0 and 1, frame 1 has none and frame 2 has
// events 2 to 4. `frame` must be below the number of frames; it is not checked. The span points
// into m_Events, so don't keep it across AddEvent or Clear.
std::span<const InputEvent> InputRecording::Events(size_t frame) const {
    size_t first = m_Frames[frame].firstEvent;
    size_t end = frame + 1 < m_Frames.size() ? m_Frames[frame + 1].firstEvent : m_Events.size();
    return {m_Events.data() + first, end - first};
}

namespace {

// "0x1.1111111111111p-6": std::to_chars writes hexadecimal without the prefix.
void AppendHexDouble(std::string& out, double value) {
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::hex);
    std::string_view digits(buffer.data(), static_cast<size_t>(end - buffer.data()));
    // The minus has to come before the prefix, where ParseDouble looks for it: -0.5 becomes
    // "-0x1p-1".
    if (!digits.empty() && digits.front() == '-') {
        out += '-';
        digits.remove_prefix(1);
    }
    if (digits.find_first_not_of("0123456789abcdefp+-.") == std::string_view::npos) out += "0x";  // not inf/nan
    out += digits;
}

void AppendFloat(std::string& out, float value) {
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);  // shortest exact form
    out.append(buffer.data(), end);
}

// Takes decimal as well as hexadecimal. Sign and prefix are stripped by hand because from_chars
// does not accept "0x". Use `out` only when this returns true: it may have been written before a
// failure.
bool ParseDouble(std::string_view text, double& out) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (hex) digits.remove_prefix(2);
    // from_chars would take a minus of its own, so without this "--1" and "0x-1" would pass.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out,
                                     hex ? std::chars_format::hex : std::chars_format::general);
    // The whole text must be used up, so "1.5s" fails. from_chars also reads "inf" and "nan",
    // hence the finite check.
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(out)) return false;
    if (negative) out = -out;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Negative numbers are accepted, which the mouse and stick pointer ids (-1 and -2) need; a value
// too large for an int fails.
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Splits on runs of spaces and tabs; false when there are more than `out` can hold.
bool Split(std::string_view line, std::array<std::string_view, 5>& out, size_t& count) {
    count = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // On a sixth field `out` and `count` still hold the first five, which FromText relies on
        // for scene paths with several spaces. The longest event line has four fields, so one
        // field too many still shows up in `count`.
        if (count == out.size()) return false;
        out[count++] = line.substr(start, i - start);
    }
    return true;
}

}  // namespace

std::string InputRecording::ToText() const {
    std::string out;
    out.reserve(64 + m_Scene.size() + m_Frames.size() * 26 + m_Events.size() * 24);
    out += fmt::format("{} {}\nscene {}\n", FormatName, FormatVersion, m_Scene);
    // Each frame line comes before its events, the order AddEvent needs on reading. A press in a
    // 1/60 s frame gives "f 0x1.1111111111111p-6" and then, for example, "d 270 480 -1".
    for (size_t f = 0; f < m_Frames.size(); ++f) {
        out += "f ";
        AppendHexDouble(out, m_Frames[f].deltaTime);
        out += '\n';
        for (const InputEvent& e : Events(f)) {
            if (e.kind == InputEventKind::BackKey) {
                out += "b\n";
                continue;
            }
            out += e.kind == InputEventKind::PointerDown ? "d " : e.kind == InputEventKind::PointerMove ? "m " : "u ";
            AppendFloat(out, e.position.x);
            out += ' ';
            AppendFloat(out, e.position.y);
            out += ' ';
            out += std::to_string(e.pointerId);
            out += '\n';
        }
    }
    out += fmt::format("end {}\n", m_Frames.size());
    return out;
}

// Reads line by line, with `expect` naming what may come next. `file` is used only in messages,
// which have the form "file:line: problem". A failure anywhere also drops the frames read up to
// then.
bool InputRecording::FromText(std::string_view text, const std::string& file, std::string& error) {
    auto forget = [this] {
        Clear();
        m_Scene.clear();
        m_SceneLine = 0;
    };
    forget();
    size_t lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}:{}: {}", file, lineNumber, what);
        forget();
        return false;
    };
    const std::string header = fmt::format("{} {}", FormatName, FormatVersion);
    enum class Expect { Header, Scene, Frames, Nothing } expect = Expect::Header;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        ++lineNumber;
        // Accepts files whose line ends were changed to CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::array<std::string_view, 5> field;
        size_t count = 0;
        bool fits = Split(line, field, count);
        if (expect == Expect::Header) {
            int version = 0;
            // Checked before the general header test, so that a well-formed header of another
            // version gets a message naming both versions.
            if (count == 2 && field[0] == FormatName && ParseInt(field[1], version) && version != FormatVersion)
                return fail(fmt::format("format version {} is not one this build reads (it reads {})", version, FormatVersion));
            if (!fits || count != 2 || field[0] != FormatName || version != FormatVersion)
                return fail(fmt::format("expected the header \"{}\"", header));
            expect = Expect::Scene;
            continue;
        }
        // Blank lines are allowed from here on, even after the end line, but not before the
        // header, which is tested above.
        if (count == 0) continue;
        if (expect == Expect::Nothing) return fail("a line after the \"end\" line");
        const std::string_view kind = field[0];
        if (expect == Expect::Scene) {
            // `fits` is deliberately left out: a path with many spaces overflows the fields, yet
            // field[1] still marks where it starts.
            if (kind != "scene" || count < 2) return fail("expected \"scene <asset path>\" after the header");
            // The rest of the line, so a path may hold spaces.
            std::string_view rest = line.substr(static_cast<size_t>(field[1].data() - line.data()));
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
            m_Scene = rest;
            m_SceneLine = lineNumber;
            expect = Expect::Frames;
            continue;
        }
        if (kind == "f") {
            double dt = 0;
            if (!fits || count != 2) return fail("expected \"f <time step>\"");
            if (!ParseDouble(field[1], dt) || dt < 0)
                return fail(fmt::format("\"{}\" is not a time step (a finite number of seconds, 0 or more)", field[1]));
            AddFrame(dt);
        } else if (kind == "b") {
            if (!fits || count != 1) return fail("expected \"b\" alone");
            if (!AddEvent({InputEventKind::BackKey, {}, 0})) return fail("an event before the first \"f\" line");
        } else if (kind == "d" || kind == "m" || kind == "u") {
            if (!fits || count != 4) return fail(fmt::format("expected \"{} <x> <y> <pointer id>\"", kind));
            InputEvent e;
            e.kind = kind == "d" ? InputEventKind::PointerDown : kind == "m" ? InputEventKind::PointerMove : InputEventKind::PointerUp;
            for (size_t axis = 0; axis < 2; ++axis) {
                float& value = axis == 0 ? e.position.x : e.position.y;
                if (!ParseFloat(field[1 + axis], value))
                    return fail(fmt::format("\"{}\" is not a finite number", field[1 + axis]));
            }
            if (!ParseInt(field[3], e.pointerId)) return fail(fmt::format("\"{}\" is not a pointer id (a whole number)", field[3]));
            if (!AddEvent(e)) return fail("an event before the first \"f\" line");
        } else if (kind == "end") {
            int frames = 0;
            if (!fits || count != 2 || !ParseInt(field[1], frames) || frames < 0)
                return fail("expected \"end <number of frames>\"");
            // Catches whole frame lines lost or repeated in the middle, which would otherwise
            // still parse.
            if (static_cast<size_t>(frames) != m_Frames.size())
                return fail(fmt::format("the end line counts {} frames, but {} came before it", frames, m_Frames.size()));
            expect = Expect::Nothing;
        } else {
            return fail(fmt::format("unknown line kind \"{}\" (expected f, d, m, u, b or end)", kind));
        }
    }
    switch (expect) {
        case Expect::Header:
            lineNumber = 1;
            return fail(fmt::format("expected the header \"{}\"", header));
        case Expect::Scene: return fail("expected \"scene <asset path>\" after the header");
        case Expect::Frames: return fail("the file ends without its \"end\" line: it was cut short");
        case Expect::Nothing: break;
    }
    return true;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    return WriteFileAtomically(path, ToText(), &error);
}

bool InputRecording::Load(const std::string& path, std::string& error) {
    Clear();
    m_Scene.clear();
    m_SceneLine = 0;
    std::error_code ec;
    // On some systems a folder can be opened like a file and fails only when read. The error_code
    // form doesn't throw; if the check itself fails, opening the file below reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": a folder, not a recording";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the file could not be opened";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only `in` is tested: an empty file sets the fail bit on `text`, and should go on to FromText
    // for its message about the header.
    if (in.bad()) {
        error = path + ": the file could not be read";
        return false;
    }
    return FromText(text.str(), path, error);
}

// ---------------------------------------------------------------------------------------------
// The app's pointer sink

void RecordingPointerSink::CommitFrame(double deltaTime) {
    // The frame must be added before its events, because AddEvent files them under the latest
    // frame. A frame without input is added too, so its time step is kept.
    if (!m_Recording) return;
    m_Recording->AddFrame(deltaTime);
    for (const InputEvent& e : m_Pending) m_Recording->AddEvent(e);
    m_Pending.clear();
}

// When muted, input is neither recorded nor delivered. Without a target it is still recorded.
void RecordingPointerSink::Pass(const InputEvent& event) {
    if (m_Muted) return;
    if (m_Recording) m_Pending.push_back(event);
    if (m_Target) Deliver(event, *m_Target);
}

void RecordingPointerSink::PointerDown(const Vector2& p, int id) { Pass({InputEventKind::PointerDown, p, id}); }
void RecordingPointerSink::PointerMove(const Vector2& p, int id) { Pass({InputEventKind::PointerMove, p, id}); }
void RecordingPointerSink::PointerUp(const Vector2& p, int id) { Pass({InputEventKind::PointerUp, p, id}); }
// The empty position and id 0 match what FromText builds for a "b" line.
void RecordingPointerSink::BackKey() { Pass({InputEventKind::BackKey, {}, 0}); }

}  // namespace Engine
