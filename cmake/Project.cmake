# Warnings and include roots for the project's own code only.
add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_20)
target_compile_options(project_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_include_directories(project_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# The source folder reaches only the files that include its header, so that two checkouts share
# the compiler cache for the rest.
configure_file(${PROJECT_SOURCE_DIR}/cmake/source_dir.h.in ${PROJECT_BINARY_DIR}/generated/source_dir.h @ONLY)
target_include_directories(project_options INTERFACE ${PROJECT_BINARY_DIR}/generated)
# Every test program carries the libraries' debug info; compressed, a test run's three build
# trees take a fraction of the disk.
target_compile_options(project_options INTERFACE -gz)
target_link_options(project_options INTERFACE -gz)
if(BALL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BALL_FUZZ needs clang: libFuzzer comes with it")
  endif()
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
elseif(BALL_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  # Position-dependent programs: the sanitizers' tables of every global and check would otherwise
  # need a load-time relocation each, a quarter of a gigabyte per test program.
  target_link_options(project_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()

# The project's libraries are shared objects: linked statically, every test program carried its
# own copy of them with their debug info, some 200 MB each and gigabytes per build tree. The fuzz
# build keeps them static, each target one instrumented program.
if(BALL_SHARED_LIBS AND NOT BALL_FUZZ)
  set(BALL_LIBRARY_TYPE SHARED)
else()
  set(BALL_LIBRARY_TYPE STATIC)
endif()

# ball_pch(TARGET [HEADERS...]): with BALL_PCH, the headers most files include, parsed once for
# the target instead of once per file (about half of a small file's compile). Off by default: a
# file missing one of these includes would still compile, and the compiler cache takes a build
# with precompiled headers only under CCACHE_SLOPPINESS=pch_defines,time_macros. CI's clang trees
# use it (docs/performance.md, "CI").
set(BALL_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
                     <optional> <set> <sstream> <string> <string_view> <vector> <nlohmann/json.hpp>)
function(ball_pch target)
  if(BALL_PCH)
    target_precompile_headers(${target} PRIVATE ${BALL_PCH_HEADERS} ${ARGN})
    # clang stamps each input's mtime into the header otherwise, and a fresh tree's copy of it
    # (written at configure) never matched the compiler cache's.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
endfunction()

# ball_library(NAME DIR [LIBS...]): a library of every .cpp in DIR.
function(ball_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(_src)
    add_library(${name} ${BALL_LIBRARY_TYPE} ${_src})
  else()
    add_library(${name} ${BALL_LIBRARY_TYPE} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_link_libraries(${name} PUBLIC project_options ${ARGN})
  ball_pch(${name})
endfunction()

# ball_test(NAME DIR [LIBS...]): one test program of every .cpp in DIR, cases registered with ctest.
function(ball_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE project_options ${ARGN} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  ball_pch(${name} <gmock/gmock.h> <gtest/gtest.h>)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "BALL_RES_DIR=${PROJECT_SOURCE_DIR}/res;BALL_PICTURES_DIR=${BALL_PICTURES_DIR}")
endfunction()

# ball_bit_identical(TARGET...): the libraries whose arithmetic a team battle's peers must repeat
# bit for bit. No fused multiply-add (the compiler would fuse where the target has one, and not
# elsewhere) and no fast-math; tests/CMakeLists.txt checks the compile commands for it.
function(ball_bit_identical)
  foreach(_target ${ARGN})
    target_compile_options(${_target} PRIVATE -ffp-contract=off -fno-fast-math)
  endforeach()
endfunction()

# ball_link_game_objects(TARGET): with BALL_GAME_STATIC, TARGET links the objects of the game's own
# libraries in instead of loading them as shared objects (which the tests keep): the loader then
# has a dozen libraries fewer to map and none of their symbols to look up at start, about a sixth
# of the game's start (docs/performance.md). The objects are the shared libraries' own, so nothing
# compiles twice; --as-needed leaves the shared copies out. A sanitizer build, there for its tests,
# keeps the shared ones: its game would be a second copy of gigabytes of instrumented code.
set(BALL_GAME_LIBRARIES game_lib game_data game_combat game_proto host_util host_engine host_store host_net
                        host_physics host_native host_backend_headless host_backend_sdl devserver_lib)
if(BALL_GAME_STATIC AND BALL_LIBRARY_TYPE STREQUAL "SHARED" AND NOT BALL_SANITIZE)
  set(BALL_GAME_OBJECTS ON)
else()
  set(BALL_GAME_OBJECTS OFF)
endif()
function(ball_link_game_objects target)
  if(BALL_GAME_OBJECTS)
    foreach(_lib ${BALL_GAME_LIBRARIES})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${_lib}>)
    endforeach()
    target_link_options(${target} PRIVATE -Wl,--as-needed)
  endif()
endfunction()
