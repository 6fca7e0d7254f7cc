# Precompiled headers shared by many targets (TALVIK_PCH in the top-level CMakeLists.txt).
#
# talvik_add_pch(NAME [header...]): an object library NAME whose precompiled header is the
# standard headers below and the headers given, compiled with the flags of the folder it is made
# in. talvik_share_pch(NAME folder...): every library and program of the given top-level
# folders that has no precompiled header of its own reuses NAME's; call it once every target
# exists. talvik_reuse_pch(TARGET NAME): one target reuses NAME's. A target reusing a header
# must be compiled as it was (GCC refuses it otherwise, and -Winvalid-pch makes that an error).

include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

# Included, directly or through the tree's headers, by most sources of the simulated world.
set(TALVIK_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <deque>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <ostream> <random> <set> <span>
  <sstream> <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>)

function(talvik_add_pch name)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN} ${TALVIK_PCH_HEADERS})
  # A .gch holds the absolute paths of the build it was made in, and GCC rejects it (as an
  # invalid header, with -Winvalid-pch an error) in any other folder. The compiler cache takes
  # paths relative to the clone and leaves the build folder out of its hash, which would hand one
  # clone's header to another: the header's own compile is hashed with its absolute paths and
  # folder instead. Its users are hashed with the header's contents, so they stay shared.
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
    list(FILTER launcher EXCLUDE REGEX "^CCACHE_(BASEDIR|NOHASHDIR)=")
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()

function(talvik_share_pch pch)
  get_property(added DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS ARGN)
    # A folder this build leaves out (bench/ without TALVIK_BENCH) has no targets to share with.
    if(NOT "${CMAKE_SOURCE_DIR}/${folder}" IN_LIST added)
      continue()
    endif()
    talvik_targets_below(targets ${CMAKE_SOURCE_DIR}/${folder})
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(own ${target} PRECOMPILE_HEADERS)
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR own OR reused)
        continue()
      endif()
      talvik_reuse_pch(${target} ${pch})
    endforeach()
  endforeach()
endfunction()

# talvik_reuse_pch(TARGET NAME): TARGET compiles with NAME's precompiled header.
function(talvik_reuse_pch target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  # With the standard headers precompiled, GCC 12 reports out-of-bounds copies inside
  # libstdc++'s inlined string code when optimising (false positives of the kind -Wrestrict's
  # are, which it does not report when the headers are read as text).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()
