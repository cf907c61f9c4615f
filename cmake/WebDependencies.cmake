# The libraries for the web build (the web preset, emscripten): SDL2, Bullet, Box2D, SQLite and fmt
# as web-deps builds them from Debian's source packages into SARVO_WEB_DEPS (see web/build-deps.sh);
# the header-only libraries from the Debian packages installed, seen through links in the same
# prefix (all of /usr/include would bring the host's C library headers).
set(SARVO_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web libraries' prefix")
if(NOT EXISTS "${SARVO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "${SARVO_WEB_DEPS}/lib/libSDL2.a: not built; run web/build-deps.sh (./setup.sh web does)")
endif()
set(web_include "${SARVO_WEB_DEPS}/include")

# sarvo_web_library(<target> <include folder> <archive>...)
function(sarvo_web_library target include)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${include})
  foreach(archive ${ARGN})
    target_link_libraries(${target} INTERFACE "${SARVO_WEB_DEPS}/lib/${archive}")
  endforeach()
endfunction()

sarvo_web_library(SDL2::SDL2 "${web_include}/SDL2" libSDL2.a)
sarvo_web_library(SDL2::SDL2main "${web_include}/SDL2")
sarvo_web_library(Sarvo::Bullet "${web_include}/bullet" libBulletDynamics.a libBulletCollision.a libLinearMath.a)
sarvo_web_library(box2d::box2d "${web_include}" libbox2d.a)
sarvo_web_library(fmt::fmt "${web_include}" libfmt.a)
sarvo_web_library(SQLite::SQLite3 "${web_include}" libsqlite3.a)
sarvo_web_library(nlohmann_json::nlohmann_json "${web_include}")
# WebGL 2 and its context come with emscripten itself.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(Sarvo::glm INTERFACE IMPORTED)
target_include_directories(Sarvo::glm SYSTEM INTERFACE "${web_include}")
target_compile_definitions(Sarvo::glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Exceptions are caught (a bad scene file is reported, not fatal): emscripten's default aborts.
# A coroutine resuming another is a tail call (the browsers' WebAssembly has them). The coroutine
# types come from std::experimental under their C++20 names (web/include/coroutine).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
include_directories(SYSTEM "${web_include}")  # stb's headers
# What emscripten's C++ library lacks of C++20 (web/include).
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/include")
