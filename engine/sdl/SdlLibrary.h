#pragma once
// SDL, loaded on first use. This library defines the SDL functions the engine calls; each one
// opens the shared library (libSDL2-2.0.so.0) the first time any is called and forwards to it. Code
// includes <SDL.h> and calls SDL as usual; nothing links SDL itself.
//
// A program that never opens a window, a sound device or a controller never loads SDL. When the
// library can't be opened, SDL_Init and SDL_InitSubSystem fail (SDL_GetError says why) and
// SDL_WasInit reports nothing running, so windows and devices are refused as SDL would refuse
// them; the other functions are only reached through those and stop the program if they are.
// SDL_WasInit, SDL_Quit and SDL_QuitSubSystem never load the library: with SDL not loaded nothing
// of it runs. Hints that must hold before SDL starts are set as environment variables, which SDL
// reads as hints.
namespace Engine::Sdl {

// True once the library is loaded (a function has been called and the library was found).
bool IsLoaded();

}  // namespace Engine::Sdl
