#pragma once
// The icon maker's drawing: shapes as signed distance functions and a rasteriser that turns one
// into white pixels whose alpha is the shape's coverage.
//
// Icon space is the unit square, x to the right, y up, (0, 0) at the bottom left. A shape gives
// the distance from a point to its outline (negative inside) in those units; the rasteriser
// scales it to pixels and takes coverage = 0.5 - distance at each pixel centre, clamped to 0..1: an
// edge blends over about one pixel at any size, which keeps the icons crisp when they are drawn
// smaller. Unions, cuts and offsets of exact distances stay exact enough for that.
#include "engine/render/Image.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace IconMaker {

struct Point {
    float x = 0, y = 0;
};

using Shape = std::function<float(Point)>;

Shape Circle(Point centre, float radius);
// A ring of the given half width around a circle.
Shape Ring(Point centre, float radius, float halfWidth);
// A rectangle of the given half size with corners rounded by `radius`.
Shape Box(Point centre, Point half, float radius = 0);
// A stroke from a to b with round ends.
Shape Capsule(Point a, Point b, float halfWidth);
// Strokes through the points in turn, round at the ends and joints.
Shape Polyline(const std::vector<Point>& points, float halfWidth);
// A closed polygon (either winding), its outline pushed out by `round` (rounded corners).
Shape Polygon(std::vector<Point> points, float round = 0);
// An ellipse of half axes rx, ry, turned by `degrees` (distance approximate, exact on the axes).
Shape Ellipse(Point centre, float rx, float ry, float degrees = 0);
// A part of a ring from `fromDegrees` anticlockwise to `toDegrees` (0 along +x), round-ended.
Shape Arc(Point centre, float radius, float halfWidth, float fromDegrees, float toDegrees);

Shape Union(std::initializer_list<Shape> shapes);
Shape Union(const std::vector<Shape>& shapes);
// `shape` with `cut` taken out.
Shape Cut(Shape shape, Shape cut);
// `shape` turned by `degrees` anticlockwise about `about`.
Shape Turn(Shape shape, Point about, float degrees);
// The shape grown outwards by `by` (inwards when negative).
Shape Grow(Shape shape, float by);

// A `size` x `size` image: white, alpha the coverage of the shape.
Engine::Image Rasterise(const Shape& shape, int size);

}  // namespace IconMaker
