# Shared build helpers. Each layer is one static library whose sources are every .cpp under its
# folder, so adding a file to a module needs no edit here.

function(kestro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports a false -Wrestrict inside std::string concatenation at -O2 (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# The headers nearly every file includes, parsed once per target instead of once per file: a clean
# debug build (what CI does every time) takes about a third less. Only the standard library, fmt
# and GLM, which every layer may use; files still include what they use, so a build with
# -DKESTRO_PRECOMPILED_HEADERS=OFF compiles the same. Extra headers (GoogleTest's) come as ARGN.
set(KESTRO_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
  <fmt/format.h> <glm/glm.hpp>)

function(kestro_precompiled_headers target)
  if(KESTRO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${KESTRO_COMMON_HEADERS} ${ARGN})
  endif()
endfunction()

# Components register themselves from static initialisers in their own .cpp files; a plain static
# link would drop those objects, so every layer is linked whole (a layer links the one below it the
# same way, so naming the top layer is enough).
function(kestro_link_layers target)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()

function(kestro_layer name)
  kestro_library(${name} .)
endfunction()

# A library made of every .cpp under the given folders of the current source folder (a tier of
# the game spans several).
function(kestro_library name)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  kestro_warnings(${name})
  kestro_precompiled_headers(${name})
endfunction()
