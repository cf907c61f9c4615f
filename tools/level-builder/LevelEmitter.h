#pragma once
// Turns a level description into its scene ({"objects": [template instance, ...]}, the form read by
// the named-asset store) and writes scene JSON as text.
//
// What each line makes, all template instances at x = 0:
//   track          one floor instance per solid stretch [a, b] between the water gaps, near to far:
//                  position [0, 0, a], scale [width, 1, b - a]; "Floor 1", "floor1", ...
//   bar z h        position [0, h - design height, z]; "Bar 1", "bar1", ...
//   jump z l       position [0, 0, z], scale [1, 1, l]; "Jump Zone 1", "jump1", ...
//   water z l      position [0, 0, z], scale [1, 1, l]; "Water 1", "water1", ...
//   end z          position [0, 0, z]; "Track End 1", "end1", ...
//   wall z         position [0, 0, z]; "Wall 1", "wall1", ...
//   ending z       position [0, 0, z]; "Ending 1", "ending1", ...
//   coin z n s h x one instance per coin, position [x, h, z + i s] for i = 0 .. n - 1; "Coin 1",
//                  "coin1", ... counted over all rows
//   object t x y z position [x, y, z] (the origin when not given); the template's own name; the id is
//                  the template's last path part in lower camel case ("LevelSetup" → "levelSetup"),
//                  with 2, 3, ... added when that id is already taken.
// Order: the `object` lines written before the first bar, jump, water, end, wall, coin or ending line; then the floor;
// then every later line in the order written. Numbers are counted per kind in that order.
#include "tools/level-builder/LevelDescription.h"

#include <nlohmann/json.hpp>

#include <string>

namespace LevelBuilder {

// The scene of a description. A description with errors gives what its valid lines make (it is
// not meant to be written).
nlohmann::json EmitScene(const LevelDescription& description);

// Scene JSON as text: 2-space indents; a container on one line when it holds nothing deeper than
// arrays of plain values (so each instance is one line), else one line per item; the keys of an
// object in the order the scene format lists them (template, name, id, ..., the rest alphabetically);
// numbers as the shortest text that reads back to the same double; a trailing newline.
std::string SceneText(const nlohmann::json& scene);

// The shortest text that reads back to the same double ("0.1", "20", "1e+21"); zero is "0".
std::string FormatNumber(double value);

// The id an `object` line's template gives: its last path part in lower camel case, without the
// characters that are not letters or digits ("templates/ui/HUDCanvas" → "hudCanvas", "Level Setup"
// → "levelSetup"); "object" when nothing is left.
std::string ObjectId(const std::string& templatePath);

}  // namespace LevelBuilder
