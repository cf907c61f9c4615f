#pragma once
// Screen: the size in pixels of what is drawn to (the window's drawable, or the offscreen
// target). The renderer sets it at every Render; headless runs and tests may set it themselves.
// Cameras turn screen pixels into rays and world points with it. Until set: 540 x 960, the
// game's portrait window.
namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 pixel are taken as 1.
    static void SetSize(int width, int height);
};

}  // namespace Engine
