#pragma once
// Inside engine/tween: the value kinds of a tween. Each kind (TweenKinds.cpp) keeps together how it
// reads its start values and how it computes its value at a position; Tween::Initialize and
// Tween::ApplyValue, in the same file, do what the kinds share (the loop, the ease, snapping, the
// setter) and hand the rest to the tween's kind.
#include "engine/tween/Tween.h"

namespace Engine {

// The floats of a packed value, x first.
inline float* Components(TweenValue& v) { return &v.x; }
inline const float* Components(const TweenValue& v) { return &v.x; }

// Each kind has Start(Tween&), which reads the start values (unless From set them) and turns a
// speed into a duration; Apply(const Tween&, const Frame&, TweenValue& v), which computes the
// value at the frame into v (holding the start value on entry); and kSnaps, whether SetSnapping
// rounds its values.
struct Tween::Kinds {
    // The start, a relative end made absolute, and the change between them, over the first n
    // floats and the integer (numbers and ints alike).
    static void ReadChange(Tween& t, int n);
    // Kind::Apply, then whether the result is to be snapped.
    template <class Kind>
    static bool Apply(const Tween& t, const Frame& f, TweenValue& v) {
        Kind::Apply(t, f, v);
        return Kind::kSnaps;
    }

    template <int N>
    struct Numbers;    // Float, Vector2, Vector3, Vector4 (N floats): component by component
    struct Integer;    // int: rounded to whole steps
    struct Rotation;   // Quaternion: by slerp
    struct Offsets;    // shake and punch: through offsets from the start
    struct Waypoints;  // Path: along a path; also fires the waypoints passed (Passed)
};

}  // namespace Engine
