// Sanitizer builds only (see testing/CMakeLists.txt): LeakSanitizer cannot symbolise the GL
// driver's allocations once the driver has been unloaded and then reports them as leaks; keeping
// every shared library loaded for the life of the program (a dlclose that does nothing) makes
// those false reports go away without suppressions.
extern "C" int dlclose(void*) { return 0; }
