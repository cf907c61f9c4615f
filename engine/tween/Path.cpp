/*
 * Turns waypoints into a polyline or Catmull-Rom curve that can be sampled by fraction of its
 * length. Set stores the points and ends in Measure, which fills two tables of running distances;
 * GetPoint, PointIndexAt and PointPercentage look positions up there instead of measuring again.
 * The tables must match m_Points and m_Resolution, so any change of shape has to be followed by
 * Measure.
 */
#include "engine/tween/Path.h"

#include <algorithm>

namespace Engine {

void Path::Set(std::span<const Vector3> waypoints, PathType type, bool closed, int resolution) {
    m_Type = type;
    m_WaypointCount = static_cast<int>(waypoints.size());
    m_Closed = closed && m_WaypointCount >= 2;
    // A straight segment is measured exactly in one piece. The lower bound of 1 matters because
    // Measure and GetPoint divide by m_Resolution.
    m_Resolution = type == PathType::Linear ? 1 : std::clamp(resolution, 1, 100);
    m_Points.assign(waypoints.begin(), waypoints.end());
    if (m_Closed) m_Points.push_back(waypoints.front());
    Measure();
}

void Path::Translate(const Vector3& offset) {
    // A shift changes no distance between points, so both tables stay valid without Measure.
    for (Vector3& p : m_Points) p = p + offset;
}

void Path::Clear() {
    m_Points.clear();
    m_SampleDistances.clear();
    m_PointDistances.clear();
    m_Type = PathType::Linear;
    m_Closed = false;
    m_WaypointCount = 0;
    m_Resolution = 1;
    m_Length = 0;
}

Vector3 Path::Waypoint(int index) const {
    if (m_WaypointCount == 0) return Vector3::Zero();
    // Clamps to the waypoint count, not PointCount(), so the repeated closing point is never
    // returned by its own index.
    return m_Points[static_cast<size_t>(std::clamp(index, 0, m_WaypointCount - 1))];
}

Vector3 Path::Evaluate(int segment, float t) const {
    const int count = PointCount();
    if (count == 0) return Vector3::Zero();
    if (count == 1) return m_Points[0];
    // Four points give segments 0..2. Only the segment is clamped; a t outside 0..1 extrapolates.
    segment = std::clamp(segment, 0, count - 2);
    const Vector3& p1 = m_Points[static_cast<size_t>(segment)];
    const Vector3& p2 = m_Points[static_cast<size_t>(segment + 1)];
    if (m_Type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
    // Outer control points: the neighbours, wrapping on a closed path, else the ends repeated.
    Vector3 p0, p3;
    // On a closed path the last point equals the first, so the neighbour before it sits at count -
    // 2: A, B, C is stored as A, B, C, A, and index 2 gives C.
    if (segment > 0)
        p0 = m_Points[static_cast<size_t>(segment - 1)];
    else
        p0 = m_Closed ? m_Points[static_cast<size_t>(count - 2)] : p1;
    if (segment + 2 < count)
        p3 = m_Points[static_cast<size_t>(segment + 2)];
    else
        p3 = m_Closed ? m_Points[1] : p2;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 this reduces to p1 and at t = 1 to p2, so adjoining segments meet at the waypoints.
    return Vector3(0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                           (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
}

void Path::Measure() {
    m_SampleDistances.clear();
    m_PointDistances.clear();
    m_Length = 0;
    const int count = PointCount();
    if (count == 0) return;
    m_PointDistances.push_back(0.0f);
    m_SampleDistances.push_back(0.0f);
    float distance = 0;
    for (int segment = 0; segment + 1 < count; ++segment) {
        Vector3 previous = m_Points[static_cast<size_t>(segment)];
        for (int i = 1; i <= m_Resolution; ++i) {
            // The stored point ends the segment exactly, free of the rounding of the cubic.
            const Vector3 p = i == m_Resolution ? m_Points[static_cast<size_t>(segment + 1)]
                                                : Evaluate(segment, static_cast<float>(i) / static_cast<float>(m_Resolution));
            distance += Vector3::Distance(previous, p);
            m_SampleDistances.push_back(distance);
            previous = p;
        }
        m_PointDistances.push_back(distance);
    }
    m_Length = distance;
}

Vector3 Path::GetPoint(float percentage) const {
    const int count = PointCount();
    if (count == 0) return Vector3::Zero();
    if (count == 1) return m_Points[0];
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    if (percentage >= 1.0f) return m_Points.back();
    // Without length there is nothing to divide up; the negated test also catches a NaN length.
    if (!(m_Length > 0.0f)) return m_Points[0];
    const float distance = percentage * m_Length;
    // First sample at or beyond the distance; the piece before it holds the point.
    auto it = std::lower_bound(m_SampleDistances.begin() + 1, m_SampleDistances.end(), distance);
    if (it == m_SampleDistances.end()) return m_Points.back();
    const int sample = static_cast<int>(it - m_SampleDistances.begin());  // 1..
    const float d0 = m_SampleDistances[static_cast<size_t>(sample - 1)];
    const float d1 = *it;
    // The first piece has no length when the first two points coincide, and the test avoids 0 / 0
    // there.
    const float f = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    // Interpolate along the measured piece (a straight piece of a curve, or a whole linear
    // segment), which is what the length counted.
    const int piece = sample - 1;
    // With resolution 10, sample 24 ends piece 23, which is segment 2, step 3: the stretch from t
    // = 0.3 to 0.4.
    const int segment = piece / m_Resolution;
    const int step = piece % m_Resolution;
    const Vector3 a = Evaluate(segment, static_cast<float>(step) / static_cast<float>(m_Resolution));
    const Vector3 b = step + 1 == m_Resolution ? m_Points[static_cast<size_t>(segment + 1)]
                                               : Evaluate(segment, static_cast<float>(step + 1) / static_cast<float>(m_Resolution));
    return Vector3::LerpUnclamped(a, b, f);
}

int Path::PointIndexAt(float percentage) const {
    const int count = PointCount();
    if (count <= 1) return 0;
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    if (percentage >= 1.0f) return count - 1;
    const float distance = percentage * m_Length;
    // Finds the first point beyond the distance, so the one before it is the last reached. With
    // points at 0, 2 and 5, distance 2 finds index 2 and returns 1.
    auto it = std::upper_bound(m_PointDistances.begin(), m_PointDistances.end(), distance);
    const int index = static_cast<int>(it - m_PointDistances.begin()) - 1;
    return std::clamp(index, 0, count - 1);
}

float Path::PointPercentage(int index) const {
    const int count = PointCount();
    if (count <= 1 || !(m_Length > 0.0f)) return 0.0f;
    index = std::clamp(index, 0, count - 1);
    if (index == count - 1) return 1.0f;
    return m_PointDistances[static_cast<size_t>(index)] / m_Length;
}

}  // namespace Engine
