#pragma once
// The web page the game runs in (the web build only). The page's script (web/shell.html) defines
// the functions these call.
#ifdef __EMSCRIPTEN__

namespace Engine::WebPage {

// Tells the page that the first frame has been drawn (it prints how long the start took).
void FirstFrameShown();

}  // namespace Engine::WebPage

#endif
