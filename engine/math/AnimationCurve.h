#pragma once
// Keyframed float curves evaluated with cubic Hermite segments, as animation and tween systems
// use them.
//
// Contents: Keyframe (with operator<<), AnimationCurve.
//
// Between keys i and i+1 the curve is the cubic Hermite spline through their values whose
// slopes (value per unit of time) are key[i].outTangent and key[i+1].inTangent. An infinite
// tangent at either end of a segment makes it a step: the segment holds key[i]'s value. Outside
// the keys the curve is clamped: the first key's value before it, the last key's after it.
#include <ostream>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;

    Keyframe() = default;
    Keyframe(float time_, float value_) : time(time_), value(value_) {}
    Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    bool operator==(const Keyframe&) const = default;
};

// "Keyframe(time, value, in, out)", for test output.
inline std::ostream& operator<<(std::ostream& os, const Keyframe& k) {
    return os << "Keyframe(" << k.time << ", " << k.value << ", " << k.inTangent << ", " << k.outTangent << ")";
}

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys, sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The value at time: 0 with no keys, the key's value with one.
    float Evaluate(float time) const;

    // Inserts a key (zero tangents for the (time, value) form), keeping the keys in time order.
    // Returns its index, or -1 (and changes nothing) when a key already has exactly that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Removes the key at index; an index out of range is ignored.
    void RemoveKey(int index);
    // Replaces the key at index with key and re-sorts; returns the key's new index. If another
    // key already has key.time the moved key keeps its old time instead. -1 for an index out of
    // range.
    int MoveKey(int index, const Keyframe& key);

    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    int Length() const { return static_cast<int>(m_Keys.size()); }
    // A copy of the key at index; a default Keyframe for an index out of range.
    Keyframe operator[](int index) const;

    // Time of the first and last key (0 with no keys).
    float StartTime() const { return m_Keys.empty() ? 0.0f : m_Keys.front().time; }
    float EndTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

    // A straight line: two keys whose tangents all equal the slope. Equal times give one key.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two keys of the same value with zero tangents.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Two keys with zero tangents: 3s^2 - 2s^3 in between. Equal times give one key.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Sets both tangents of the key at index to a blend of the slopes to its neighbours:
    // (1 + weight)/2 of the slope from the previous key plus (1 - weight)/2 of the slope to the
    // next (weight -1..1, 0 = their mean). An end key takes the slope to its one neighbour.
    void SmoothTangents(int index, float weight);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_Keys;
};

}  // namespace Engine
