#pragma once
// The game's icons, drawn in code: white shapes on transparent, so a UI image's colour tints them.
#include "tools/icon-maker/Raster.h"

#include <string>
#include <vector>

namespace IconMaker {

// Each icon's side in pixels: crisp up to about 240 px on the 1080 x 1920 canvas, and sixteen fit
// one UI atlas page with their margins.
constexpr int kIconSize = 240;

struct Icon {
    std::string name;  // the file name without extension ("Settings")
    Shape shape;
};

// Every icon, in a fixed order.
std::vector<Icon> AllIcons();

}  // namespace IconMaker
