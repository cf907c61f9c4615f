/*
 * Composes the icon set from the distance-function shapes of Raster.h. Each icon function returns
 * one shape in the unit square, y up, and AllIcons pairs the results with their file names. No
 * pixels are made here: a shape is only a function until Rasterise samples it. The on and off
 * icons of a pair are built on the same base shape, so editing Speaker, Notes or Vibration changes
 * both.
 */
#include "tools/icon-maker/Icons.h"

#include <cmath>

namespace IconMaker {
namespace {

constexpr Point kCentre{0.5f, 0.5f};
constexpr float kStroke = 0.05f;  // the half width of the strokes every icon shares

// A five-pointed star, one point up.
Shape Star(Point c, float outer, float inner, float round) {
    // Ten points 36 degrees apart, alternating between the two radii: k = 0 lies at 90 degrees on
    // the outer one (the upper tip), k = 1 at 126 degrees on the inner one.
    std::vector<Point> points;
    for (int k = 0; k < 10; ++k) {
        const float angle = 1.5707963f + static_cast<float>(k) * 0.62831853f;
        const float r = k % 2 == 0 ? outer : inner;
        points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    // The rounding is added outside the points, so the tips reach outer + round: 0.2 + 0.01 = 0.21
    // for the coin's star.
    return Polygon(std::move(points), round);
}

// A slash from the top left to the bottom right with a clear gap around it, over `shape`.
Shape Struck(Shape shape) {
    const Point a{0.16f, 0.84f}, b{0.84f, 0.16f};
    // The gap is cut before the slash is added, or the slash would be cut away too. The cut is
    // 0.11 to each side of the line and the slash 0.05, which leaves 0.06 clear on either side.
    return Union({Cut(std::move(shape), Capsule(a, b, 2.2f * kStroke)), Capsule(a, b, kStroke)});
}

Shape Coin() {
    // Ring and star are cut out, not drawn, so the background shows through them. The groove runs
    // from radius 0.305 to 0.355, inside the 0.42 rim.
    const Shape face = Cut(Circle(kCentre, 0.42f), Ring(kCentre, 0.33f, 0.025f));
    return Cut(face, Star({0.5f, 0.49f}, 0.2f, 0.085f, 0.01f));
}

Shape Spring() {
    std::vector<Point> coil = {{0.5f, 0.2f}};
    // The coil swings between x = 0.75 and 0.25 at y = 0.26, 0.38, 0.5, 0.62 and 0.74. Its end
    // points at y = 0.2 and 0.8 lie on the plates' inner edges, so moving a plate means moving
    // them too.
    for (int k = 0; k < 5; ++k) coil.push_back({k % 2 == 0 ? 0.75f : 0.25f, 0.26f + 0.12f * static_cast<float>(k)});
    coil.push_back({0.5f, 0.8f});
    return Union({Polyline(coil, 0.04f), Box({0.5f, 0.15f}, {0.32f, 0.05f}, 0.035f), Box({0.5f, 0.85f}, {0.32f, 0.05f}, 0.035f)});
}

Shape Speaker() {
    // The cone starts at x = 0.26, inside the box that ends at 0.31, so no seam shows between
    // them.
    return Union({Box({0.23f, 0.5f}, {0.08f, 0.12f}, 0.02f),
                  Polygon({{0.26f, 0.38f}, {0.46f, 0.2f}, {0.46f, 0.8f}, {0.26f, 0.62f}}, 0.02f)});
}

Shape SoundOn() {
    return Union({Speaker(), Arc({0.44f, 0.5f}, 0.18f, kStroke * 0.8f, -45, 45), Arc({0.44f, 0.5f}, 0.33f, kStroke * 0.8f, -48, 48)});
}

Shape SoundOff() {
    const Point c{0.72f, 0.5f};
    const float arm = 0.11f;
    return Union({Speaker(), Capsule({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, kStroke * 0.8f),
                  Capsule({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, kStroke * 0.8f)});
}

Shape Notes() {
    // Stems stand on the heads' right sides, from inside each head up to the beam.
    return Union({Ellipse({0.3f, 0.26f}, 0.12f, 0.085f, 20), Ellipse({0.7f, 0.34f}, 0.12f, 0.085f, 20),
                  Box({0.385f, 0.54f}, {0.03f, 0.25f}), Box({0.785f, 0.62f}, {0.03f, 0.25f}),
                  Polygon({{0.355f, 0.69f}, {0.815f, 0.77f}, {0.815f, 0.88f}, {0.355f, 0.8f}})});
}

Shape Phone() {
    return Cut(Box(kCentre, {0.16f, 0.3f}, 0.05f), Box({0.5f, 0.52f}, {0.105f, 0.21f}, 0.015f));
}

Shape Vibration() {
    // A zigzag of five points from y = 0.3 to 0.7 that starts and ends at `inner`. The two calls
    // mirror each other about x = 0.5.
    const auto wave = [](float inner, float outer) {
        std::vector<Point> points;
        for (int k = 0; k < 5; ++k) points.push_back({k % 2 == 0 ? inner : outer, 0.3f + 0.1f * static_cast<float>(k)});
        return Polyline(points, kStroke * 0.6f);
    };
    return Union({Phone(), wave(0.25f, 0.17f), wave(0.75f, 0.83f)});
}

Shape Gear() {
    std::vector<Shape> parts = {Circle(kCentre, 0.29f)};
    for (int k = 0; k < 8; ++k)
        parts.push_back(Turn(Box({0.5f, 0.79f}, {0.075f, 0.1f}, 0.025f), kCentre, 45.0f * static_cast<float>(k)));
    // The teeth start at radius 0.19, inside the 0.29 body, and end at 0.39, so each stands out by
    // 0.1 with its root buried. The hub hole is cut last, from the whole union.
    return Cut(Union(parts), Circle(kCentre, 0.12f));
}

Shape Back() {
    const float w = 1.1f * kStroke;
    return Union({Capsule({0.26f, 0.5f}, {0.78f, 0.5f}, w), Capsule({0.24f, 0.5f}, {0.46f, 0.72f}, w),
                  Capsule({0.24f, 0.5f}, {0.46f, 0.28f}, w)});
}

Shape Play() { return Polygon({{0.33f, 0.24f}, {0.33f, 0.76f}, {0.77f, 0.5f}}, 0.04f); }

Shape Pause() { return Union({Box({0.36f, 0.5f}, {0.08f, 0.28f}, 0.04f), Box({0.64f, 0.5f}, {0.08f, 0.28f}, 0.04f)}); }

Shape Retry() {
    // An arc anticlockwise from the top round to the upper right, where its head points on.
    const float r = 0.27f, end = 40.0f * 3.14159265f / 180.0f;
    // The arc's end, where the head sits. The 400 degrees given to Arc below are this same 40 plus
    // a full turn, so the two must change together.
    const Point at{0.5f + r * std::cos(end), 0.5f + r * std::sin(end)};
    // Unit vectors at that point: outwards from the centre, and the same turned 90 degrees
    // anticlockwise, which is the way the arc runs.
    const Point radial{std::cos(end), std::sin(end)}, ahead{-std::sin(end), std::cos(end)};
    const float half = 0.15f, length = 0.18f;
    const Shape head = Polygon({{at.x + radial.x * half, at.y + radial.y * half},
                                {at.x + ahead.x * length, at.y + ahead.y * length},
                                {at.x - radial.x * half, at.y - radial.y * half}},
                               0.015f);
    // A slightly grown head is cut from the arc first, which leaves a thin gap of 0.015 around the
    // head and removes the arc's round end beneath it.
    return Union({Cut(Arc(kCentre, r, 1.2f * kStroke, 115, 400), Grow(head, 0.3f * kStroke)), head});
}

Shape Next() {
    return Union({Polygon({{0.25f, 0.24f}, {0.25f, 0.76f}, {0.63f, 0.5f}}, 0.04f), Box({0.74f, 0.5f}, {0.055f, 0.29f}, 0.03f)});
}

Shape Lock() {
    // The legs stand at x = 0.5 plus and minus the arc's radius of 0.16, and reach down to y =
    // 0.44, below the body's top at 0.54, so that they join it.
    const Shape shackle = Union({Arc({0.5f, 0.6f}, 0.16f, kStroke * 1.1f, 0, 180), Box({0.34f, 0.52f}, {kStroke * 1.1f, 0.08f}),
                                 Box({0.66f, 0.52f}, {kStroke * 1.1f, 0.08f})});
    const Shape keyhole = Union({Circle({0.5f, 0.4f}, 0.055f), Box({0.5f, 0.31f}, {0.024f, 0.07f}, 0.01f)});
    // The keyhole is cut from the body alone, before the shackle is joined on.
    return Union({shackle, Cut(Box({0.5f, 0.33f}, {0.28f, 0.21f}, 0.06f), keyhole)});
}

Shape Shop() {
    const Shape body = Polygon({{0.2f, 0.14f}, {0.8f, 0.14f}, {0.75f, 0.62f}, {0.25f, 0.62f}}, 0.04f);
    return Union({body, Arc({0.5f, 0.62f}, 0.15f, kStroke * 0.9f, 0, 180)});
}

Shape Map() {
    const float g = 0.015f;  // half the gap between the folds
    return Union({Polygon({{0.12f, 0.22f}, {0.37f - g, 0.14f}, {0.37f - g, 0.78f}, {0.12f, 0.86f}}, 0.015f),
                  Polygon({{0.37f + g, 0.14f}, {0.63f - g, 0.22f}, {0.63f - g, 0.86f}, {0.37f + g, 0.78f}}, 0.015f),
                  Polygon({{0.63f + g, 0.22f}, {0.88f, 0.14f}, {0.88f, 0.78f}, {0.63f + g, 0.86f}}, 0.015f)});
}

}  // namespace

// The name becomes the file name and part of the asset's m_File, so renaming an icon makes a new
// pair of files and leaves the old pair in the folder. The order is also that of the sheet.
std::vector<Icon> AllIcons() {
    return {
        {"Coins", Coin()},
        {"Springs", Spring()},
        {"SoundOn", SoundOn()},
        {"SoundOff", SoundOff()},
        {"MusicOn", Notes()},
        {"MusicOff", Struck(Notes())},
        {"VibrationOn", Vibration()},
        {"VibrationOff", Struck(Vibration())},
        {"Settings", Gear()},
        {"Back", Back()},
        {"Play", Play()},
        {"Pause", Pause()},
        {"Retry", Retry()},
        {"Next", Next()},
        {"Lock", Lock()},
        {"Shop", Shop()},
        {"Levels", Map()},
    };
}

}  // namespace IconMaker
