/*
 * Calls the page's sarvoFirstFrame function, or does nothing when the page defines none.
 */
#ifdef __EMSCRIPTEN__
#include "engine/app/WebPage.h"

#include <emscripten.h>

namespace Engine::WebPage {

void FirstFrameShown() {
    EM_ASM({ if (Module.sarvoFirstFrame) Module.sarvoFirstFrame(); });
}

}  // namespace Engine::WebPage
#endif
