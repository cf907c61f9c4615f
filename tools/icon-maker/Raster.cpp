/*
 * Builds shapes as closures over their parameters and samples a finished one into an image. A
 * combined shape holds its own copies of its parts, so nothing passed to a builder has to outlive
 * the call. Evaluating a point runs down through all nested parts, and Rasterise does that once
 * for each pixel, so the cost grows with pixels times parts.
 */
#include "tools/icon-maker/Raster.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace IconMaker {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float SegmentDistance(Point p, Point a, Point b) {
    const float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const float lengthSquared = bx * bx + by * by;
    // Where p falls along the segment, clamped to its ends: from (0, 0) to (1, 0), p = (2, 0)
    // gives t = 2, clamped to 1, and distance 1. A segment of no length takes t = 0 instead of
    // dividing by zero.
    const float t = lengthSquared > 0 ? std::clamp((px * bx + py * by) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(px - bx * t, py - by * t);
}

}  // namespace

Shape Circle(Point c, float r) {
    return [=](Point p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

Shape Ring(Point c, float r, float halfWidth) {
    return [=](Point p) { return std::fabs(Length(p.x - c.x, p.y - c.y) - r) - halfWidth; };
}

Shape Box(Point c, Point half, float radius) {
    return [=](Point p) {
        // Distances per axis to the box shrunk by `radius`; taking the radius off at the end
        // rounds the corners. With half 0.3 and radius 0.1, a point 0.4 to the right of the centre
        // has qx = 0.2, so 0.2 - 0.1 = 0.1 outside. The radius must not exceed either half size.
        const float qx = std::fabs(p.x - c.x) - (half.x - radius), qy = std::fabs(p.y - c.y) - (half.y - radius);
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Capsule(Point a, Point b, float halfWidth) {
    return [=](Point p) { return SegmentDistance(p, a, b) - halfWidth; };
}

Shape Polyline(const std::vector<Point>& points, float halfWidth) {
    return [points, halfWidth](Point p) {
        float d = 1e9f;
        // With fewer than two points there is no segment and the distance stays huge, so nothing
        // is drawn. Writing i + 1 keeps the unsigned size from wrapping when the list is empty.
        for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        return d - halfWidth;
    };
}

Shape Polygon(std::vector<Point> points, float round) {
    return [points = std::move(points), round](Point p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point a = points[j], b = points[i];
            d = std::min(d, SegmentDistance(p, a, b));
            // Counts the edges crossed by a ray to the right; an odd count is inside. The strict
            // test on both ends counts a shared corner once and skips level edges, which would
            // otherwise divide by zero.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return (inside ? -d : d) - round;
    };
}

Shape Ellipse(Point c, float rx, float ry, float degrees) {
    const float cs = std::cos(-degrees * kDegrees), sn = std::sin(-degrees * kDegrees);
    return [=](Point p) {
        // The point is turned back instead of the ellipse forwards, then scaled so that the
        // outline becomes the unit circle.
        const float x = (p.x - c.x) * cs - (p.y - c.y) * sn, y = (p.x - c.x) * sn + (p.y - c.y) * cs;
        return (Length(x / rx, y / ry) - 1.0f) * std::min(rx, ry);
    };
}

Shape Arc(Point c, float r, float halfWidth, float fromDegrees, float toDegrees) {
    const float from = fromDegrees * kDegrees, span = (toDegrees - fromDegrees) * kDegrees;
    const Point a{c.x + r * std::cos(from), c.y + r * std::sin(from)};
    const Point b{c.x + r * std::cos(from + span), c.y + r * std::sin(from + span)};
    return [=](Point p) {
        float along = std::atan2(p.y - c.y, p.x - c.x) - from;
        along = std::fmod(along, 2 * 3.14159265358979f);
        // The angle from the arc's start, brought into one full turn. For an arc from 115 to 400
        // degrees, a point at 30 gives -85, then 275, which is within the span of 285. `toDegrees`
        // must not be below `fromDegrees`, or only the two end dots remain.
        if (along < 0) along += 2 * 3.14159265358979f;
        if (along <= span) return std::fabs(Length(p.x - c.x, p.y - c.y) - r) - halfWidth;
        return std::min(Length(p.x - a.x, p.y - a.y), Length(p.x - b.x, p.y - b.y)) - halfWidth;
    };
}

Shape Union(const std::vector<Shape>& shapes) {
    return [shapes](Point p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

// The explicit vector picks the other overload; passing the list on as it is would call this
// function again without end.
Shape Union(std::initializer_list<Shape> shapes) { return Union(std::vector<Shape>(shapes)); }

Shape Cut(Shape shape, Shape cut) {
    // Negating `cut` swaps its inside and outside, and the larger distance keeps only points
    // inside both.
    return [shape = std::move(shape), cut = std::move(cut)](Point p) { return std::max(shape(p), -cut(p)); };
}

Shape Turn(Shape shape, Point about, float degrees) {
    const float cs = std::cos(-degrees * kDegrees), sn = std::sin(-degrees * kDegrees);
    return [shape = std::move(shape), about, cs, sn](Point p) {
        const float x = p.x - about.x, y = p.y - about.y;
        // Samples the unturned shape at the point turned the other way: for a quarter turn about
        // (0.5, 0.5), the point (0.21, 0.5) reads the shape at (0.5, 0.79).
        return shape({about.x + x * cs - y * sn, about.y + x * sn + y * cs});
    };
}

Shape Grow(Shape shape, float by) {
    return [shape = std::move(shape), by](Point p) { return shape(p) - by; };
}

Engine::Image Rasterise(const Shape& shape, int size) {
    Engine::Image image;
    image.width = image.height = size;
    // Colour stays white even where alpha is 0, so filtering at an edge mixes in no dark fringe;
    // only alpha is written below.
    image.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    const float scale = static_cast<float>(size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            // Row 0 is the image's top but y points up, so the row is flipped: at size 240 its
            // centre is y = 239.5 / 240.
            const Point p{(static_cast<float>(column) + 0.5f) / scale, (static_cast<float>(size - row) - 0.5f) / scale};
            // The distance in pixels decides the coverage: a centre on the outline gets 0.5, one a
            // quarter pixel inside gets 0.75, stored as 191.
            const float coverage = std::clamp(0.5f - shape(p) * scale, 0.0f, 1.0f);
            image.pixels[(static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(column)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    return image;
}

}  // namespace IconMaker
