# Build and test speed, for a clean build on a small machine (CI has two cores and no compiler
# cache). Nearly every file reads the same standard headers and the JSON library (it comes with
# the engine's class headers), and every test file reads gtest: they are precompiled once per
# target. The engine and the game are compiled a few files to a unit, so what those files share
# is compiled once per unit. The linker is lld when the compiler can use it. None of this changes
# what the code does. The sanitized build's engine and game are optimised a little (below), so
# its tests run faster; the checks are the same.
#
# Included from the top CMakeLists.txt (before the targets are made) and from the fuzz project.
# FLIPLINE_PCH=OFF and FLIPLINE_UNITY=OFF build every file on its own, as a check that each still
# includes what it uses.
include_guard(GLOBAL)
include(CheckLinkerFlag)

option(FLIPLINE_PCH "Precompile the common headers" ON)
option(FLIPLINE_LLD "Link with lld when the compiler can" ON)
option(FLIPLINE_UNITY "Compile the engine and the game a few files at a time" ON)

# The standard headers most files include, and the JSON library the engine's class headers bring
# into nearly every file.
set(FLIPLINE_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <set> <string> <string_view> <utility> <vector>
  <nlohmann/json.hpp>)

if(FLIPLINE_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" FLIPLINE_HAS_LLD)
  if(FLIPLINE_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Precompiles the common headers for `target`, and gtest's for a test program.
function(flipline_precompile target)
  if(NOT FLIPLINE_PCH OR NOT TARGET ${target})
    return()
  endif()
  set(headers ${FLIPLINE_PCH_HEADERS})
  cmake_parse_arguments(PCH "TESTS" "" "" ${ARGN})
  if(PCH_TESTS)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The engine and the game are compiled eight files to a unit: the headers and the templates they
# share (the JSON library above all) are then compiled once per unit, not once per file. The
# files of one unit see each other's file-local names, so a file that defines a file-local name
# another file of its library also uses (the same helper twice, or a helper named like a function
# elsewhere, which would change what a call picks) is compiled on its own, as are files that
# cannot share a unit for other reasons (coroutine frames, local types in a member's type). The
# test program is not compiled this way: its files share too many helper names.
set(FLIPLINE_UNITY_ALONE
  src/platform/audio/AudioClip.cpp
  src/platform/core/Application.cpp
  src/platform/core/DataFile.cpp
  src/platform/core/Runtime.cpp
  src/platform/core/SceneLoader.cpp
  src/platform/core/Settings.cpp
  src/platform/input/InputTimeline.cpp
  src/platform/net/WebClient.cpp
  src/platform/physics/GroundStrip.cpp
  src/platform/physics/GroundStripSlabs.cpp
  src/platform/render/Display.cpp
  src/platform/render/DisplayLists.cpp
  src/platform/render/MeshBuilder.cpp
  src/platform/render/RendererChoice.cpp
  src/platform/render/SdlCanvas.cpp
  src/platform/render/SkyPainter.cpp
  src/platform/render/SkyScenery.cpp
  src/platform/render/Texture.cpp
  src/platform/render/TriangleFill.cpp
  src/platform/render/WorldRenderer.cpp
  src/platform/services/RewardBasedVideoAd.cpp
  src/platform/store/KeyValueStore.cpp
  src/platform/store/StoreConnection.cpp
  src/platform/store/StoreWriter.cpp
  src/platform/ui/PressBinding.cpp
  src/ads/AdTestPanel.cpp
  src/ads/RewardedAdsPlacement.cpp
  src/course/CameraFraming.cpp
  src/course/FrameFit.cpp
  src/course/SplineAnimator.cpp
  src/flow/ControlsPage.cpp
  src/flow/SettingsMenu.cpp
  src/promo/BannerCache.cpp
  src/promo/PromoFeed.cpp
  src/promo/ZPX_Manager.cpp
  src/riding/LandingViewCheck.cpp
  src/timetrial/ReplayPlayer.cpp
  src/timetrial/RideHashes.cpp)

# Compiles `target` (a library of the engine or the game, its sources under `root`) in units.
function(flipline_unity target root)
  if(NOT FLIPLINE_UNITY OR NOT TARGET ${target})
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  list(TRANSFORM FLIPLINE_UNITY_ALONE PREPEND "${root}/" OUTPUT_VARIABLE alone)
  set_source_files_properties(${alone} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The top project's targets, once they all exist.
function(flipline_speed_up_targets)
  foreach(target flipline_platform flipline_game flipline levelcheck flipline_bench)
    flipline_precompile(${target})
  endforeach()
  flipline_precompile(flipline_tests TESTS)
  flipline_unity(flipline_platform ${CMAKE_SOURCE_DIR})
  flipline_unity(flipline_game ${CMAKE_SOURCE_DIR})
  # The sanitized build runs the whole test suite and the soak ride, and nearly all of that time
  # is spent in the engine and the game (the end-to-end tests run the game itself). Those are
  # compiled at -O1, the level the sanitizers are meant to be used with: every check stays, and
  # the assertions too (it is still a Debug build). The tests' own files stay unoptimised, where
  # optimising would cost more compile time than it saves.
  if(FLIPLINE_SANITIZE)
    foreach(target flipline_platform flipline_game flipline)
      target_compile_options(${target} PRIVATE -O1)
    endforeach()
  endif()
  # The longest tests start first: those of the test program are in TestCosts.cmake (ctest reads
  # it after the program's tests are listed), the packaging tests, listed last, are here.
  if(TARGET flipline_tests)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
                 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TestCosts.cmake)
  endif()
  foreach(test PackageInstall PackageValidators)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES COST 20)
    endif()
  endforeach()
endfunction()
if(PROJECT_NAME STREQUAL "flipline")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL flipline_speed_up_targets)
endif()

