# Warnings for the project's own code. They are set per target, never globally, so that the headers
# of the libraries we build on (found as packages, so included as SYSTEM) stay quiet.
set(SARVO_WARNING_FLAGS
  -Wall -Wextra -Wno-unused-parameter -Wshadow -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual)
if(SARVO_WERROR)
  list(APPEND SARVO_WARNING_FLAGS -Werror)
endif()

# sarvo_warnings(<target>...)
#   Gives the project's warning flags to targets that compile code of ours. sarvo_library and
#   sarvo_test call it; sarvo_warn_remaining_targets() covers targets made with plain add_executable
#   or add_library.
function(sarvo_warnings)
  foreach(target ${ARGN})
    get_target_property(done ${target} SARVO_WARNINGS)
    if(NOT done)
      target_compile_options(${target} PRIVATE ${SARVO_WARNING_FLAGS})
      set_target_properties(${target} PROPERTIES SARVO_WARNINGS ON)
    endif()
  endforeach()
endfunction()

# sarvo_warn_remaining_targets(<folder>...)
#   Walks the targets defined in the folders (and their subfolders) and gives the warning flags to
#   every one that compiles sources and has not got them yet.
function(sarvo_warn_remaining_targets)
  foreach(dir ${ARGN})
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        sarvo_warnings(${target})
      endif()
    endforeach()
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    if(subdirs)
      sarvo_warn_remaining_targets(${subdirs})
    endif()
  endforeach()
endfunction()

# sarvo_add_folders(<folder>...)
#   Adds the named subfolders of the current folder, in the order given. A folder that is missing or
#   has no CMakeLists.txt is an error: a misspelt or moved folder must not drop out of the build.
function(sarvo_add_folders)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt: no such file; "
                          "the folder is listed in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# sarvo_library(<target> [DEPS <targets>...])
#   One static library from the *.cpp files of the current folder. Includes are rooted at the
#   project's top folder: #include "engine/core/Object.h".
function(sarvo_library target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    sarvo_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# sarvo_test(<target> [DEPS <targets>...] [ALONE <files>...])
#   One GoogleTest program from the *.cpp files of the current folder, registered with ctest. With
#   SARVO_BATCH_TESTS its files compile eight to a unit (a generated file that includes them, in
#   name order): names at file scope (anonymous namespaces included) must differ between the test
#   files of one folder. Files named after ALONE (say, one that sets a macro before its first
#   include) always compile by themselves.
#   SARVO_SOURCE_DIR lets tests find tests/data and assets/.
function(sarvo_test target)
  cmake_parse_arguments(A "" "" "DEPS;ALONE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(SARVO_BATCH_TESTS)
    set(alone "")
    foreach(file ${A_ALONE})
      list(APPEND alone ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    set(batched ${sources})
    if(alone)
      list(REMOVE_ITEM batched ${alone})
    endif()
    set(units ${alone})
    list(LENGTH batched count)
    set(index 0)
    while(index LESS count)
      set(content "// Made by sarvo_test: compiles these test files as one unit.\n")
      foreach(offset RANGE 7)
        math(EXPR at "${index} + ${offset}")
        if(at LESS count)
          list(GET batched ${at} file)
          string(APPEND content "#include \"${file}\"\n")
        endif()
      endforeach()
      math(EXPR unit "${index} / 8")
      set(unit_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${unit}.cpp)
      file(CONFIGURE OUTPUT ${unit_file} CONTENT "${content}" @ONLY)  # rewritten only when it changes
      list(APPEND units ${unit_file})
      math(EXPR index "${index} + 8")
    endwhile()
    add_executable(${target} ${units})
  else()
    add_executable(${target} ${sources})
  endif()
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  sarvo_warnings(${target})
  target_compile_definitions(${target} PRIVATE SARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# sarvo_add_subfolders()
#   Adds every subfolder of the current folder that has a CMakeLists.txt, in name order.
function(sarvo_add_subfolders)
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${subdirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
