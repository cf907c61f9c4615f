// LeakSanitizer cannot symbolise Mesa's allocations once the driver has been unloaded and then
// blames them as leaks; keeping every shared library loaded for the life of this test program
// (a dlclose that does nothing) makes those reports go away without suppressions.
extern "C" int dlclose(void*) { return 0; }
