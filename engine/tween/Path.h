#pragma once
// Path: a line through waypoints, travelled at constant speed by percentage of its length.
// Path tweens (TweenManager::Path) and the path-animation component build on it.
//
// - Linear paths are straight segments between the waypoints; CatmullRom paths are the uniform
//   Catmull-Rom spline through them (the end points repeat as their own outer control points; a
//   closed path wraps around).
// - A closed path returns from the last waypoint to the first: internally the first waypoint is
//   repeated at the end, so PointCount() is WaypointCount() + 1.
// - Lengths of curved segments are measured on `resolution` straight pieces per segment (default
//   10); GetPoint walks the same pieces, so a percentage is a fraction of the measured length.
// - Setting a path reuses the storage of the previous one: once its vectors have grown to a size,
//   setting paths up to that size allocates nothing.
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

enum class PathType : uint8_t { Linear = 0, CatmullRom = 1 };

class Path {
public:
    Path() = default;
    Path(std::span<const Vector3> waypoints, PathType type = PathType::Linear, bool closed = false,
         int resolution = 10) {
        Set(waypoints, type, closed, resolution);
    }

    // Replaces the waypoints (copied). resolution is clamped to 1..100 (Linear paths use 1).
    void Set(std::span<const Vector3> waypoints, PathType type = PathType::Linear, bool closed = false,
             int resolution = 10);
    // Moves every waypoint by offset (lengths do not change).
    void Translate(const Vector3& offset);
    // No waypoints; keeps the storage.
    void Clear();

    PathType Type() const { return m_Type; }
    bool IsClosed() const { return m_Closed; }
    int WaypointCount() const { return m_WaypointCount; }
    // The waypoints as given; index clamped to the valid range (zero vector with none).
    Vector3 Waypoint(int index) const;
    // The points the path runs through, in order: the waypoints, and for a closed path the first
    // one again.
    int PointCount() const { return static_cast<int>(m_Points.size()); }

    // Total measured length (0 with fewer than two points).
    float Length() const { return m_Length; }
    // The point at `percentage` (clamped to 0..1) of the length. With one waypoint, that waypoint;
    // with none, the zero vector.
    Vector3 GetPoint(float percentage) const;
    // The index of the last point reached at `percentage` (0 at the start; at 1, the last index,
    // PointCount() - 1, which for a closed path is the first waypoint again).
    int PointIndexAt(float percentage) const;
    // The percentage of the length at which point `index` (clamped) is reached.
    float PointPercentage(int index) const;

    // The raw curve: segment `segment` (0..PointCount()-2) at parameter t (0..1). Not constant speed.
    Vector3 Evaluate(int segment, float t) const;

private:
    void Measure();

    std::vector<Vector3> m_Points;          // waypoints (+ the first again when closed)
    std::vector<float> m_SampleDistances;   // distance along the path at each sample
    std::vector<float> m_PointDistances;    // distance along the path at each point
    PathType m_Type = PathType::Linear;
    bool m_Closed = false;
    int m_WaypointCount = 0;
    int m_Resolution = 1;
    float m_Length = 0;
};

}  // namespace Engine
