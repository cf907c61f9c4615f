/*
 * Keeps one process-wide width and height in two globals, clamped on write so neither drops below
 * 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace Engine {
namespace {

int g_Width = 540;
int g_Height = 960;

}  // namespace

int Screen::Width() { return g_Width; }
int Screen::Height() { return g_Height; }

void Screen::SetSize(int width, int height) {
    g_Width = std::max(1, width);
    g_Height = std::max(1, height);
}

}  // namespace Engine
