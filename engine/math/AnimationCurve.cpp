/*
 * Evaluates and edits a curve stored as keys in time order. The constructor sorts, and adding or
 * moving a key inserts it at its sorted place, because evaluation finds its segment by binary
 * search and needs that order. Two keys can come to share a time only through the constructor:
 * AddKey refuses a taken time and MoveKey falls back to the key's old one.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(), ByTime);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0.0f;
    const Keyframe& first = m_Keys.front();
    const Keyframe& last = m_Keys.back();
    // Negated so that NaN stops here; it would pass both plain comparisons, and the search below
    // would then return the end iterator, which must not be dereferenced.
    if (!(time > first.time)) return first.value;  // also NaN
    if (time >= last.time) return last.value;

    // The segment [k0.time, k1.time) holding time; k1.time > time >= k0.time, so dt > 0.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Tested before the arithmetic, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time but s runs from 0 to 1, hence the factor dt. With zero-tangent
    // keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * k0.value + h10 * (k0.outTangent * dt) + h01 * k1.value + h11 * (k1.inTangent * dt);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key, ByTime);
    if (at != m_Keys.end() && at->time == key.time) return -1;
    const auto index = at - m_Keys.begin();
    m_Keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    m_Keys.erase(m_Keys.begin() + index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    Keyframe moved = key;
    for (int i = 0; i < Length(); ++i)
        if (i != index && m_Keys[static_cast<size_t>(i)].time == key.time) moved.time = m_Keys[static_cast<size_t>(index)].time;
    // Erased before the search, so the index found is the final one. With keys at 0, 1 and 2,
    // moving the first to 1.5 returns 1; moving it to 2 keeps time 0 and returns 0, but takes the
    // new value and tangents.
    m_Keys.erase(m_Keys.begin() + index);
    const auto at = std::upper_bound(m_Keys.begin(), m_Keys.end(), moved, ByTime);
    const auto newIndex = at - m_Keys.begin();
    m_Keys.insert(at, moved);
    return static_cast<int>(newIndex);
}

Keyframe AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= Length()) return Keyframe();
    return m_Keys[static_cast<size_t>(index)];
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Reversed ends give the same line: both differences change sign, and the constructor sorts
    // the keys.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length() || Length() < 2) return;
    Keyframe& key = m_Keys[static_cast<size_t>(index)];
    auto slope = [](const Keyframe& a, const Keyframe& b) {
        const float dt = b.time - a.time;
        // Neighbours from the constructor may share a time; a flat slope avoids dividing by zero.
        return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
    };
    float tangent;
    if (index == 0) {
        tangent = slope(key, m_Keys[1]);
    } else if (index == Length() - 1) {
        tangent = slope(m_Keys[static_cast<size_t>(index - 1)], key);
    } else {
        weight = std::clamp(weight, -1.0f, 1.0f);
        // With slopes 2 before and 6 after, weight 0.5 gives 0.75 * 2 + 0.25 * 6 = 3.
        tangent = 0.5f * (1.0f + weight) * slope(m_Keys[static_cast<size_t>(index - 1)], key) +
                  0.5f * (1.0f - weight) * slope(key, m_Keys[static_cast<size_t>(index + 1)]);
    }
    key.inTangent = tangent;
    key.outTangent = tangent;
}

}  // namespace Engine
