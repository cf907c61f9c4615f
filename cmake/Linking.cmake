# sarvo_link_for_start_up(<executable>)
#   Linking choices that shorten a program's start-up, where the dynamic loader's symbol lookups are
#   a third of a headless run's instructions up to its first frame:
#   - only the shared libraries the program really calls are loaded (clang does not default to it);
#   - the C and C++ runtimes come first in the search order, so the many lookups that end in them
#     (from every library) stop early (not with sanitizers, whose runtime must come first);
#   - SQLite is linked in from its static archive when there is one: its own lookups go away.
function(sarvo_link_for_start_up target)
  if(EMSCRIPTEN)
    return()  # one WebAssembly module: no shared libraries to look up
  endif()
  target_link_options(${target} PRIVATE LINKER:--as-needed)
  if(NOT SARVO_SANITIZE)
    target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed,-lc,-lstdc++,-lm,--pop-state)
  endif()
  find_library(SARVO_SQLITE3_ARCHIVE NAMES libsqlite3.a)
  if(SARVO_SQLITE3_ARCHIVE)
    # Right after the one library that calls it, so that the archive, not the shared library,
    # satisfies those calls; the shared library is then dropped as unneeded.
    target_link_libraries(${target} PRIVATE engine_storage ${SARVO_SQLITE3_ARCHIVE} ${CMAKE_DL_LIBS} Threads::Threads m)
  endif()
endfunction()
